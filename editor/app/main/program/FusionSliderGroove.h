// A slider's groove as the Fusion style draws it, made without rasterising its whole length.
// Fusion draws the groove into two pixmaps as long as the slider (the plain groove and the
// highlighted part before the handle), each a rounded rectangle filled antialiased with a
// gradient across the bar; the paint frame's two track bars span the window, and those four
// rounded rectangles were most of what the editor's first paint cost beside the scheme.
// Across the bar's length everything between the rounded ends is alike: the gradient runs
// across the bar only and the edges run straight along it, so every column (row, for a vertical
// bar) of the middle is the same. Only the ends are rasterised here, each at its true place in the
// full-length pixmap (clipped to its few columns), since where a corner lies changes how the
// rasteriser rounds its coverage; the middle is the last column of the first end copied along.
// The result is the style's own pixmap pixel for pixel (the tests compare them).
#pragma once

#include <QString>
#include <QStyle>

class QPainter;
class QSize;
class QStyleOptionSlider;
class QWidget;

namespace tevra::app {

// The key in QPixmapCache of the groove pixmap of `slider` (its groove `size`), the highlighted
// one or the plain one. It holds all Fusion's own key holds, so that no change the style would
// draw anew finds an old pixmap: the state, the direction, the active sub-controls, the palette
// and the size.
QString FusionSliderGrooveKey(const QStyleOptionSlider& slider, const QSize& size, bool highlighted);

// Whether DrawFusionSliderGroove can stand in for the Fusion style's groove of `slider`: not on
// a slider with tick marks (after a groove it rasterises anew, Fusion draws the ticks in the
// highlight's outline), nor on a screen with a device pixel ratio other than 1.
bool CanDrawFusionSliderGroove(const QStyleOptionSlider& slider);

// Draws the groove of `slider` (the plain groove, and the highlighted part on the side of the
// handle the value grows from) as the Fusion style `style` (or a proxy of it) does, keeping the
// two pixmaps in QPixmapCache under keys with everything the look depends on. The caller draws
// the rest of the slider with SC_SliderGroove taken out of its sub-controls.
void DrawFusionSliderGroove(const QStyle& style, const QStyleOptionSlider& slider, QPainter& painter,
                            const QWidget* widget);

} // namespace tevra::app
