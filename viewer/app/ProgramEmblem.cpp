#include "ProgramEmblem.h"

#include "gui/qtsupport/DrawnEmblem.h"

#include <QPainter>
#include <QPolygon>

namespace viewer {

QPixmap ProgramEmblem()
{
    return tevra::gui::DrawEmblem([](QPainter& painter) {
        // The graph's axes.
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        painter.drawLine(8, 6, 8, 56);
        painter.drawLine(8, 56, 58, 56);
        // The ground along the way.
        painter.setPen(QPen(QColor(0x80, 0x50, 0x20), 2));
        painter.drawPolyline(QPolygon({QPoint(10, 48), QPoint(26, 44), QPoint(42, 47), QPoint(56, 42)}));
        // The supply line's head falling from the source, the return line's rising back to it.
        painter.setPen(QPen(Qt::red, 3));
        painter.drawPolyline(QPolygon({QPoint(10, 12), QPoint(26, 18), QPoint(42, 23), QPoint(56, 26)}));
        painter.setPen(QPen(QColor(0x20, 0x40, 0xA0), 3));
        painter.drawPolyline(QPolygon({QPoint(10, 36), QPoint(26, 33), QPoint(42, 31), QPoint(56, 30)}));
        // The consumers on the way.
        painter.setPen(QPen(QColor(0, 0x60, 0), 1));
        painter.setBrush(QColor(0, 0x60, 0));
        for (const int x : {26, 42, 56})
            painter.drawEllipse(QPoint(x, 56), 3, 3);
    });
}

} // namespace viewer
