// Figures too large for a sprite that the image's edge cuts: the pixels on the image are those of
// the same figure drawn whole. The oracle is a larger canvas on which nothing is cut, holding the
// same background and the same figures moved by its margin.
#include "tools/testsupport/TestApplication.h"

#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tevra::model::testing {
namespace {

constexpr int32_t kCutWidth = 200;
constexpr int32_t kCutHeight = 150;
// Room round the image on the oracle's canvas: every figure below lies inside it with its pen.
constexpr int32_t kMargin = 160;

// A background of many colours, so that a not-XOR pen shows which pixels it met.
void paintBackground(ImageCanvas& canvas, int32_t shift)
{
    canvas.pen = {0, 1, PenStyle::Solid, PenMode::Copy};
    for (int32_t y = 0; y < canvas.height(); y += 10)
        for (int32_t x = 0; x < canvas.width(); x += 10) {
            const int32_t cellX = (x - shift) / 10;
            const int32_t cellY = (y - shift) / 10;
            canvas.brush = {static_cast<Colour>((cellX * 0x1F3D + cellY * 0x3A0B71) & 0xFFFFFF), BrushStyle::Solid};
            canvas.fillRect(x, y, x + 10, y + 10);
        }
}

struct EdgeCase {
    std::string name;
    PenStyle style;
    PenMode mode;
    int32_t width;
};

void PrintTo(const EdgeCase& pen, std::ostream* out)
{
    *out << pen.name;
}

// Figures crossing each edge and the corners of a kCutWidth x kCutHeight image, moved by `shift`.
void drawCutFigures(ImageCanvas& canvas, const EdgeCase& pen, int32_t shift)
{
    const auto at = [shift](std::vector<PixelPoint> points) {
        for (PixelPoint& p : points)
            p = {p.x + shift, p.y + shift};
        return points;
    };
    canvas.pen = {0x2080C0, pen.width, pen.style, pen.mode};
    canvas.brush = {0xC04010, BrushStyle::Clear};
    canvas.polyline(at({{-120, 20}, {60, 70}, {150, -90}}));
    canvas.polyline(at({{90, 130}, {260, 100}, {230, 250}, {170, 110}}));
    const std::vector<PixelPoint> wide = at({{-40, -30}, {kCutWidth + 50, 40}});
    canvas.moveTo(wide[0].x, wide[0].y);
    canvas.lineTo(wide[1].x, wide[1].y);
    canvas.polygon(at({{-60, 90}, {40, 110}, {20, 220}}));
    canvas.brush.style = BrushStyle::Solid;
    canvas.polygon(at({{150, -70}, {260, 10}, {180, 60}}));
    const std::vector<PixelPoint> box = at({{-70, 100}, {30, 190}});
    canvas.ellipse(box[0].x, box[0].y, box[1].x, box[1].y);
    const std::vector<PixelPoint> corner = at({{120, -50}, {230, 40}});
    canvas.ellipse(corner[0].x, corner[0].y, corner[1].x, corner[1].y);
}

class CanvasEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CanvasEdge, AFigureCutByTheImagesEdgeHasThePixelsOfTheWholeFigure)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas cut(kCutWidth, kCutHeight);
    paintBackground(cut, 0);
    drawCutFigures(cut, GetParam(), 0);
    ImageCanvas whole(kCutWidth + 2 * kMargin, kCutHeight + 2 * kMargin);
    paintBackground(whole, kMargin);
    drawCutFigures(whole, GetParam(), kMargin);

    int different = 0;
    int drawn = 0;
    ImageCanvas background(kCutWidth, kCutHeight);
    paintBackground(background, 0);
    for (int32_t y = 0; y < kCutHeight; ++y)
        for (int32_t x = 0; x < kCutWidth; ++x) {
            different += cut.image().pixel(x, y) != whole.image().pixel(x + kMargin, y + kMargin);
            drawn += cut.image().pixel(x, y) != background.image().pixel(x, y);
        }
    EXPECT_EQ(different, 0);
    EXPECT_GT(drawn, 500) << "the figures reach into the image";
}

INSTANTIATE_TEST_SUITE_P(Pens, CanvasEdge,
                         ::testing::Values(EdgeCase{"Solid", PenStyle::Solid, PenMode::Copy, 3},
                                           EdgeCase{"SolidWide", PenStyle::Solid, PenMode::Copy, 7},
                                           EdgeCase{"SolidNotXor", PenStyle::Solid, PenMode::NotXor, 4},
                                           EdgeCase{"Dashed", PenStyle::Dash, PenMode::Copy, 2},
                                           EdgeCase{"DashedNotXor", PenStyle::Dash, PenMode::NotXor, 3},
                                           EdgeCase{"Dotted", PenStyle::Dot, PenMode::Copy, 3},
                                           EdgeCase{"DottedNotXor", PenStyle::Dot, PenMode::NotXor, 2},
                                           EdgeCase{"NoPen", PenStyle::Clear, PenMode::Copy, 3}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return info.param.name; });

} // namespace
} // namespace tevra::model::testing
