// The scheme canvas on a printer page or a recorded preview page.
#include "PainterCanvas.h"

#include "platform/codepage/CodePage.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace tevra::app {

namespace {

QColor qColour(model::Colour colour)
{
    // The alpha byte is forced to full, so every colour from colourToRgb becomes an opaque QColor.
    return QColor::fromRgb(static_cast<QRgb>(model::colourToRgb(colour) | 0xFF000000u));
}

QString textOf(const std::string& ansiText)
{
    // The text is taken as Ansi1251 and converted to UTF-8, which is what QString::fromStdString
    // reads.
    return QString::fromStdString(tevra::toUtf8(tevra::CodePage::Ansi1251, ansiText));
}

QPolygon polygonOf(const std::vector<model::PixelPoint>& points)
{
    QPolygon polygon;
    polygon.reserve(static_cast<int>(points.size()));
    for (const model::PixelPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

// A desktop rectangle (right and bottom excluded) as the rectangle Qt outlines and fills.
QRect outlineRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // A QRect made from two points includes both of them, so 1 is taken off the larger edges: left
    // 10 and right 20 give x 10 to 19, which is ten pixels wide. Swapped corners are put in order
    // first.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
}

} // namespace

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter), surfaceFont_(painter.font()) {}

int32_t PainterCanvas::width() const
{
    return painter_.device() ? painter_.device()->width() : 0;
}

int32_t PainterCanvas::height() const
{
    return painter_.device() ? painter_.device()->height() : 0;
}

void PainterCanvas::usePen()
{
    // A clear pen draws no outline, so polygons, rectangles and ellipses show only their fill.
    if (pen.style == model::PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen qpen(qColour(pen.colour));
    // A width below 1 is raised to 1, so a zero-width pen still draws a one-pixel line.
    qpen.setWidth(std::max(1, pen.width));
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    if (pen.style == model::PenStyle::Dash)
        qpen.setStyle(Qt::DashLine);
    else if (pen.style == model::PenStyle::Dot)
        qpen.setStyle(Qt::DotLine);
    painter_.setPen(qpen);
}

void PainterCanvas::useBrush()
{
    if (brush.style == model::BrushStyle::Solid)
        painter_.setBrush(qColour(brush.colour));
    else
        painter_.setBrush(Qt::NoBrush);
}

void PainterCanvas::moveTo(int32_t x, int32_t y)
{
    current_ = {x, y};
}

void PainterCanvas::lineTo(int32_t x, int32_t y)
{
    usePen();
    // The line starts at the point left by moveTo, lineTo or polyline and then moves that point to
    // its own end, so successive calls chain into a path.
    painter_.drawLine(current_.x, current_.y, x, y);
    current_ = {x, y};
}

void PainterCanvas::polyline(const std::vector<model::PixelPoint>& points)
{
    if (points.empty())
        return;
    usePen();
    painter_.drawPolyline(polygonOf(points));
    // polyline leaves the current point at its last vertex; polygon does not move it.
    current_ = points.back();
}

void PainterCanvas::polygon(const std::vector<model::PixelPoint>& points)
{
    if (points.empty())
        return;
    usePen();
    useBrush();
    painter_.drawPolygon(polygonOf(points));
}

void PainterCanvas::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // A rectangle less than one pixel across in either direction draws nothing.
    if (std::abs(right - left) < 1 || std::abs(bottom - top) < 1)
        return;
    usePen();
    useBrush();
    painter_.drawRect(outlineRect(left, top, right, bottom));
}

void PainterCanvas::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    usePen();
    useBrush();
    painter_.drawEllipse(outlineRect(left, top, right, bottom));
}

void PainterCanvas::fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // The fill uses the brush colour whatever the brush style is, and draws no outline; right and
    // bottom are excluded, because the width is right - left.
    painter_.fillRect(QRect(left, top, right - left, bottom - top), qColour(brush.colour));
}

QFont PainterCanvas::currentFont() const
{
    // A font with no height keeps the surface font unchanged, its face and style included.
    if (font.height == 0)
        return surfaceFont_;
    QFont chosen = surfaceFont_;
    if (!font.face.empty())
        chosen.setFamily(textOf(font.face));
    // The sign of the height is dropped, and the size is never less than 1 pixel.
    chosen.setPixelSize(std::max(1, std::abs(font.height)));
    chosen.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    chosen.setItalic(font.italic);
    chosen.setUnderline(font.underline);
    chosen.setStrikeOut(font.strikeout);
    return chosen;
}

void PainterCanvas::textOut(int32_t x, int32_t y, const std::string& ansiText)
{
    const QFont chosen = currentFont();
    const QFontMetrics metrics(chosen, painter_.device());
    painter_.save();
    painter_.setFont(chosen);
    // The text takes the pen colour directly rather than through usePen, so the pen's style and
    // width do not apply to it.
    painter_.setPen(qColour(pen.colour));
    // The escapement turns the line counter-clockwise on the page about its top-left corner.
    painter_.translate(x, y);
    // The escapement is in tenths of a degree: 900 gives rotate(-90), so the line runs upward.
    painter_.rotate(-font.escapement / 10.0);
    // Drawing at the ascent puts the top of the text at (x, y) rather than its baseline.
    painter_.drawText(0, metrics.ascent(), textOf(ansiText));
    // save and restore keep this translation, rotation, font and pen out of any later drawing.
    painter_.restore();
}

int32_t PainterCanvas::textWidth(const std::string& ansiText) const
{
    return QFontMetrics(currentFont(), painter_.device()).horizontalAdvance(textOf(ansiText));
}

int32_t PainterCanvas::textHeight(const std::string& /*ansiText*/) const
{
    // The line height of the font is returned, so it is the same for any text.
    return QFontMetrics(currentFont(), painter_.device()).height();
}

} // namespace tevra::app
