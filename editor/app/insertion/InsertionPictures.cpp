// The insertion menus' pictures. Pictures are drawn without antialiasing, pixel for pixel, so
// that the outline of a symbol looks as it does on the scheme at its smallest.
#include "editor/app/insertion/InsertionPictures.h"

#include "editor/model/core/Geometry.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

namespace tevra::app {

using storage::SymbolElement;
using storage::SymbolElementKind;
using storage::SymbolPoint;

namespace {

constexpr int kPrimitiveSize = 18;
// The line-type picture's width in pixels for each unit of symbol scale; at a scale of 1.5 a
// picture is about 45 pixels wide.
constexpr int kLineTypeWidthPerScale = 30;

// Each side is clamped to at least one pixel, so a symbol with no points, whose bounds stay 0..0,
// still gives a valid image. The fill is the background colour, which also serves as the
// transparent colour.
QImage blankPicture(int width, int height)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(PictureBackground());
    return image;
}

// Antialiasing is off and the pen has width 0 (a one-pixel pen), so each outline point lands on
// exactly one pixel. White is only the default brush: drawElement and the callers replace it.
void preparePainter(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
}

// The first point taken sets all four edges, so the bounds start at that point rather than at 0.
// With no points they stay 0,0,0,0.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool started = false;
    void take(int x, int y)
    {
        if (!started) {
            left = right = x;
            top = bottom = y;
            started = true;
            return;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The bounds of an element's points; an ellipse counts its centre ± its radii.
void takeElement(Bounds& bounds, const SymbolElement& element)
{
    const std::vector<SymbolPoint>& p = element.points;
    // An ellipse's first point is its centre and its second its radii. For centre (10,5) with
    // radii (3,2) the bounds span x 7..13 and y 3..7. An ellipse with fewer than two points falls
    // through to the plain loop.
    if (element.kind == SymbolElementKind::Ellipse && p.size() >= 2) {
        bounds.take(p[0].x - p[1].x, p[0].y - p[1].y);
        bounds.take(p[0].x + p[1].x, p[0].y + p[1].y);
        return;
    }
    for (const SymbolPoint& point : p)
        bounds.take(point.x, point.y);
}

// x is shifted and y is flipped to mirrorY - y, because library y grows upwards and image rows
// grow downwards. With mirrorY 7, y = 7 lands on row 0.
QPolygon mapped(const std::vector<SymbolPoint>& points, int dx, int mirrorY)
{
    QPolygon polygon;
    for (const SymbolPoint& point : points)
        polygon << QPoint(point.x + dx, mirrorY - point.y);
    return polygon;
}

// Draws one element shifted by dx with y mirrored about mirrorY. Closed figures are filled
// black when marked filled, else white; ellipses only when `withEllipses`.
void drawElement(QPainter& painter, const SymbolElement& element, int dx, int mirrorY, bool withEllipses)
{
    const QPolygon polygon = mapped(element.points, dx, mirrorY);
    // The brush is chosen before the switch. It does nothing for open polylines.
    painter.setBrush(element.filledWithPen ? Qt::black : Qt::white);
    switch (element.kind) {
    case SymbolElementKind::OpenPolyline:
        painter.drawPolyline(polygon);
        break;
    case SymbolElementKind::FilledPolygon:
        painter.drawPolygon(polygon);
        break;
    case SymbolElementKind::Ellipse:
        if (withEllipses && polygon.size() >= 2) {
            const QPoint centre = polygon[0];
            // The radii come from the unmapped second point, since the shift and mirror apply only
            // to positions. std::abs accepts radii stored as negative.
            const SymbolPoint radii = element.points[1];
            painter.drawEllipse(centre, std::abs(radii.x), std::abs(radii.y));
        }
        break;
    }
}

} // namespace

QColor PictureBackground()
{
    return QApplication::palette().color(QPalette::Button);
}

QImage ObjectSymbolPicture(const storage::ObjectSymbol& symbol)
{
    Bounds bounds;
    for (const SymbolElement& element : symbol.elements)
        takeElement(bounds, element);
    // Together with the x shift of 2 - left, this leaves two clear columns on the left. For left 0
    // and right 10, the image is 13 wide and the points land in columns 2..12.
    bounds.right += 2;
    QImage image = blankPicture(bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1);
    QPainter painter(&image);
    preparePainter(painter);
    for (const SymbolElement& element : symbol.elements)
        drawElement(painter, element, 2 - bounds.left, bounds.bottom, true);
    return image;
}

QImage BuildingPicture()
{
    QImage image = blankPicture(kPrimitiveSize, kPrimitiveSize);
    QPainter painter(&image);
    preparePainter(painter);
    painter.drawPolyline(QPolygon({QPoint(3, 3), QPoint(17, 3), QPoint(17, 15), QPoint(3, 15), QPoint(3, 3)}));
    return image;
}

QImage ConstructionPicture(const storage::ConstructionSymbol& symbol)
{
    // The scaled outline with a margin of 2 on every side, y mirrored as on the scheme.
    Bounds bounds;
    std::vector<SymbolPoint> scaled;
    for (const SymbolPoint& point : symbol.points) {
        scaled.push_back({point.x * symbol.menuScale, point.y * symbol.menuScale});
        bounds.take(scaled.back().x, scaled.back().y);
    }
    constexpr int kMargin = 2;
    // The margin is added in pixels after scaling, so it stays two pixels whatever the menu scale.
    QImage image =
        blankPicture(bounds.right - bounds.left + 1 + 2 * kMargin, bounds.bottom - bounds.top + 1 + 2 * kMargin);
    QPainter painter(&image);
    preparePainter(painter);
    // Clearing the brush leaves an outline only, instead of the white fill set by preparePainter.
    painter.setBrush(Qt::NoBrush);
    // The point with the largest y lands on row 2 and the one with the smallest on row bottom -
    // top + 2, leaving two clear rows and columns on every side.
    painter.drawPolygon(mapped(scaled, kMargin - bounds.left, bounds.bottom + kMargin));
    return image;
}

QImage PrimitivePicture(int index)
{
    QImage image = blankPicture(kPrimitiveSize, kPrimitiveSize);
    QPainter painter(&image);
    preparePainter(painter);
    const QPolygon square({QPoint(2, 2), QPoint(2, 16), QPoint(16, 16), QPoint(16, 2), QPoint(2, 2)});
    switch (index) {
    case 0:
        painter.drawPolyline(QPolygon(
            {QPoint(2, 2), QPoint(5, 2), QPoint(5, 7), QPoint(10, 7), QPoint(10, 3), QPoint(15, 3), QPoint(15, 15)}));
        break;
    case 1:
        painter.drawPolyline(square);
        break;
    // Index 2 and any other index draw a white pen over the white brush: a filled square with no
    // black outline.
    default:
        painter.setPen(QPen(Qt::white, 0));
        painter.drawPolygon(square);
        break;
    }
    return image;
}

QImage LineTypePicture(const storage::LineType& lineType, const std::vector<storage::ObjectSymbol>& symbols,
                       float symbolScale)
{
    const int width = model::roundEven(static_cast<long double>(symbolScale) * kLineTypeWidthPerScale);
    // Starting the extent at -1..1 gives the picture at least three rows, even when no symbol is
    // placed.
    int top = -1;
    int bottom = 1;
    for (const storage::LineTypeElement& placed : lineType.elements) {
        // An element whose symbol index is out of range is skipped here and again in the drawing
        // loop, so it neither sizes nor draws anything.
        if (placed.symbolIndex < 0 || placed.symbolIndex >= static_cast<int>(symbols.size()))
            continue;
        for (const SymbolElement& element : symbols[static_cast<size_t>(placed.symbolIndex)].elements) {
            for (const SymbolPoint& point : element.points) {
                top = std::min(top, point.y);
                bottom = std::max(bottom, point.y);
            }
        }
    }
    // bottom is at least 1, so the baseline is row bottom, the row where y = 0 lands. For y from
    // -4 to 6 the image is 11 rows high, the line runs on row 6, and y = -4 lands on row 10.
    const int baseline = std::abs(bottom);
    QImage image = blankPicture(width, std::abs(top - bottom) + 1);
    QPainter painter(&image);
    preparePainter(painter);
    painter.drawLine(0, baseline, width, baseline);
    for (const storage::LineTypeElement& placed : lineType.elements) {
        if (placed.symbolIndex < 0 || placed.symbolIndex >= static_cast<int>(symbols.size()))
            continue;
        // position is a fraction of the width: at width 40, position 0.25 puts the symbol's origin
        // at x 10.
        const int originX = model::roundEven(static_cast<long double>(width) * placed.position);
        for (const SymbolElement& element : symbols[static_cast<size_t>(placed.symbolIndex)].elements)
            drawElement(painter, element, originX, baseline, false);
    }
    return image;
}

} // namespace tevra::app
