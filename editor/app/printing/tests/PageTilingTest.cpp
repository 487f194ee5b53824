// The page grid: the arithmetic as a table worked out by hand, then the printable document's
// pages on a small page (100 x 100 printer pixels, 4 pixels per millimetre, the scheme at 1:1,
// so one world unit is 4 pixels): empty schemes, removed entities and hidden layers give no
// page, empty tiles are skipped, 1000 pages are accepted and 1001 refused with the message.
#include "PrintTestScheme.h"
#include "tools/testsupport/TestApplication.h"

#include "editor/app/printing/PageTiling.h"
#include "editor/app/printing/PrintableShape.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::app {
namespace {

using namespace testing;

struct GridCase {
    const char* name;
    int64_t width;
    int64_t height;
    int32_t pageWidth;
    int32_t pageHeight;
    std::optional<std::pair<int64_t, int64_t>> grid; // columns, rows
};

class PageGridTable : public ::testing::TestWithParam<GridCase> {};

TEST_P(PageGridTable, ColumnsAndRowsAreTheSizeDividedByThePagePlusOne)
{
    const GridCase& c = GetParam();
    const std::optional<PageGrid> grid = ComputePageGrid(c.width, c.height, c.pageWidth, c.pageHeight);
    ASSERT_EQ(grid.has_value(), c.grid.has_value());
    if (grid) {
        EXPECT_EQ(grid->columns, c.grid->first);
        EXPECT_EQ(grid->rows, c.grid->second);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageGridTable,
    ::testing::Values(GridCase{"a_point", 0, 0, 100, 100, std::pair<int64_t, int64_t>{1, 1}},
                      GridCase{"just_under_a_page", 99, 99, 100, 100, std::pair<int64_t, int64_t>{1, 1}},
                      // Exactly one page wide: a second column.
                      GridCase{"exact_page_width", 100, 50, 100, 100, std::pair<int64_t, int64_t>{2, 1}},
                      GridCase{"exact_page_height", 50, 100, 100, 100, std::pair<int64_t, int64_t>{1, 2}},
                      // 40 x 25 = 1000 pages.
                      GridCase{"thousand", 3999, 2400, 100, 100, std::pair<int64_t, int64_t>{40, 25}},
                      // 77 x 13 = 1001 pages.
                      GridCase{"thousand_and_one", 7600, 1299, 100, 100, std::pair<int64_t, int64_t>{77, 13}},
                      // No printer set up: a page of 0 x 0 gives no grid instead of dividing by 0.
                      GridCase{"no_page_width", 100, 100, 0, 100, std::nullopt},
                      GridCase{"no_page_height", 100, 100, 100, 0, std::nullopt},
                      GridCase{"negative_area", -1, 100, 100, 100, std::nullopt}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(PageGrid, CountOfTheLimitCases)
{
    EXPECT_EQ(ComputePageGrid(3999, 2400, 100, 100)->count(), 1000);
    EXPECT_EQ(ComputePageGrid(7600, 1299, 100, 100)->count(), 1001);
    EXPECT_EQ(TooManyPagesMessage(1001),
              "Количество страниц печати (1001) превышает предельно допустимое (1000).\nДля уменьшения количества "
              "страниц увеличьте масштаб изображения");
}

class PrintablePagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QApplication>(); }

    void SetUp() override { scheme = emptyScheme(host, 1.0); }

    // The printable document over the scheme as the print command makes it, with its pages.
    std::unique_ptr<DPrintableShape> pagesOf(PrinterPage page = {100, 100, 25.0, 25.0})
    {
        auto printable = DPrintableShape::Create(host, page, scheme->extents());
        printable->TakeViewOf(*scheme);
        printable->CopyLayersFrom(*scheme, true);
        printable->MeasureForPrinter();
        printable->ComputePages();
        return printable;
    }

    PrintHost host;
    std::unique_ptr<DShape> scheme;
    ScriptedUiServices ui;
    ScopedUiServices scoped{ui};
};

TEST_F(PrintablePagesTest, EmptySchemeHasNoPage)
{
    finishScheme(*scheme);
    EXPECT_TRUE(pagesOf()->Pages.empty());
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintablePagesTest, RemovedEntitiesAndHiddenLayersHaveNoPage)
{
    addFilledArea(*scheme, 0, 0, 10, 10);
    finishScheme(*scheme);
    ASSERT_EQ(pagesOf()->Pages.size(), 1u);

    scheme->layer(1).setVisibleFlag(false);
    EXPECT_TRUE(pagesOf()->Pages.empty());

    scheme->layer(1).setVisibleFlag(true);
    for (DEntity* entity : scheme->layer(1).entities())
        entity->setState(kStateRemoved, true);
    EXPECT_TRUE(pagesOf()->Pages.empty());
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintablePagesTest, PagesThatHoldNothingAreSkippedInRowOrder)
{
    // Three areas 10 units (40 pixels) square: at x 0 and 60 on the top row, at x 30 and 420
    // pixels lower. The printed area is 280 x 460 pixels: 3 columns, 5 rows; 3 tiles hold
    // something (a tile takes what touches its borders too, so none lies on one).
    addFilledArea(*scheme, 0, 0, 10, 10);
    addFilledArea(*scheme, 60, 0, 10, 10);
    addFilledArea(*scheme, 30, -105, 10, 10);
    finishScheme(*scheme);
    const auto printable = pagesOf();
    ASSERT_EQ(printable->Pages.size(), 3u);
    const PixelPoint first = printable->Pages[0];
    // Row by row, left to right: (column 1, row 1), (column 3, row 1), (column 2, row 5).
    EXPECT_EQ(printable->Pages[1].x - first.x, 200);
    EXPECT_EQ(printable->Pages[1].y, first.y);
    EXPECT_EQ(printable->Pages[2].x - first.x, 100);
    EXPECT_EQ(printable->Pages[2].y - first.y, 400);
}

TEST_F(PrintablePagesTest, AThousandPagesAreAccepted)
{
    // 987 x 612 units: 3948 x 2448 pixels and a little for the outline, 40 x 25 pages, each
    // covered by the area.
    addFilledArea(*scheme, 0, 0, 987, 612);
    finishScheme(*scheme);
    EXPECT_EQ(pagesOf()->Pages.size(), 1000u);
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(PrintablePagesTest, AThousandAndOnePagesAreRefusedWithTheCount)
{
    // 1912 x 312 units: 77 x 13 pages.
    addFilledArea(*scheme, 0, 0, 1912, 312);
    finishScheme(*scheme);
    EXPECT_TRUE(pagesOf()->Pages.empty());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.shown()[0].caption, "Ошибка");
    EXPECT_EQ(ui.shown()[0].text, TooManyPagesMessage(1001));
}

TEST_F(PrintablePagesTest, NoPrinterPageMeansNoPagesAndNoDivisionByZero)
{
    addFilledArea(*scheme, 0, 0, 10, 10);
    finishScheme(*scheme);
    EXPECT_TRUE(pagesOf(PrinterPage{0, 0, 0.0, 0.0})->Pages.empty());
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace tevra::app
