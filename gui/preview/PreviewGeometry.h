// The arithmetic of the preview form, apart from any widget: fitting the paint box to the
// whole page or to the page width, the zoom step at the mouse, and the frames drawn over the
// page. Sizes of 0 (no printer set up, a form not laid out yet) give empty results instead of
// dividing by zero. "div" truncates toward zero.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tevra::gui {

// A desktop rectangle: right and bottom are excluded.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const PixelBox&) const = default;
    bool isEmpty() const { return right <= left || bottom <= top; }
};

// The paint box showing the whole page: 15 pixels from the top of the scroll box, its height
// the scroll box's less 30, its width in the paper's proportion, centred on the form.
QRect FitWholePage(QSize paper, int scrollBoxHeight, int formWidth);

// The paint box showing the page width: 15 pixels from the left, as wide as the form's client
// area less 45, its height in the paper's proportion, below the button bar.
QRect FitPageWidth(QSize paper, int buttonBarHeight, int formClientWidth);

// The zoom step of a side: trunc(v * 0.35) div 2.
int ZoomStep(int value);

// A left click at `click` (paint box coordinates): the clicked point is brought to the middle
// of the client area, then the box grows by a step on each axis, its left and top moving out by
// the same step.
QRect ZoomIn(const QRect& box, QPoint click, QSize client);

// A right click: the box shrinks by a step on each axis, then the clicked point (as clicked) is
// brought to the middle of the client area.
QRect ZoomOut(const QRect& box, QPoint click, QSize client);

// The printable area within a paint box of `box` pixels showing a paper of `paper` device
// units, both axes scaled by box width / paper width: the printing offset and the printable
// page size. Empty when the paper has no width.
PixelBox PrintableAreaBox(QSize box, QSize paper, QPoint printingOffset, QSize printablePage);

// The viewer's frame of the area its page set-up leaves for printing, with the page set-up's
// left and top offsets: x scaled by width, y by height as the viewer does.
PixelBox PageSetupAreaBox(QSize box, QSize paper, QPoint printingOffset, QSize printablePage, QPoint pageSetupOffset);

} // namespace tevra::gui
