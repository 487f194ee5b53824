// The QPainter graph canvas (see QtGraphCanvas.h).
#include "QtGraphCanvas.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>

namespace viewer {

namespace {

// Implements the graph canvas on a QPainter: pens, lines, white fills, frames, hatched polygons
// and black text. The font's metrics are cached and rebuilt on each font change. Rectangles arrive
// as left, top, right and bottom and are turned into Qt rectangles of width and height.
// QtGraphMetrics answers the same text measurements from its own font copy and device, with empty
// drawing calls.
QColor ToQColor(GraphColour c)
{
    return QColor(c.red, c.green, c.blue);
}
QString ToQString(std::string_view text)
{
    // The explicit size lets a string_view that is not NUL-terminated convert correctly.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QtGraphCanvas::QtGraphCanvas(QPainter& painter) : painter_(painter), metrics_(painter.font(), painter.device()) {}

void QtGraphCanvas::SetPen(GraphColour colour, int width, PenStyle style)
{
    QPen pen(ToQColor(colour));
    pen.setWidth(width);
    pen.setStyle(style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
    // A flat cap ends a line exactly at its end points instead of extending past them.
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
}

void QtGraphCanvas::Line(int x1, int y1, int x2, int y2)
{
    painter_.drawLine(x1, y1, x2, y2);
}

void QtGraphCanvas::FillWhite(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive: the width is right - left.
    painter_.fillRect(QRect(left, top, right - left, bottom - top), Qt::white);
}

void QtGraphCanvas::Frame(int left, int top, int right, int bottom)
{
    painter_.save();
    painter_.setPen(QPen(Qt::black, 1));
    painter_.setBrush(Qt::NoBrush);
    // A one-pixel outline of a QRect covers width + 1 columns, hence the - 1 to keep the frame
    // inside right and bottom.
    painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    painter_.restore();
}

void QtGraphCanvas::HatchedPolygon(const std::array<GraphPoint, 4>& points, GraphColour colour, bool opaqueBackground)
{
    painter_.save();
    QPolygon polygon;
    for (const GraphPoint& p : points)
        polygon << QPoint(p.x, p.y);
    painter_.setPen(QPen(ToQColor(colour), 1));
    painter_.setBrush(QBrush(ToQColor(colour), Qt::DiagCrossPattern));
    painter_.setBackground(Qt::white);
    // The background mode decides the gaps of the cross pattern: white when opaque, whatever lies
    // below when transparent.
    painter_.setBackgroundMode(opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_.drawPolygon(polygon);
    painter_.restore();
}

void QtGraphCanvas::SetFont(bool bold, int pointSize)
{
    QFont font = painter_.font();
    font.setBold(bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    painter_.setFont(font);
    // The cached metrics belong to the old font and are rebuilt here; a pointSize of zero or below
    // keeps the current size.
    metrics_ = QFontMetrics(painter_.font(), painter_.device());
}

void QtGraphCanvas::Text(int x, int y, std::string_view text)
{
    // The curve pen is saved and restored around the black text so the next line keeps its colour;
    // y is the top of the text, hence the ascent added to reach the baseline.
    const QPen pen = painter_.pen();
    painter_.setPen(Qt::black);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.drawText(x, y + metrics_.ascent(), ToQString(text));
    painter_.setPen(pen);
}

void QtGraphCanvas::UprightText(int x, int y, std::string_view text)
{
    const QString written = ToQString(text);
    painter_.save();
    painter_.setPen(Qt::black);
    painter_.setBackgroundMode(Qt::TransparentMode);
    // The text's start at the box's bottom, its line running up.
    painter_.translate(x, y + metrics_.horizontalAdvance(written));
    painter_.rotate(-90);
    painter_.drawText(0, metrics_.ascent(), written);
    painter_.restore();
}

int QtGraphCanvas::TextWidth(std::string_view text)
{
    return metrics_.horizontalAdvance(ToQString(text));
}

// Every text gets the font's line height, whatever its content.
int QtGraphCanvas::TextHeight(std::string_view)
{
    return metrics_.height();
}

QtGraphMetrics::QtGraphMetrics(const QFont& font, QPaintDevice* device)
    : font_(font), device_(device), metrics_(font, device)
{}

// Only the copied font changes; no painter is involved.
void QtGraphMetrics::SetFont(bool bold, int pointSize)
{
    font_.setBold(bold);
    if (pointSize > 0)
        font_.setPointSize(pointSize);
    metrics_ = QFontMetrics(font_, device_);
}

int QtGraphMetrics::TextWidth(std::string_view text)
{
    return metrics_.horizontalAdvance(ToQString(text));
}

int QtGraphMetrics::TextHeight(std::string_view)
{
    return metrics_.height();
}

} // namespace viewer
