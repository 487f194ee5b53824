// Report pagination, page drawing and the object search on the fixed-pitch
// canvas (6 pixels a byte, 10 a line), with reports made to measure: every
// data text of 8 bytes gives a column 8 x 6 + 3 = 51 wide.
#include "FixedPitchCanvas.h"
#include "ReportPages.h"
#include "ReportSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace viewer {
namespace {

using test::FixedPitchCanvas;

// A report of `columns` one-letter header columns and `rows` rows of
// "r<row>c<col>" texts padded to 8 bytes, with `titleLines` title lines.
ReportBody MakeBody(int columns, int rows, int titleLines, int fixed = 1)
{
    std::string description;
    std::vector<std::vector<std::string>> texts(columns);
    for (int c = 0; c < columns; ++c) {
        description += "(+!" + std::string(1, static_cast<char>('A' + c % 26)) + ")";
        for (int r = 0; r < rows; ++r) {
            std::string t = "r" + std::to_string(r) + "c" + std::to_string(c);
            t.resize(8, '.');
            texts[c].push_back(t);
        }
    }
    std::vector<std::string> labels, values;
    for (int k = 0; k < titleLines; ++k) {
        labels.push_back("Label" + std::to_string(k) + ": ");
        values.push_back("value" + std::to_string(k));
    }
    return ReportBody(description, texts, "<>", labels, values, fixed);
}

TEST(ReportPagesTest, TwentySixColumnsOnPagesForTen)
{
    ReportBody body = MakeBody(26, 30, 8);
    FixedPitchCanvas canvas;
    MeasureReport(canvas, body, 1);
    ASSERT_EQ(body.ColumnWidth(0, 1), 51) << "data texts set the widths";
    const int header = body.header->totalHeight;
    ASSERT_GT(header, 0);

    // Room for 10 columns (510) and a little; the first row page holds the
    // 8 title lines, the header and 5 rows; the others the header and 13.
    const PageFrame frame{100 + 530, 50 + 80 + header + 50, 100, 50};
    const PageBreaks breaks = Paginate(canvas, body, frame);
    EXPECT_EQ(breaks.columnStarts, (std::vector<std::size_t>{0, 10, 20}));
    EXPECT_EQ(breaks.rowStarts, (std::vector<std::size_t>{0, 5, 18}));
    EXPECT_EQ(breaks.PageCount(), 9);
    EXPECT_EQ(breaks.titleHeight, 80);
}

TEST(ReportPagesTest, PageNumbersRunAlongTheColumnPages)
{
    PageBreaks breaks;
    breaks.columnStarts = {0, 7};
    breaks.rowStarts = {0, 20, 40};
    struct Case {
        int page, rowPage, columnPage;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 1}, Case{4, 2, 2}, Case{6, 3, 2}}) {
        EXPECT_EQ(breaks.RowPageOf(c.page), c.rowPage) << c.page;
        EXPECT_EQ(breaks.ColumnPageOf(c.page), c.columnPage) << c.page;
    }
}

TEST(ReportPagesTest, TooWideOrTooTallStandsAlone)
{
    ReportBody body = MakeBody(3, 4, 0);
    FixedPitchCanvas canvas;
    MeasureReport(canvas, body, 1);
    const int header = body.header->totalHeight;
    // 40 wide: every 51-wide column on a page of its own; one row per page
    // even where the header alone nearly fills it.
    const PageBreaks breaks = Paginate(canvas, body, PageFrame{40, header + 5, 0, 0});
    EXPECT_EQ(breaks.columnStarts, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(breaks.rowStarts, (std::vector<std::size_t>{0, 1, 2, 3}));
}

// The texts drawn on one page.
std::vector<FixedPitchCanvas::Text> DrawPage(ReportBody& body, const PageBreaks& breaks, int rowPage, int columnPage,
                                             const PageFrame& frame)
{
    FixedPitchCanvas canvas;
    DrawReportPage(canvas, body, breaks, rowPage, columnPage, frame);
    return canvas.texts;
}

bool Drawn(const std::vector<FixedPitchCanvas::Text>& texts, const std::string& text, int* y = nullptr)
{
    const auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == text; });
    if (it != texts.end() && y != nullptr)
        *y = it->y;
    return it != texts.end();
}

TEST(ReportPagesTest, TitleOnTheFirstColumnPageItsHeightOnEveryPageOfTheFirstRowPage)
{
    ReportBody body = MakeBody(26, 30, 8);
    FixedPitchCanvas measure;
    MeasureReport(measure, body, 1);
    const int header = body.header->totalHeight;
    const PageFrame frame{100 + 530, 50 + 80 + header + 50, 100, 50};
    const PageBreaks breaks = Paginate(measure, body, frame);

    // Data rows are 10 high and centred: text top = band top + 0.
    const int firstBand = 50 + 80 + header;
    int y = 0;
    const auto page11 = DrawPage(body, breaks, 1, 1, frame);
    EXPECT_TRUE(Drawn(page11, "Label0: ", &y));
    EXPECT_EQ(y, 50);
    EXPECT_TRUE(Drawn(page11, "value7", &y));
    EXPECT_EQ(y, 50 + 70);
    EXPECT_TRUE(Drawn(page11, "r0c0....", &y));
    EXPECT_EQ(y, firstBand);
    EXPECT_TRUE(Drawn(page11, "r4c9...."));
    EXPECT_FALSE(Drawn(page11, "r5c0....")) << "row 5 starts the second row page";
    EXPECT_FALSE(Drawn(page11, "r0c10..."));

    const auto page12 = DrawPage(body, breaks, 1, 2, frame);
    EXPECT_FALSE(Drawn(page12, "Label0: "));
    EXPECT_TRUE(Drawn(page12, "r0c10...", &y));
    EXPECT_EQ(y, firstBand) << "the title's height stays reserved";

    const auto page22 = DrawPage(body, breaks, 2, 2, frame);
    EXPECT_FALSE(Drawn(page22, "Label0: "));
    EXPECT_TRUE(Drawn(page22, "r5c10...", &y));
    EXPECT_EQ(y, 50 + header);
    EXPECT_TRUE(Drawn(page22, "r17c19.."));
    EXPECT_FALSE(Drawn(page22, "r18c19.."));

    // The first column of a page starts at the left offset + 1; the next one
    // 51 further.
    const auto it = std::find_if(page22.begin(), page22.end(), [](const auto& t) { return t.text == "r5c11..."; });
    ASSERT_NE(it, page22.end());
    EXPECT_EQ(it->clip.left, 101 + 51);
}

TEST(ReportPagesTest, AlignmentLetters)
{
    const std::string s = "<!>x";
    EXPECT_EQ(AlignmentOf(s, 0), kAlignStart);
    EXPECT_EQ(AlignmentOf(s, 1), kAlignMiddle);
    EXPECT_EQ(AlignmentOf(s, 2), kAlignEnd);
    EXPECT_EQ(AlignmentOf(s, 3), kAlignUnset);
    EXPECT_EQ(AlignmentOf(s, 4), kAlignUnset);
}

TEST(ReportSearchTest, FirstNextAndNotFound)
{
    ReportBody body("(+!A)(+!B)(+!C)", {{"ТК-1", "Дом-1", "ТК-12"}, {"Дом-1", "x", "ТК-1"}, {"zz", "zz", "zz"}}, "<<>",
                    {}, {}, 2);
    // Fixed columns 0 and 1 only; the search goes on from the next row.
    auto hit = FindInFixedColumns(body, "ТК-1", {0, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->row, 0u);
    hit = FindInFixedColumns(body, "ТК-1", {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->row, 2u);
    EXPECT_EQ(hit->column, 0u) << "ТК-12 contains ТК-1";
    EXPECT_FALSE(FindInFixedColumns(body, "ТК-1", {3, 0}).has_value());
    // The stored column holds in the first row scanned only.
    hit = FindInFixedColumns(body, "Дом-1", {0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->row, 0u);
    EXPECT_EQ(hit->column, 1u);
    EXPECT_FALSE(FindInFixedColumns(body, "zz", {0, 0}).has_value()) << "column 2 is not fixed";
    EXPECT_FALSE(FindInFixedColumns(body, "", {0, 0}).has_value());
    EXPECT_FALSE(FindInFixedColumns(body, "тк-1", {0, 0}).has_value()) << "case-sensitive";
}

} // namespace
} // namespace viewer
