// The page set-up: offset limits by orientation, clamping, moves and drags
// that would leave the page, OK and Cancel with the printer's orientation,
// the palette choice and "Сохранить по умолчанию".
#include "PageSetup.h"
#include "tools/testsupport/TestApplication.h"
#include "viewer/settings/SettingsValues.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace viewer {
namespace {

// On a 2000 by 3000 portrait page with extent 100, the maxima are 1900 and 2900, so 2500 and 2950
// clamp to them. Landscape swaps the maxima to 2900 and 1900, so the stored top of 2950 now clamps
// to 1900, and a left of -5 clamps to 0.
TEST(PageOffsets, MaximaByOrientationAndClamping)
{
    PageOffsets offsets;
    offsets.SetPortraitPage(2000, 3000);
    offsets.SetMinimumExtent(100);
    offsets.SetOffsets(2500, 2950);
    EXPECT_EQ(offsets.LeftMaximum(), 1900);
    EXPECT_EQ(offsets.TopMaximum(), 2900);
    EXPECT_EQ(offsets.GetOffsetX(), 1900);
    EXPECT_EQ(offsets.GetOffsetY(), 2900);
    offsets.SetLandscape(true);
    EXPECT_EQ(offsets.LeftMaximum(), 2900);
    EXPECT_EQ(offsets.TopMaximum(), 1900);
    EXPECT_EQ(offsets.GetOffsetY(), 1900);
    offsets.SetOffsets(-5, 10);
    EXPECT_EQ(offsets.GetOffsetX(), 0);
}

// With the default extent of 100, the left maximum is 1900 and the top maximum is 2900.
TEST(PageOffsets, MovesThatLeaveThePageAreIgnored)
{
    PageOffsets offsets;
    offsets.SetPortraitPage(2000, 3000);
    offsets.SetOffsets(8, 50);
    // Each step is a move followed by the raw offsets expected after it. A third -4 from 0, and
    // 1901 from 0, would leave the range, so they change nothing. From (1900, 60), a dy of 3000
    // would give a top of 3060, over 2900, so the whole move is dropped and the left offset stays
    // too.
    const struct {
        int dx, dy;
        int left, top;
    } steps[] = {{-4, 0, 4, 50},   {-4, 0, 0, 50},       {-4, 0, 0, 50},
                 {1901, 0, 0, 50}, {1900, 10, 1900, 60}, {0, 3000, 1900, 60}};
    for (const auto& s : steps) {
        offsets.Move(s.dx, s.dy);
        EXPECT_EQ(offsets.RawLeft(), s.left) << s.dx << "," << s.dy;
        EXPECT_EQ(offsets.RawTop(), s.top) << s.dx << "," << s.dy;
    }
}

class PageSetupDialogTest : public ::testing::Test {
protected:
    // PDF output lets the test run without an installed printer, and A4 portrait makes the page
    // taller than it is wide, which the landscape test relies on.
    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        settings.pageLeft = 100;
        settings.pageTop = 100;
        settings.colourPrinting = 1;
    }
    // The printable area in device pixels at the printer's resolution, the same units the offsets
    // use.
    QSize Page() const { return printer.pageLayout().paintRectPixels(printer.resolution()).size(); }

    // Members are initialised in declaration order, so this runs and a QApplication exists before
    // the QPrinter member is constructed.
    bool applicationMade_ = tevra::testing::ensureApplication<QApplication>(); // before the printer
    QPrinter printer{QPrinter::HighResolution};
    SettingsValues settings;
};

// In landscape, the portrait height less 100 becomes the left maximum. A left offset of height
// minus 50 is therefore clamped back by 50, and OK gives the printer landscape.
TEST_F(PageSetupDialogTest, LandscapeOnAPortraitPrinterClampsTheLeftOffset)
{
    TParamPage page(printer, settings);
    const QSize portrait = Page();
    ASSERT_LT(portrait.width(), portrait.height());
    const bool accepted = page.RunPageSetup(100, [&portrait](TParamPage& dialog) {
        dialog.LandscapeButton()->setChecked(true);
        dialog.Offsets().SetOffsets(portrait.height() - 50, 100);
        return true;
    });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(page.Offsets().LeftMaximum(), portrait.height() - 100);
    EXPECT_EQ(page.GetOffsetX(), portrait.height() - 100);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

// Cancel restores the printer's portrait orientation, but the dialog's landscape flag keeps the
// change.
TEST_F(PageSetupDialogTest, CancelKeepsThePrintersOrientationButTheFlagChanges)
{
    TParamPage page(printer, settings);
    const bool accepted = page.RunPageSetup(100, [](TParamPage& dialog) {
        dialog.LandscapeButton()->setChecked(true);
        return false;
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(page.Landscape());
}

// Values typed into the spin boxes reach the offsets without further steps.
TEST_F(PageSetupDialogTest, SpinEditsMoveTheOffsets)
{
    TParamPage page(printer, settings);
    page.RunPageSetup(100, [](TParamPage& dialog) {
        dialog.LeftEdit()->setValue(250);
        dialog.TopEdit()->setValue(40);
        return true;
    });
    EXPECT_EQ(page.GetOffsetX(), 250);
    EXPECT_EQ(page.GetOffsetY(), 40);
}

TEST_F(PageSetupDialogTest, DraggingTheVerticalLineStopsAtTheEdge)
{
    settings.pageLeft = 8;
    TParamPage page(printer, settings);
    const QRect preview = page.PreviewPage();
    const double scale = static_cast<double>(preview.width()) / Page().width();
    // The grab point is the left offset of 8 printer units, scaled into preview pixels by the
    // ratio of preview width to page width.
    QPoint at(static_cast<int>(std::nearbyint(8 * scale)) + preview.left(), preview.top() + 60);
    page.BeginDrag(at);
    // Five one-pixel steps to the left. The expectations below show the left offset reaching 0,
    // the steps past it being ignored, and the top offset staying at 100.
    for (int i = 0; i < 5; ++i) {
        at.rx() -= 1;
        page.DragTo(at);
    }
    page.EndDrag();
    EXPECT_EQ(page.Offsets().RawLeft(), 0); // 8 -> 4 -> 0, then ignored
    EXPECT_EQ(page.Offsets().RawTop(), 100);
}

// colourPrinting = 1 in the settings starts the dialog with the colour palette. The
// black-and-white action unchecks colour and makes the palette all black. Save then writes the
// offsets, the landscape flag and 0 for colour into the settings.
TEST_F(PageSetupDialogTest, PaletteChoiceAndSavedDefaults)
{
    TParamPage page(printer, settings);
    EXPECT_EQ(page.PrintPalette(), kColourPrintPalette);
    page.BlackWhiteAction()->trigger();
    EXPECT_FALSE(page.ColourAction()->isChecked());
    for (const GraphColour& c : page.PrintPalette())
        EXPECT_EQ(c, kBlack);
    page.Offsets().SetOffsets(321, 123);
    page.LandscapeButton()->setChecked(true);
    page.SaveAction()->trigger();
    EXPECT_EQ(settings.pageLeft, 321);
    EXPECT_EQ(settings.pageTop, 123);
    EXPECT_EQ(settings.landscape, 1);
    EXPECT_EQ(settings.colourPrinting, 0);
}

} // namespace
} // namespace viewer
