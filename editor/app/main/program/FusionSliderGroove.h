// A slider's groove as the Fusion style draws it, made without rasterising its whole length.
// Fusion draws the groove into two pixmaps as long as the slider (the plain groove and the
// highlighted part before the handle), each a rounded rectangle filled antialiased with a
// gradient across the bar and outlined; for the paint frame's two window-long track bars those
// four rectangles cost some 5 M instructions of the editor's first paint.
// Between the rounded ends every line across the bar (column of a horizontal bar, row of a
// vertical one) is alike: the gradient runs across the bar only and the edges run straight
// along it. So only the ends are rasterised, each where it lies in the full-length pixmap (where
// a corner lies changes how the rasteriser rounds its coverage, so a corner drawn elsewhere and
// moved there can be a grey level off), and the middle is one line copied along.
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
