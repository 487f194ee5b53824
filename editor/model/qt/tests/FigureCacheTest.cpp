// The canvas's figure cache: a figure copied from a sprite leaves the image exactly as Qt
// drawing it there leaves it — ellipses, wide lines, polygon fills and wide outlines of many
// sizes and pens, inside the image and cut by its edges, drawn once and again from the cache.
#include "tools/testsupport/TestApplication.h"

#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace tevra::model::testing {
namespace {

constexpr int32_t kSide = 120;

QColor opaque(Colour colour)
{
    return QColor::fromRgb(static_cast<QRgb>(colourToRgb(colour) | 0xFF000000u));
}

// What the canvas did before it kept sprites: a fresh painter for every figure.
void drawWithQt(QImage& image, const Canvas& state, FigureKind kind, const std::vector<PixelPoint>& points)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const bool withPen = kind != FigureKind::PolygonFill && state.pen.style != PenStyle::Clear;
    if (withPen) {
        QPen pen(opaque(state.pen.colour));
        pen.setWidth(std::max(1, state.pen.width));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        if (state.pen.style == PenStyle::Dash)
            pen.setStyle(Qt::DashLine);
        else if (state.pen.style == PenStyle::Dot)
            pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
    const bool withBrush =
        (kind == FigureKind::Ellipse || kind == FigureKind::PolygonFill) && state.brush.style == BrushStyle::Solid;
    painter.setBrush(withBrush ? QBrush(opaque(state.brush.colour)) : QBrush(Qt::NoBrush));
    QPolygon polygon;
    for (const PixelPoint& p : points)
        polygon << QPoint(p.x, p.y);
    switch (kind) {
    case FigureKind::Ellipse:
        painter.drawEllipse(QRect(QPoint(points[0].x, points[0].y), QPoint(points[1].x - 1, points[1].y - 1)));
        break;
    case FigureKind::Line:
        painter.drawLine(points[0].x, points[0].y, points[1].x, points[1].y);
        break;
    case FigureKind::Polyline:
        painter.drawPolyline(polygon);
        break;
    case FigureKind::PolygonFill:
    case FigureKind::PolygonOutline:
        painter.drawPolygon(polygon);
        break;
    }
}

void drawOnCanvas(ImageCanvas& canvas, FigureKind kind, const std::vector<PixelPoint>& points)
{
    switch (kind) {
    case FigureKind::Ellipse:
        canvas.ellipse(points[0].x, points[0].y, points[1].x, points[1].y);
        break;
    case FigureKind::Line:
        canvas.moveTo(points[0].x, points[0].y);
        canvas.lineTo(points[1].x, points[1].y);
        break;
    case FigureKind::Polyline:
        canvas.polyline(points);
        break;
    case FigureKind::PolygonFill: {
        const PenStyle style = canvas.pen.style;
        canvas.pen.style = PenStyle::Clear; // the fill alone
        canvas.polygon(points);
        canvas.pen.style = style;
        break;
    }
    case FigureKind::PolygonOutline: {
        const BrushStyle style = canvas.brush.style;
        canvas.brush.style = BrushStyle::Clear; // the wide outline alone
        canvas.polygon(points);
        canvas.brush.style = style;
        break;
    }
    }
}

TEST(FigureCache, AFigureFromTheCacheIsTheFigureQtDraws)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    std::mt19937 random(2026);
    const auto between = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    ImageCanvas canvas(kSide, kSide);
    QImage expected(kSide, kSide, QImage::Format_RGB32);
    const std::vector<FigureKind> kinds{FigureKind::Ellipse, FigureKind::Line, FigureKind::Polyline,
                                        FigureKind::PolygonFill, FigureKind::PolygonOutline};
    int figures = 0;
    for (int round = 0; round < 50; ++round) {
        const FigureKind kind = kinds[static_cast<size_t>(round) % kinds.size()];
        canvas.pen = {static_cast<Colour>(between(0, 0xFFFFFF)),
                      kind == FigureKind::Ellipse ? between(1, 3) : between(2, 6),
                      round % 5 == 3 ? PenStyle::Dash : PenStyle::Solid, PenMode::Copy};
        canvas.brush = {static_cast<Colour>(between(0, 0xFFFFFF)), BrushStyle::Solid};
        // One shape, placed at several spots: anywhere in the image and across its edges.
        std::vector<PixelPoint> shape;
        if (kind == FigureKind::Ellipse) {
            const int32_t w = between(2, 30), h = between(2, 30);
            shape = {{0, 0}, {w, h}};
        } else {
            const int count = kind == FigureKind::Line ? 2 : between(2, 5);
            for (int i = 0; i < count; ++i)
                shape.push_back({between(0, 40), between(0, 40)});
        }
        canvas.clear(0xFFFFFF);
        expected.fill(Qt::white);
        for (int spot = 0; spot < 6; ++spot) {
            const PixelPoint at{between(-30, kSide - 5), between(-30, kSide - 5)};
            std::vector<PixelPoint> points;
            for (const PixelPoint& p : shape)
                points.push_back({p.x + at.x, p.y + at.y});
            drawOnCanvas(canvas, kind, points);
            drawWithQt(expected, canvas, kind, points);
            ++figures;
        }
        ASSERT_EQ(canvas.image(), expected) << "round " << round << " kind " << static_cast<int>(kind);
    }
    EXPECT_EQ(figures, 300);
}

// The painter the canvas keeps open ends whenever the image is handed out, so what was drawn is
// in it and another painter can take the image.
TEST(FigureCache, TheImageHandedOutHoldsEverythingDrawnAndTakesAnotherPainter)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas canvas(50, 50);
    canvas.clear(0xFFFFFF);
    canvas.pen = {0x0000FF, 5, PenStyle::Solid, PenMode::Copy};
    canvas.polyline({{0, 25}, {200, 25}}); // too long for a sprite: drawn by the canvas's painter
    EXPECT_EQ(canvas.image().pixel(40, 25) & 0xFFFFFFu, 0xFF0000u);
    {
        QPainter other(&canvas.image());
        ASSERT_TRUE(other.isActive());
        other.fillRect(0, 0, 10, 10, Qt::green);
    }
    canvas.polyline({{25, 0}, {25, 200}});
    EXPECT_EQ(canvas.image().pixel(5, 5) & 0xFFFFFFu, 0x00FF00u);
    EXPECT_EQ(canvas.image().pixel(25, 45) & 0xFFFFFFu, 0xFF0000u);
}

} // namespace
} // namespace tevra::model::testing
