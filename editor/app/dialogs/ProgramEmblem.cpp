/*
 * Draws the 64 by 64 emblem through gui::DrawEmblem: a blue square outlined in dark red, a red
 * line running from it to x 44, and a white house-shaped pentagon outlined in green.
 */
#include "editor/app/dialogs/ProgramEmblem.h"

#include "gui/qtsupport/DrawnEmblem.h"

#include <QPainter>
#include <QPolygon>

namespace tevra::app {

QPixmap ProgramEmblem()
{
    return gui::DrawEmblem([](QPainter& painter) {
        painter.setPen(QPen(QColor(0x80, 0, 0), 2));
        painter.setBrush(QColor(0x20, 0x40, 0xA0));
        painter.drawRect(6, 22, 16, 16);
        painter.setPen(QPen(Qt::red, 3));
        painter.drawLine(22, 30, 44, 30);
        painter.setPen(QPen(QColor(0, 0x60, 0), 2));
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygon({QPoint(44, 38), QPoint(44, 26), QPoint(51, 19), QPoint(58, 26), QPoint(58, 38)}));
    });
}

} // namespace tevra::app
