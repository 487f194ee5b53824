// Fitting, zoom and frame arithmetic of the preview form.
#include "PreviewGeometry.h"

#include <cmath>

namespace tevra::gui {

namespace {

int truncated(double value)
{
    // Toward zero, like div: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(std::trunc(value));
}

} // namespace

QRect FitWholePage(QSize paper, int scrollBoxHeight, int formWidth)
{
    const int top = 15;
    const int height = scrollBoxHeight - 30;
    // Computed in 64 bits, so a device size times the height cannot overflow. Example: paper
    // 4960×7016 and scroll box 630 give height 600, width 2976000 / 7016 = 424, left formWidth/2 −
    // 212.
    const int width = paper.height() > 0 ? static_cast<int>(int64_t{paper.width()} * height / paper.height()) : 0;
    const int left = formWidth / 2 - width / 2;
    return QRect(left, top, width, height);
}

QRect FitPageWidth(QSize paper, int buttonBarHeight, int formClientWidth)
{
    const int top = buttonBarHeight + 15;
    const int left = 15;
    const int width = formClientWidth - 45;
    // Example: client width 1045 gives width 1000; paper 4960×7016 gives height 7016000 / 4960 =
    // 1414.
    const int height = paper.width() > 0 ? static_cast<int>(int64_t{paper.height()} * width / paper.width()) : 0;
    return QRect(left, top, width, height);
}

int ZoomStep(int value)
{
    // Example: 400 gives trunc(140) = 140, then 70; 401 gives trunc(140.35) = 140, also 70.
    return truncated(value * 0.35) / 2;
}

QRect ZoomIn(const QRect& box, QPoint click, QSize client)
{
    // Example: client 1000×800, click (300,200), box 400×560: left 500−300−70 = 130, top
    // 400−200−98 = 102, new size 470×658.
    int left = client.width() / 2 - click.x();
    int top = client.height() / 2 - click.y();
    const int dx = ZoomStep(box.width());
    const int dy = ZoomStep(box.height());
    left -= dx;
    top -= dy;
    return QRect(left, top, box.width() + dx, box.height() + dy);
}

QRect ZoomOut(const QRect& box, QPoint click, QSize client)
{
    const int dx = ZoomStep(box.width());
    const int dy = ZoomStep(box.height());
    return QRect(client.width() / 2 - click.x(), client.height() / 2 - click.y(), box.width() - dx, box.height() - dy);
}

PixelBox PrintableAreaBox(QSize box, QSize paper, QPoint printingOffset, QSize printablePage)
{
    if (paper.width() <= 0)
        return {};
    // Both axes are scaled by the width ratio sx.
    const double sx = double(box.width()) / paper.width();
    PixelBox r;
    r.left = truncated(printingOffset.x() * sx);
    r.top = truncated(printingOffset.y() * sx);
    r.right = r.left + truncated(printablePage.width() * sx);
    r.bottom = r.top + truncated(printablePage.height() * sx);
    return r;
}

PixelBox PageSetupAreaBox(QSize box, QSize paper, QPoint printingOffset, QSize printablePage, QPoint pageSetupOffset)
{
    if (paper.width() <= 0 || paper.height() <= 0)
        return {};
    const double sx = double(box.width()) / paper.width();
    const double sy = double(box.height()) / paper.height();
    PixelBox r;
    // The set-up offset is added to the printing offset; the right edge spans the printable width
    // less the set-up's left offset, and the bottom adds the printable height and printing offset,
    // each scaled by sx.
    r.left = truncated((pageSetupOffset.x() + printingOffset.x()) * sx);
    r.top = truncated((pageSetupOffset.y() + printingOffset.y()) * sy);
    r.right = r.left + truncated((printablePage.width() - pageSetupOffset.x()) * sx);
    r.bottom = truncated(printablePage.height() * sx) + truncated(printingOffset.y() * sx);
    return r;
}

} // namespace tevra::gui
