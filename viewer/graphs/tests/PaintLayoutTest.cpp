// The common painter's layout: pixels of lengths, the visible range for
// scroll positions, clipped lines, the value-to-row mapping, the value
// scale and the node table, on a way of four nodes whose pipes are 100, 50
// and 200 m long. At "1 : 1000" and 1000 dots per inch (40 pixels per mm) a
// metre is 4 pixels: the branches are 400, 200 and 800 pixels.
#include "Paint.h"
#include "RecordingCanvas.h"
#include "WayBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace viewer {
namespace {

using test::RecordingCanvas;

class PaintLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SectionRecord first = test::Pipe(100);
        first.supplyDiameter = 219;
        first.returnDiameter = 200;
        // The builder's sections name the way's earlier node first, so the
        // supply water runs along the way with a negative stored flow; the
        // node table shows it as it runs along the way.
        first.supplyFlow = -52.5;
        first.returnFlow = 52.5;
        builder.Add(test::PlainNode("A", 100, 150, 130));
        builder.Add(test::PlainNode("B", 100, 150, 130), first);
        builder.Add(test::PlainNode("C", 100, 150, 130), test::Pipe(50));
        builder.Add(test::PlainNode("Dom", 100, 150, 130), test::Pipe(200));
        paint = std::make_unique<TPaint>(builder.net, builder.way);
        paint->canvas = &canvas;
        paint->scaleIndex = 3;
        paint->pixelsPerMm = 40;
        paint->width = 500;
        paint->height = 480;
        paint->Measure();
    }

    std::vector<int> VisibleXs()
    {
        std::vector<int> xs;
        for (int i = paint->FirstVisible(); i <= paint->LastVisible(); ++i)
            xs.push_back(paint->NodeX(i));
        return xs;
    }

    test::WayBuilder builder;
    RecordingCanvas canvas;
    std::unique_ptr<TPaint> paint;
};

TEST_F(PaintLayoutTest, LengthsBecomePixelsAtTheScale)
{
    EXPECT_EQ(paint->TotalLength(), 350);
    EXPECT_EQ(paint->TotalWidth(), 1400 + 150);
    EXPECT_EQ(paint->BranchPixels(2), 800);
    paint->scaleIndex = 10;                    // divisor 300: 40 / 300 pixels per metre
    EXPECT_EQ(paint->LengthToPixels(350), 47); // 46.67
    paint->scaleIndex = 0;                     // divisor 1: 40 pixels per metre
    EXPECT_EQ(paint->LengthToPixels(850), 34000);
}

struct RangeCase {
    int scroll;
    int first, last;
    int firstX;
    int lengthBefore;
    std::vector<int> xs; // from first to last
};

TEST_F(PaintLayoutTest, VisibleRangeForScrollPositions)
{
    const RangeCase cases[] = {
        // The start: node 2 at 600 is the first at or beyond the right edge.
        {0, 0, 2, 0, 0, {0, 400, 600}},
        // Node 1 (at 400) is the first at or after 300; one step back so
        // that the branch entering the view is drawn; the last node is not
        // reached by the right edge (800).
        {300, 0, 3, -300, 0, {-300, 100, 300, 1100}},
        // Inside the last branch: only the last node, at 1400 - 700.
        {700, 3, 3, 700, 350, {700}},
        // The way's end at the left edge.
        {1400, 3, 3, 0, 350, {0}},
    };
    for (const RangeCase& c : cases) {
        paint->scroll = c.scroll;
        paint->VisibleRange();
        EXPECT_EQ(paint->FirstVisible(), c.first) << c.scroll;
        EXPECT_EQ(paint->LastVisible(), c.last) << c.scroll;
        EXPECT_EQ(paint->FirstX(), c.firstX) << c.scroll;
        EXPECT_EQ(paint->LengthBeforeFirst(), c.lengthBefore) << c.scroll;
        EXPECT_EQ(VisibleXs(), c.xs) << c.scroll;
    }
}

TEST_F(PaintLayoutTest, SingleVisibleNodeDrawsTheBranchBeforeIt)
{
    paint->scroll = 700;
    paint->VisibleRange();
    EXPECT_EQ(paint->NodeX(2), 700 - 800);
    std::vector<int> called;
    paint->ForEachVisibleNode([&called](int i) { called.push_back(i); });
    EXPECT_EQ(called, std::vector<int>{2});

    paint->scroll = 0;
    paint->VisibleRange();
    called.clear();
    paint->ForEachVisibleNode([&called](int i) { called.push_back(i); });
    EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
}

// A painter that exposes the clipped line.
class LinePainter : public TPaint {
public:
    using TPaint::ClippedLine;
    using TPaint::TPaint;
};

TEST_F(PaintLayoutTest, ClippedLines)
{
    LinePainter lines(builder.net, builder.way);
    lines.canvas = &canvas;
    lines.width = 500;
    struct Case {
        int branch, x1, y1, x2, y2;
        int leftOffset;
        bool drawn;
        int ex1, ey1, ex2, ey2;
    };
    const Case cases[] = {
        {-1, -10, 0, -5, 0, 0, false, 0, 0, 0, 0},           // wholly left
        {0, 510, 0, 600, 9, 0, false, 0, 0, 0, 0},           // wholly right
        {0, -100, 0, 100, 200, 0, true, 0, 100, 100, 200},   // left end moved to 0
        {-1, -100, 0, 100, 200, 0, true, -100, 0, 100, 200}, // -1 moves no end
        {2, 400, 0, 600, 100, 0, true, 400, 0, 500, 50},     // right end moved to the width
        {1, 600, 100, -100, 0, 0, true, 500, 86, 0, 14},     // both ends, reversed
        {0, 10, 5, 20, 5, 30, true, 40, 5, 50, 5},           // shifted by the left offset
    };
    for (const Case& c : cases) {
        canvas.Clear();
        lines.leftOffset = c.leftOffset;
        lines.ClippedLine(c.branch, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(canvas.lines.size(), c.drawn ? 1u : 0u) << c.x1 << "," << c.x2;
        if (!c.drawn)
            continue;
        const auto& l = canvas.lines[0];
        EXPECT_EQ((std::array<int, 4>{l.x1, l.y1, l.x2, l.y2}), (std::array<int, 4>{c.ex1, c.ey1, c.ex2, c.ey2}))
            << c.x1 << "," << c.x2;
    }
}

TEST_F(PaintLayoutTest, ValuesBecomeRows)
{
    paint->topOffset = 20;
    paint->SetAxis(100, 204); // step 20: 100 .. 220
    EXPECT_EQ(paint->ValueToY(220), 20);
    EXPECT_EQ(paint->ValueToY(100), 500);
    EXPECT_EQ(paint->ValueToY(160), 260);
    EXPECT_EQ(paint->ValueToY(179.95f), 20 + 160); // 160.2 rounds down
}

// The scale painter draws its value scale through the base.
class ScalePainter : public TPaint {
public:
    using TPaint::DrawValueScale;
    using TPaint::TPaint;
};

TEST_F(PaintLayoutTest, ValueScaleOnScreenAndOnPaper)
{
    ScalePainter scale(builder.net, builder.way);
    RecordingCanvas window;
    scale.canvas = &canvas;
    scale.windowCanvas = &window;
    scale.paintBoxLeft = 48;
    scale.paintBoxTop = 10;
    scale.height = 480;
    scale.SetAxis(100, 204);
    scale.DrawValueScale(0, scale.tick);
    ASSERT_EQ(window.texts.size(), 7u); // 100, 120, ... 220
    EXPECT_TRUE(canvas.texts.empty());
    const auto& top = window.texts.back();
    EXPECT_EQ(top.text, "220");
    EXPECT_EQ(top.x, 48 - 3 - 21 + 1);
    EXPECT_EQ(top.y, 0 - 6 + 10);

    scale.printing = true;
    scale.leftOffset = 200;
    scale.tick = 5;
    scale.DrawValueScale(1, 2);
    ASSERT_EQ(canvas.texts.size(), 7u);
    EXPECT_EQ(canvas.texts[0].text, "100.0");
    EXPECT_EQ(canvas.texts[0].x, 200 - 5 - 35 + 1);
    EXPECT_EQ(canvas.texts[0].y, 480 - 6);
}

TEST_F(PaintLayoutTest, NodeTableTextsAndScreenSections)
{
    paint->BuildHeaderTexts(canvas);
    const auto& texts = paint->HeaderTexts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].rows, (std::array<std::string, 4>{"Имя", "L, м", "D, мм", "G, т/ч"}));
    EXPECT_EQ(texts[1].rows, (std::array<std::string, 4>{"A", "0", "219/200", "52.5/-52.5"}));
    EXPECT_EQ(texts[1].longest, 10 * 7);
    EXPECT_EQ(texts[3].rows, (std::array<std::string, 4>{"C", "150", "0/0", "0/0"}));
    EXPECT_EQ(texts[4].rows, (std::array<std::string, 4>{"Dom", "350", " ", " "}));

    paint->scroll = 300;
    paint->VisibleRange();
    // Section 0 is 48; the first visible node's section includes its
    // negative offset; the last is as wide as its name + 8.
    EXPECT_EQ(paint->SectionWidths(), (std::vector<int>{48, 400 - 300, 200, 800, 3 * 7 + 8}));
    paint->scroll = 700;
    paint->VisibleRange();
    EXPECT_EQ(paint->SectionWidths(), (std::vector<int>{48, 0, 0, 0, 700 + 29}));
}

TEST_F(PaintLayoutTest, PrintedNodeTableColumns)
{
    paint->printing = true;
    paint->leftOffset = 100;
    paint->topOffset = 40;
    paint->pageWidth = 100 + 700;
    paint->SetAxis(100, 204);
    paint->DrawPrintPage(0);
    // Frames: the graph's frame, then the caption column and one column per
    // visible node (0, 1, 2 at scroll 0), the third cut at the page width.
    ASSERT_EQ(canvas.frames.size(), 5u);
    const int top = 40 + 480 + 6 + 10;
    // Four rows of a text's height, each 2 pixels from the lines around it.
    const int bottom = top + 4 * (12 + 4);
    const auto& captions = canvas.frames[1];
    EXPECT_EQ((std::array<int, 4>{captions.left, captions.top, captions.right, captions.bottom}),
              (std::array<int, 4>{100 - (6 * 7 + 8), top, 100, bottom}));
    EXPECT_EQ(canvas.frames[2].left, 100);
    EXPECT_EQ(canvas.frames[2].right, 500);
    EXPECT_EQ(canvas.frames[3].left, 500);
    EXPECT_EQ(canvas.frames[3].right, 700);
    EXPECT_EQ(canvas.frames[4].left, 700);
    EXPECT_EQ(canvas.frames[4].right, 800);
    // Texts 2 pixels from the column's left and from the lines around their
    // row; a line between each two rows, from the captions to the last column.
    const auto* name = canvas.FindText("B");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 502);
    EXPECT_EQ(name->y, top + 2);
    const auto* distance = canvas.FindText("100");
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance->y, top + 16 + 2);
    std::vector<test::Segment> rowLines;
    for (const test::Segment& line : test::Segments(canvas.LinesOf(kBlack, 1))) {
        if (line[1] == line[3] && line[1] > top && line[1] < bottom)
            rowLines.push_back(line);
    }
    EXPECT_EQ(rowLines,
              (std::vector<test::Segment>{
                  {50, top + 16, 799, top + 16}, {50, top + 32, 799, top + 32}, {50, top + 48, 799, top + 48}}));
}

// A text's box on the canvas: an upright one is as wide as a text is high.
RecordingCanvas::Rect RecordedTextBox(RecordingCanvas& canvas, const test::RecordedText& t)
{
    const int w = canvas.TextWidth(t.text), h = canvas.TextHeight(t.text);
    return t.upright ? RecordingCanvas::Rect{t.x, t.y, t.x + h, t.y + w}
                     : RecordingCanvas::Rect{t.x, t.y, t.x + w, t.y + h};
}

TEST_F(PaintLayoutTest, PrintedNodeTableAtAPrintersResolutionTurnsNarrowColumnsUpright)
{
    // Texts ten times a screen's pixels, as at a printer's resolution: the
    // gaps grow with them. A's and B's branches (400 and 200 pixels) are
    // narrower than their widest texts across ("52.5/-52.5" 700, "100" 210,
    // each with 20 on both sides), so their texts stand upright in rows made
    // as high as those texts are long; C's 800 pixels hold its texts across.
    canvas.scale = 10;
    const int th = 10 * RecordingCanvas::kNormalHeight;
    paint->printing = true;
    paint->leftOffset = 1000;
    paint->topOffset = 400;
    paint->pageWidth = 1000 + 700;
    paint->SetAxis(100, 204);
    paint->DrawPrintPage(0);
    ASSERT_EQ(canvas.frames.size(), 5u);
    const auto& captions = canvas.frames[1];
    EXPECT_EQ(captions.right - captions.left, 6 * 70 + 80) << "the longest caption and 8 pixels times ten";
    EXPECT_EQ(captions.right, 1000);
    EXPECT_EQ(captions.top, 400 + 480 + th / 2 + 10);
    // Rows: a text's height for the names, "100" 210, "219/200" 490 and
    // "52.5/-52.5" 700 long, each with 20 above and below.
    EXPECT_EQ(captions.bottom - captions.top, (th + 40) + (210 + 40) + (490 + 40) + (700 + 40));
    for (const std::string text : {"A", "0", "219/200", "52.5/-52.5", "B", "100"}) {
        const auto* t = canvas.FindText(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_TRUE(t->upright) << text;
    }
    for (const std::string text : {"Имя", "D, мм"}) {
        const auto* t = canvas.FindText(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_FALSE(t->upright) << text;
    }
    // C's column is cut by the paper's edge 100 pixels after its line: framed
    // as far as the paper goes, its texts are left for a page that shows them whole.
    EXPECT_EQ(canvas.frames[4].left, 1000 + 600);
    EXPECT_EQ(canvas.frames[4].right, 1700);
    EXPECT_EQ(canvas.FindText("C"), nullptr);
    EXPECT_EQ(canvas.FindText("150"), nullptr);

    // Every text lies inside its own column, 20 pixels from its lines, and
    // inside the table.
    for (const test::RecordedText& t : canvas.texts) {
        const RecordingCanvas::Rect box = RecordedTextBox(canvas, t);
        if (box.top < captions.top)
            continue; // the graph's value scale
        const auto column = std::find_if(canvas.frames.begin() + 1, canvas.frames.end(),
                                         [&](const auto& f) { return f.left <= box.left && box.left < f.right; });
        ASSERT_NE(column, canvas.frames.end()) << t.text;
        EXPECT_GE(box.left - column->left, 20) << t.text;
        EXPECT_GE(column->right - box.right, 20) << t.text;
        EXPECT_GE(box.top, captions.top) << t.text;
        EXPECT_LE(box.bottom, captions.bottom) << t.text;
    }
    // A row's caption and values share the middle of their row.
    const auto middle = [&](const char* text) {
        const RecordingCanvas::Rect box = RecordedTextBox(canvas, *canvas.FindText(text));
        return (box.top + box.bottom) / 2;
    };
    EXPECT_EQ(middle("D, мм"), middle("219/200"));
    EXPECT_EQ(middle("D, мм"), middle("0/0"));
    EXPECT_EQ(middle("G, т/ч"), middle("52.5/-52.5"));
    // The caption ends at least the 8-pixel gap, grown tenfold, left of the values.
    EXPECT_GE(canvas.FindText("219/200")->x - (canvas.FindText("D, мм")->x + canvas.TextWidth("D, мм")), 60);
}

TEST_F(PaintLayoutTest, PrintedPageStartingInsideTheLastBranchFramesItsColumn)
{
    // The page starts 100 pixels into the 800 pixels from C to Dom: C's
    // column shows its last 700 pixels, Dom's follows it; no unframed gap.
    paint->printing = true;
    paint->leftOffset = 100;
    paint->topOffset = 40;
    paint->pageWidth = 100 + 1500;
    paint->width = 1400;
    paint->scroll = 700;
    paint->SetAxis(100, 204);
    paint->DrawPrintPage(0);
    ASSERT_EQ(canvas.frames.size(), 4u);
    EXPECT_EQ(canvas.frames[2].left, 100);
    EXPECT_EQ(canvas.frames[2].right, 100 + 700);
    EXPECT_EQ(canvas.frames[3].left, 100 + 700);
    // C's texts fit whole in what shows of its column.
    ASSERT_NE(canvas.FindText("C"), nullptr);
    EXPECT_EQ(canvas.FindText("C")->x, 102);
    ASSERT_NE(canvas.FindText("Dom"), nullptr);
    EXPECT_EQ(canvas.FindText("Dom")->x, 802);
}

} // namespace
} // namespace viewer
