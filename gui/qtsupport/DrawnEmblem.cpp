// Emblems drawn in code (see DrawnEmblem.h).
#include "gui/qtsupport/DrawnEmblem.h"

#include <QColor>
#include <QPainter>

namespace tevra::gui {

// The ground is filled before the painter opens because a fresh QPixmap holds undefined pixels;
// `draw` then paints over it antialiased.
QPixmap DrawEmblem(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(kEmblemSize, kEmblemSize);
    picture.fill(QColor(0xF0, 0xF4, 0xFF));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return picture;
}

} // namespace tevra::gui
