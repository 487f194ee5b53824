// Header description language: parsing, measuring, sharing out widths,
// equalising heights and drawing the slices above a column.
#include "FixedPitchCanvas.h"
#include "ReportHeader.h"
#include "ReportText.h"

#include <gtest/gtest.h>

namespace viewer {
namespace {

using test::FixedPitchCanvas;

std::vector<std::string> ColumnTexts(const TMainHeader& h)
{
    std::vector<std::string> texts;
    for (auto& c : h.columns) {
        std::string joined;
        for (const std::string& line : c->leaf->lines)
            joined += (joined.empty() ? "" : "|") + line;
        texts.push_back(joined);
    }
    return texts;
}

TEST(ReportHeader, ParsesCellsFlagsAndEscapes)
{
    struct Case {
        const char* description;
        std::vector<std::string> columns;
        unsigned char vertical, horizontal, borders; // of the first column
        bool error;
    };
    const Case cases[] = {
        {"(A)(B(C)(D))", {"A", "C", "D"}, 0, 0, 15, false},
        {"(A'(B'))", {"A(B)"}, 0, 0, 15, false},
        {"(+-X)", {"-X"}, kAlignStart, 0, 15, false},
        {"(#>!X)", {"!X"}, kAlignMiddle, kAlignEnd, 15, false},
        {"(^^A&B&)", {"^A|B|"}, 0, 0, 15 & ~kBorderTop, false},
        {"({}_X)", {"X"}, 0, 0, kBorderTop, false},
        {"(''X)", {"'X"}, 0, 0, 15, false},
        {"(-^!т/ч)", {"т/ч"}, kAlignEnd, kAlignMiddle, 15 & ~kBorderTop, false},
        {"(+_Циркул.&расход&ГВС!(-^!т/ч))", {"т/ч"}, kAlignEnd, kAlignMiddle, 15 & ~kBorderTop, false},
        {"", {}, 0, 0, 0, false},
        {"(A", {}, 0, 0, 0, true},
        {"(A))(B)", {"A"}, 0, 0, 15, true},
        {")", {}, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        TMainHeader h(nullptr, c.description);
        EXPECT_EQ(ColumnTexts(h), c.columns) << c.description;
        EXPECT_EQ(h.errorMessage, c.error ? kHeaderSyntaxMessage : "") << c.description;
        EXPECT_EQ(h.columnCount, c.error ? 0 : static_cast<int>(c.columns.size())) << c.description;
        if (!c.columns.empty()) {
            const THeader* leaf = h.columns[0]->leaf;
            EXPECT_EQ(leaf->vertical, c.vertical) << c.description;
            EXPECT_EQ(leaf->horizontal, c.horizontal) << c.description;
            EXPECT_EQ(leaf->borders, c.borders) << c.description;
        }
    }
}

TEST(ReportHeader, FlagsInsideTextSetTheSpanningCell)
{
    TMainHeader h(nullptr, "(+_Циркул.&расход&ГВС!(-^!т/ч))");
    const THeader* cell = h.children.at(0).get();
    EXPECT_EQ(cell->lines, (std::vector<std::string>{"Циркул.", "расход", "ГВС"}));
    EXPECT_EQ(cell->horizontal, kAlignMiddle);
    EXPECT_EQ(cell->vertical, kAlignStart);
    EXPECT_EQ(cell->borders, 15 & ~kBorderBottom);
}

TEST(ReportHeader, SpanningCellSharesItsExtraWidthWithTheOddPixelLast)
{
    TMainHeader h(nullptr, "(A)(BBBBBBBBBB(-<C)(->D))");
    ASSERT_EQ(h.columnCount, 3);
    FixedPitchCanvas canvas;
    h.LayoutHeader(canvas, 1);
    const THeader* b = h.children[1].get();
    const THeader* c = h.columns[1]->leaf;
    const THeader* d = h.columns[2]->leaf;
    EXPECT_EQ(b->geometry[1].width, 63);         // 10 x 6 + 3
    EXPECT_EQ(c->geometry[1].width, 9 + 22);     // extra 45: 22 each
    EXPECT_EQ(d->geometry[1].width, 9 + 22 + 1); // and the odd pixel
    EXPECT_EQ(c->geometry[1].left, 0);
    EXPECT_EQ(d->geometry[1].left, 31);
    EXPECT_EQ(c->vertical, kAlignEnd);
    EXPECT_EQ(c->horizontal, kAlignStart);
    EXPECT_EQ(d->horizontal, kAlignEnd);
    // The screen geometry is separate and untouched.
    EXPECT_EQ(d->geometry[0].width, 0);
}

TEST(ReportHeader, LeafKeepsItsDataWidthWhenWider)
{
    TMainHeader h(nullptr, "(Top(A)(B))");
    h.columns[0]->leaf->geometry[0].width = 100;
    h.columns[1]->leaf->geometry[0].width = 50;
    FixedPitchCanvas canvas;
    h.LayoutHeader(canvas, 0);
    EXPECT_EQ(h.children[0]->geometry[0].width, 150);
    EXPECT_EQ(h.columns[0]->leaf->geometry[0].width, 100);
    EXPECT_EQ(h.columns[1]->leaf->geometry[0].width, 50);
    EXPECT_EQ(h.columns[1]->leaf->geometry[0].left, 100);
}

TEST(ReportHeader, EqualisingGrowsTheShorterChainWithRemainderToTheLeaf)
{
    TMainHeader h(nullptr, "(L1(L2))(R1(R2(R3)))");
    FixedPitchCanvas canvas;
    h.LayoutHeader(canvas, 0);
    EXPECT_EQ(h.totalHeight, 39); // three cells of 10 + 3
    const THeader* l2 = h.columns[0]->leaf;
    const THeader* l1 = l2->parent;
    EXPECT_EQ(l1->geometry[0].height, 13 + 6);
    EXPECT_EQ(l2->geometry[0].height, 13 + 6 + 1);
    const THeader* r3 = h.columns[1]->leaf;
    EXPECT_EQ(r3->geometry[0].height, 13);
    EXPECT_EQ(l1->geometry[0].height + l2->geometry[0].height, 39);
}

TEST(ReportHeader, EqualisingKeepsSharedCellsOfTallerColumns)
{
    // P spans a two-line leaf and a one-line leaf: the short leaf alone grows.
    TMainHeader h(nullptr, "(P(A&B)(C))(Q)");
    FixedPitchCanvas canvas;
    h.LayoutHeader(canvas, 0);
    EXPECT_EQ(h.totalHeight, 13 + 23);
    EXPECT_EQ(h.columns[1]->leaf->geometry[0].height, 23);
    EXPECT_EQ(h.children[0]->geometry[0].height, 13);
    EXPECT_EQ(h.columns[2]->leaf->geometry[0].height, 36);
}

TEST(ReportHeader, SpanningCellIsFramedOnceAndItsTextWrittenOnce)
{
    TMainHeader h(nullptr, "(#!Group(C)(D))");
    h.columns[0]->leaf->geometry[1].width = 40;
    h.columns[1]->leaf->geometry[1].width = 40;
    FixedPitchCanvas canvas;
    h.LayoutHeader(canvas, 1);
    const int bottom = 100;

    FixedPitchCanvas left, right;
    h.DrawColumnHeader(left, 0, 10, bottom, 1, 90);
    h.DrawColumnHeader(right, 1, 50, bottom, 1, 90);
    // The group's text is placed in the whole cell (x 10..90) and written
    // once, by its first column, clipped to the whole cell: one text for a
    // search or a copy, not a piece per column.
    ASSERT_EQ(left.texts.size(), 2u);
    EXPECT_EQ(left.texts[1].text, "Group");
    EXPECT_EQ(left.texts[1].x, 10 + (80 - 30) / 2);
    EXPECT_EQ(left.texts[1].clip, (ReportRect{10, 74, 90, 87}));
    ASSERT_EQ(right.texts.size(), 1u);
    EXPECT_EQ(right.texts[0].text, "D");

    auto hasVertical = [](const FixedPitchCanvas& c, int x) {
        for (auto& s : c.strokes) {
            if (s.x1 == x && s.x2 == x && s.y1 == 87 && s.y2 == 73)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasVertical(left, 9));    // left border of the group
    EXPECT_FALSE(hasVertical(left, 49));  // no right border in the left half
    EXPECT_FALSE(hasVertical(right, 49)); // no left border in the right half
    EXPECT_TRUE(hasVertical(right, 89));  // right border of the group

    // A page that ends after the first column cuts the text at its edge.
    FixedPitchCanvas cut;
    h.DrawColumnHeader(cut, 0, 10, bottom, 1, 50);
    ASSERT_EQ(cut.texts.size(), 2u);
    EXPECT_EQ(cut.texts[1].clip, (ReportRect{10, 74, 50, 87}));

    // Scrolled so the second column is the first visible one: it gets the
    // group's left border and writes its text, placed as before and clipped
    // to what shows.
    h.firstVisible[1] = 1;
    FixedPitchCanvas scrolled;
    h.DrawColumnHeader(scrolled, 1, 50, bottom, 1, 90);
    EXPECT_TRUE(hasVertical(scrolled, 49));
    ASSERT_EQ(scrolled.texts.size(), 2u);
    EXPECT_EQ(scrolled.texts[1].x, left.texts[1].x);
    EXPECT_EQ(scrolled.texts[1].clip, (ReportRect{50, 74, 90, 87}));
}

TEST(ReportHeader, ScreenBordersCarryTheRaisedLook)
{
    FixedPitchCanvas canvas;
    DrawBorders(canvas, ReportRect{10, 20, 50, 40}, kBorderLeft | kBorderTop | kBorderRaised);
    ASSERT_EQ(canvas.strokes.size(), 4u);
    EXPECT_EQ(canvas.strokes[0].x1, 9);
    EXPECT_EQ(canvas.strokes[1].colour, LineColour::ButtonHighlight);
    EXPECT_EQ(canvas.strokes[1].x1, 10);
    EXPECT_EQ(canvas.strokes[3].y1, 21);
}

TEST(ReportHeader, ReportTextAlignment)
{
    struct Case {
        unsigned char h, v;
        int x, y;
    };
    // Rectangle 0..41 x 0..21, text 12 x 10 ("ab").
    const Case cases[] = {
        {kAlignUnset, kAlignUnset, 1, 2},
        {kAlignMiddle, kAlignMiddle, 14, 6}, // (41-12)/2 = 14.5 -> 14; (21-10)/2 = 5.5 -> 6
        {kAlignEnd, kAlignEnd, 27, 9},
    };
    for (const Case& c : cases) {
        FixedPitchCanvas canvas;
        DrawReportText(c.h, c.v, "ab", 0, ReportRect{0, 0, 41, 21}, canvas);
        ASSERT_EQ(canvas.texts.size(), 1u);
        EXPECT_EQ(canvas.texts[0].x, c.x);
        EXPECT_EQ(canvas.texts[0].y, c.y);
    }
}

TEST(ReportHeader, SetWidthAllReachesEveryDescendant)
{
    TMainHeader h(nullptr, "(A(B(C)))");
    SetWidthAll(*h.children[0], 77, 0);
    EXPECT_EQ(h.columns[0]->leaf->geometry[0].width, 77);
    EXPECT_EQ(h.children[0]->children[0]->geometry[0].width, 77);
}

} // namespace
} // namespace viewer
