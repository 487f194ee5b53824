// A text drawn between two columns, writing only what shows (see VisibleText.h).
#include "VisibleText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace viewer {

namespace {

// The painter's font sized in the device's pixels: a path made from a text takes a font's size
// in pixels, and a font sized in points would take the screen's.
QFont FontInDevicePixels(const QPainter& painter)
{
    QFont font = painter.font();
    if (font.pixelSize() <= 0 && painter.device() != nullptr) {
        const double pixels = font.pointSizeF() * painter.device()->logicalDpiY() / 72.0;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    }
    return font;
}

} // namespace

void DrawVisibleText(QPainter& painter, double x, double baseline, const QString& text, double left, double right)
{
    if (right <= left || text.isEmpty())
        return;
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Most texts show whole; only a cut one is taken apart.
    if (x >= left && x + metrics.horizontalAdvance(text) <= right) {
        painter.drawText(QPointF(x, baseline), text);
        return;
    }
    QString written;
    double writtenX = 0;
    QPainterPath shapes;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    double characterLeft = x;
    for (int start = 0, next = characters.toNextBoundary(); next > 0;
         start = next, next = characters.toNextBoundary()) {
        const double characterRight = x + metrics.horizontalAdvance(text.left(next));
        const QString character = text.mid(start, next - start);
        const double middle = (characterLeft + characterRight) / 2;
        if (characterRight > left && characterLeft < right) {
            if (middle >= left && middle < right) {
                if (written.isEmpty())
                    writtenX = characterLeft;
                written += character;
            } else {
                shapes.addText(QPointF(characterLeft, baseline), FontInDevicePixels(painter), character);
            }
        }
        characterLeft = characterRight;
    }
    if (!written.isEmpty())
        painter.drawText(QPointF(writtenX, baseline), written);
    if (!shapes.isEmpty())
        painter.fillPath(shapes, painter.pen().color());
}

} // namespace viewer
