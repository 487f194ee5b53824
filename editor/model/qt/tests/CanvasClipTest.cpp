// The canvas's clip and scroll, which let a scrolled view paint only the strip that came into
// view. The oracle for the clip is the same drawing made without one: inside the clip the pixels
// are those of the unclipped drawing, outside it they are untouched. The oracle for the scroll is
// the image before it, read at the moved place.
#include "tools/testsupport/TestApplication.h"

#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tevra::model::testing {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
constexpr Colour kBackground = 0xE0E0E0;

bool inside(const PixelRect& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Something of every kind the canvas draws: its own thin lines and rectangles, sprites of small
// figures, Qt figures too large for a sprite, a wide not-XOR figure and a text.
void drawEverything(ImageCanvas& canvas)
{
    canvas.pen = {0x0000FF, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = {0x00FF00, BrushStyle::Solid};
    canvas.moveTo(-20, 5);
    canvas.lineTo(170, 110);
    canvas.pen.style = PenStyle::Dash;
    canvas.moveTo(150, 2);
    canvas.lineTo(3, 100);
    canvas.pen.style = PenStyle::Solid;
    canvas.rectangle(30, 20, 90, 70);
    canvas.fillRect(100, 80, 150, 118);
    for (int32_t i = 0; i < 12; ++i)
        canvas.ellipse(i * 13 - 4, 40 + (i % 3) * 9, i * 13 + 7, 51 + (i % 3) * 9);
    canvas.pen.width = 3;
    canvas.polyline({{5, 115}, {40, 60}, {70, 100}});
    canvas.polygon({{60, -30}, {200, 20}, {120, 150}, {10, 90}});
    canvas.pen = {0x404040, 5, PenStyle::Solid, PenMode::NotXor};
    canvas.ellipse(70, 30, 130, 90);
    // Selection marks: dotted not-XOR outlines over filled figures, as a selected symbol has.
    canvas.pen = {0x00FFFF, 1, PenStyle::Dot, PenMode::NotXor};
    canvas.brush = {0xFF0000, BrushStyle::Solid};
    for (int32_t i = 0; i < 9; ++i) {
        canvas.ellipse(i * 17 - 6, 12 + (i % 4) * 23, i * 17 + 9 + i, 25 + (i % 4) * 23 + i);
        canvas.polygon({{i * 17 - 3, 60 + i}, {i * 17 + 12, 66}, {i * 17 + 4, 80 + i}});
    }
    canvas.pen.width = 2;
    canvas.ellipse(12, 70, 150, 117);
    canvas.pen = {0x800000, 1, PenStyle::Solid, PenMode::Copy};
    canvas.font.height = -14;
    canvas.textOut(20, 8, "Text 123");
}

QImage drawn(const std::function<void(ImageCanvas&)>& setUp)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas canvas(kWidth, kHeight);
    canvas.setFont(QFont("DejaVu Sans"));
    canvas.clear(kBackground);
    setUp(canvas);
    drawEverything(canvas);
    return canvas.image().copy();
}

struct ClipCase {
    std::string name;
    PixelRect clip;
};

class CanvasClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(CanvasClip, DrawsInsideTheClipExactlyAsWithoutOneAndNothingOutside)
{
    const PixelRect clip = GetParam().clip;
    const QImage whole = drawn([](ImageCanvas&) {});
    const QImage clipped = drawn([&clip](ImageCanvas& canvas) { canvas.setClip(clip); });
    const QRgb background = 0xFF000000u | colourToRgb(kBackground);
    int differentInside = 0;
    int drawnOutside = 0;
    int drawnInside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            if (inside(clip, x, y)) {
                differentInside += clipped.pixel(x, y) != whole.pixel(x, y);
                drawnInside += whole.pixel(x, y) != background;
            } else {
                drawnOutside += clipped.pixel(x, y) != background;
            }
        }
    EXPECT_EQ(differentInside, 0);
    EXPECT_EQ(drawnOutside, 0);
    EXPECT_GT(drawnInside, 0) << "the clip holds part of the drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Strips, CanvasClip,
    ::testing::Values(ClipCase{"LeftStrip", {0, 0, 23, kHeight}}, ClipCase{"RightStrip", {131, 0, kWidth, kHeight}},
                      ClipCase{"TopStrip", {0, 0, kWidth, 17}}, ClipCase{"BottomStrip", {0, 97, kWidth, kHeight}},
                      ClipCase{"Middle", {41, 33, 97, 71}}, ClipCase{"ReachingPastTheImage", {-30, -10, 50, 300}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

TEST(CanvasClipping, ClearingTheClipDrawsEverywhereAgain)
{
    const QImage whole = drawn([](ImageCanvas&) {});
    const QImage again = drawn([](ImageCanvas& canvas) {
        canvas.setClip({10, 10, 20, 20});
        canvas.clearClip();
    });
    EXPECT_EQ(again, whole);
}

TEST(CanvasClipping, ClearFillsOnlyTheClip)
{
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas canvas(kWidth, kHeight);
    canvas.clear(0xFFFFFF);
    canvas.setClip({150, 100, 400, 400});
    canvas.clear(0x0000FF);
    const QImage& image = canvas.image();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            ASSERT_EQ(image.pixel(x, y), inside({150, 100, kWidth, kHeight}, x, y) ? 0xFFFF0000u : 0xFFFFFFFFu)
                << x << ", " << y;
}

struct ScrollCase {
    std::string name;
    int32_t dx;
    int32_t dy;
};

class CanvasScroll : public ::testing::TestWithParam<ScrollCase> {};

// Every pixel that stays on the image after the move is the one that stood (dx, dy) away before;
// the part that came into view keeps what it had.
TEST_P(CanvasScroll, MovesEveryPixelThatStaysOnTheImage)
{
    const auto [name, dx, dy] = GetParam();
    const QImage before = drawn([](ImageCanvas&) {});
    tevra::testing::ensureApplication<QGuiApplication>();
    ImageCanvas canvas(kWidth, kHeight);
    canvas.image() = before.copy();
    canvas.scroll(dx, dy);
    const QImage& after = canvas.image();
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool cameFromImage = inside({0, 0, kWidth, kHeight}, x - dx, y - dy);
            const QRgb expected = cameFromImage ? before.pixel(x - dx, y - dy) : before.pixel(x, y);
            ASSERT_EQ(after.pixel(x, y), expected) << x << ", " << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, CanvasScroll,
    ::testing::Values(ScrollCase{"Right", 37, 0}, ScrollCase{"Left", -41, 0}, ScrollCase{"Down", 0, 29},
                      ScrollCase{"Up", 0, -30}, ScrollCase{"OnePixel", 1, 0}, ScrollCase{"Diagonal", -13, 7},
                      ScrollCase{"AllButOneColumn", kWidth - 1, 0}, ScrollCase{"WholeWidthLeavesTheImage", kWidth, 0},
                      ScrollCase{"BeyondTheHeightLeavesTheImage", 0, -5 * kHeight}, ScrollCase{"None", 0, 0}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

} // namespace
} // namespace tevra::model::testing
