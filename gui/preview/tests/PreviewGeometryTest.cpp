// Fitting, zoom and frames of the preview, as tables worked out by hand; sizes of 0 (no
// printer set up) give empty results instead of a division by zero.
#include "gui/preview/PreviewGeometry.h"

#include <gtest/gtest.h>

namespace tevra::gui {
namespace {

// A4 at 600 dpi, as a laser printer reports it.
const QSize kA4(4960, 7016);

TEST(PreviewGeometry, WholePageKeepsThePaperProportionAndCentres)
{
    // height 730 - 30 = 700; width 4960 * 700 div 7016 = 494; left 500 - 247 = 253.
    EXPECT_EQ(FitWholePage(kA4, 730, 1000), QRect(253, 15, 494, 700));
    // No printer: a paper of 0 x 0 gives a box without width, not a division by zero.
    EXPECT_EQ(FitWholePage(QSize(0, 0), 730, 1000), QRect(500, 15, 0, 700));
}

TEST(PreviewGeometry, PageWidthFillsTheFormBelowTheButtonBar)
{
    // width 1045 - 45 = 1000; height 7016 * 1000 div 4960 = 1414.
    EXPECT_EQ(FitPageWidth(kA4, 33, 1045), QRect(15, 48, 1000, 1414));
    EXPECT_EQ(FitPageWidth(QSize(0, 7016), 33, 1045), QRect(15, 48, 1000, 0));
}

TEST(PreviewGeometry, ZoomStepIsAThirdAndAHalfHalvedTowardZero)
{
    const std::pair<int, int> cases[] = {{100, 17}, {494, 86}, {700, 122}, {1, 0}, {0, 0}, {-100, -17}};
    for (const auto& [value, step] : cases)
        EXPECT_EQ(ZoomStep(value), step) << value;
}

TEST(PreviewGeometry, LeftClickBringsThePointToTheMiddleAndGrows)
{
    // Moved: left 500 - 100 = 400, top 400 - 200 = 200; grown by 86 and 122 and moved out.
    EXPECT_EQ(ZoomIn(QRect(253, 15, 494, 700), QPoint(100, 200), QSize(1000, 800)), QRect(314, 78, 580, 822));
}

TEST(PreviewGeometry, RightClickShrinksThenBringsThePointToTheMiddle)
{
    // Steps of 580 and 822: 101 and 143.
    EXPECT_EQ(ZoomOut(QRect(314, 78, 580, 822), QPoint(100, 200), QSize(1000, 800)), QRect(400, 200, 479, 679));
}

TEST(PreviewGeometry, PrintableAreaScalesBothAxesByTheWidth)
{
    // sx = 494 / 4960; offset 100 -> 9; page 4760 x 6816 -> 474 x 678.
    EXPECT_EQ(PrintableAreaBox(QSize(494, 700), kA4, QPoint(100, 100), QSize(4760, 6816)), (PixelBox{9, 9, 483, 687}));
    EXPECT_TRUE(PrintableAreaBox(QSize(494, 700), QSize(0, 0), QPoint(100, 100), QSize(4760, 6816)).isEmpty());
    EXPECT_TRUE(PrintableAreaBox(QSize(0, 0), kA4, QPoint(100, 100), QSize(4760, 6816)).isEmpty());
}

TEST(PreviewGeometry, PageSetupFrameTakesOffTheViewerOffsets)
{
    // L = 200, T = 300: left trunc(300 sx) = 29, top trunc(400 sy) = 39,
    // right 29 + trunc(4560 sx) = 483, bottom trunc(6816 sx) + trunc(100 sx) = 687.
    EXPECT_EQ(PageSetupAreaBox(QSize(494, 700), kA4, QPoint(100, 100), QSize(4760, 6816), QPoint(200, 300)),
              (PixelBox{29, 39, 483, 687}));
    EXPECT_TRUE(PageSetupAreaBox(QSize(494, 700), QSize(4960, 0), QPoint(100, 100), QSize(4760, 6816), QPoint(200, 300))
                    .isEmpty());
}

} // namespace
} // namespace tevra::gui
