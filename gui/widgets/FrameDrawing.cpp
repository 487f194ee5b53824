// Frame and edge drawing shared by DBevel and DPanel.
#include "FrameDrawing.h"

#include <algorithm>

namespace tevra::app {

void drawEdgeLine(QPainter& painter, int x0, int y0, int x1, int y1, const QColor& colour)
{
    if (y0 == y1 && x0 != x1) {
        const int step = x1 > x0 ? 1 : -1;
        const int last = x1 - step; // the end pixel is left out
        painter.fillRect(QRect(QPoint(std::min(x0, last), y0), QPoint(std::max(x0, last), y0)), colour);
    } else if (x0 == x1 && y0 != y1) {
        const int step = y1 > y0 ? 1 : -1;
        const int last = y1 - step;
        painter.fillRect(QRect(QPoint(x0, std::min(y0, last)), QPoint(x0, std::max(y0, last))), colour);
    }
}

void drawControlFrame(QPainter& painter, int w, int h, DBevelShape style, const QColor& highlight, const QColor& shadow)
{
    // A black outline on the pixels 0..w-1 and 0..h-1.
    painter.fillRect(QRect(0, 0, w, 1), Qt::black);
    painter.fillRect(QRect(0, h - 1, w, 1), Qt::black);
    painter.fillRect(QRect(0, 0, 1, h), Qt::black);
    painter.fillRect(QRect(w - 1, 0, 1, h), Qt::black);
    if (!(style & obs3d))
        return;
    drawEdgeLine(painter, 1, h - 2, 1, 1, highlight);
    drawEdgeLine(painter, 1, 1, w - 2, 1, highlight);
    drawEdgeLine(painter, w - 2, 1, w - 2, h - 2, shadow);
    drawEdgeLine(painter, w - 2, h - 2, 0, h - 2, shadow);
}

} // namespace tevra::app
