// The temperature and speed graphs on three-node ways built in memory, with
// the drawing, labels and marks worked out by hand; the admissible speeds by
// diameter as a table at the interval edges.
#include "PaintSpeed.h"
#include "PaintTemperature.h"
#include "RecordingCanvas.h"
#include "WayBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace viewer {
namespace {

using test::RecordingCanvas;
using test::Segment;
using test::Segments;

bool HasText(const RecordingCanvas& canvas, const std::string& text, int x, int y)
{
    return std::any_of(canvas.texts.begin(), canvas.texts.end(),
                       [&](const auto& t) { return t.text == text && t.x == x && t.y == y; });
}

NodeRecord Temperatures(const std::string& name, float supply, float back)
{
    NodeRecord r = test::PlainNode(name, 100, 150, 130);
    r.supplyTemperature = supply;
    r.returnTemperature = back;
    return r;
}

SectionRecord Cooling(float supply, float back)
{
    SectionRecord s = test::Pipe(100);
    s.supplyCooling = supply;
    s.returnCooling = back;
    return s;
}

// A (95 / 60) -> B (94.86 / 61) -> C (90 / 62); the first pipe cools the
// supply by 0.1 and the return by 0.5, the second by 2 and 0.9.
// Range 60 .. 95: step 5, 60 .. 100; the label room (14 + 3 - 1) x 40 / 450
// = 1.42 makes it 58.58 .. 96.42 -> 55 .. 100 by 5. On 450 rows a degree is
// 10 rows: y = 10 x (100 - t). Pipes of 100 m are 400 pixels.
class TemperatureGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        builder.Add(Temperatures("A", 95, 60));
        builder.Add(Temperatures("B", 94.86f, 61), Cooling(0.1f, 0.5f));
        builder.Add(Temperatures("C", 90, 62), Cooling(2, 0.9f));
        paint = std::make_unique<TPaintTemperature>(builder.net, builder.way);
        paint->canvas = &canvas;
        paint->windowCanvas = &window; // the value scale
        paint->width = 1000;
        paint->height = 450;
    }

    test::WayBuilder builder;
    RecordingCanvas canvas, window;
    std::unique_ptr<TPaintTemperature> paint;
};

TEST_F(TemperatureGraphTest, AxisAndCurves)
{
    paint->Paint(0);
    EXPECT_FLOAT_EQ(paint->Axis().low, 55);
    EXPECT_FLOAT_EQ(paint->Axis().high, 100);
    // Supply: 94.9 arrives as 94.86 (0.04 <= 0.105): one straight line; the
    // second pipe ends at 92.86 and mixes to 90 at C: a line and a step.
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kSupplyColour], 3)),
              (std::vector<Segment>{{0, 50, 400, 51}, {400, 51, 800, 71}, {800, 71, 800, 100}}));
    // Return: 61 - 0.5 = 60.5 is not A's 60: a line and a step at A; 62 - 0.9
    // = 61.1 is within 0.105 of B's 61: one line.
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kReturnColour], 3)),
              (std::vector<Segment>{{0, 395, 400, 390}, {0, 395, 0, 400}, {400, 390, 800, 380}}));
}

TEST_F(TemperatureGraphTest, Labels)
{
    paint->Paint(0);
    // Supply: at A only 95; at B 94.9 and 94.86 both read 95: one label;
    // at C 92.86 and 90 differ: 90 below its point, 93 above its own.
    EXPECT_TRUE(HasText(canvas, "95", 2, 50 - 16));
    EXPECT_TRUE(HasText(canvas, "95", 402, 51 - 16));
    EXPECT_TRUE(HasText(canvas, "90", 802, 100 + 2));
    EXPECT_TRUE(HasText(canvas, "93", 802, 71 - 16));
    // Return: 60.5 and 60 both read 60 (halves to even): only the minimum,
    // below; likewise 61.1 and 61; C has only its own 62.
    EXPECT_TRUE(HasText(canvas, "60", 2, 400 + 2));
    EXPECT_TRUE(HasText(canvas, "61", 402, 390 + 2));
    EXPECT_TRUE(HasText(canvas, "62", 802, 380 + 2));
    EXPECT_EQ(canvas.texts.size(), 7u);
    EXPECT_EQ(window.texts.size(), 10u); // 55 .. 100 by 5
}

TEST_F(TemperatureGraphTest, ReturnPipeLeftOutIsNotDrawn)
{
    builder.way.BranchAt(1)->section.returnNumber = 0;
    paint->Paint(0);
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kReturnColour], 3)),
              (std::vector<Segment>{{0, 395, 400, 390}, {0, 395, 0, 400}}));
}

struct SpeedLimitCase {
    float diameter;
    float largest, smallest;
};

TEST(SpeedLimits, ByDiameterAtTheIntervalEdges)
{
    const SpeedLimitCase cases[] = {
        {-5, 3.9f, 0.4f},   {0, 3.9f, 0.4f},    {1, 1.5f, 0.1f},    {40, 1.5f, 0.1f},   {40.5f, 2.2f, 0.1f},
        {50, 2.2f, 0.1f},   {51, 1.6f, 0.2f},   {70, 1.6f, 0.2f},   {80, 1.7f, 0.2f},   {100, 1.5f, 0.2f},
        {125, 1.7f, 0.1f},  {126, 2.5f, 0.2f},  {150, 2.5f, 0.2f},  {175, 2.2f, 0.2f},  {200, 2.6f, 0.2f},
        {250, 2.9f, 0.3f},  {300, 3.9f, 0.3f},  {350, 2.9f, 0.4f},  {400, 3.3f, 0.3f},  {450, 3.4f, 0.3f},
        {500, 4.0f, 0.3f},  {600, 4.0f, 0.4f},  {650, 4.0f, 0.4f},  {800, 3.7f, 0.4f},  {900, 4.0f, 0.4f},
        {1000, 4.5f, 0.4f}, {1200, 3.7f, 0.4f}, {1201, 3.9f, 0.4f}, {1400, 3.9f, 0.4f}, {1500, 3.9f, 0.4f},
    };
    for (const SpeedLimitCase& c : cases) {
        EXPECT_FLOAT_EQ(LargestAdmissibleSpeed(c.diameter), c.largest) << c.diameter;
        EXPECT_FLOAT_EQ(SmallestAdmissibleSpeed(c.diameter), c.smallest) << c.diameter;
    }
}

SectionRecord Speeds(float diameter, float supply, float back)
{
    SectionRecord s = test::Pipe(100);
    s.supplyDiameter = diameter;
    s.returnDiameter = diameter;
    s.supplySpeed = supply;
    s.returnSpeed = back;
    return s;
}

// A -> (D 100: 0.15 / 0.5 m/s) -> B -> (D 125: 0.15 / 1.8 m/s) -> C.
// Speeds 0.15 .. 1.8, limits 0.1 .. 1.7: range 0.1 .. 1.8, step 0.2, axis
// 0 .. 2 (the label room of 16 x 2 / 400 = 0.08 widens nothing). On 400
// rows y = 200 x (2 - v).
class SpeedGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        builder.Add(test::PlainNode("A", 100, 150, 130));
        builder.Add(test::PlainNode("B", 100, 150, 130), Speeds(100, 0.15f, 0.5f));
        builder.Add(test::PlainNode("C", 100, 150, 130), Speeds(125, 0.15f, 1.8f));
        paint = std::make_unique<TPaintSpeed>(builder.net, builder.way);
        paint->canvas = &canvas;
        paint->windowCanvas = &window;
        paint->paintBoxLeft = 48;
        paint->width = 1000;
        paint->height = 400;
    }

    test::WayBuilder builder;
    RecordingCanvas canvas, window;
    std::unique_ptr<TPaintSpeed> paint;
};

TEST_F(SpeedGraphTest, AxisLinesAndLabels)
{
    paint->supplyLimitSwitch = true;
    paint->Paint(0);
    EXPECT_FLOAT_EQ(paint->Axis().low, 0);
    EXPECT_FLOAT_EQ(paint->Axis().high, 2);
    EXPECT_FLOAT_EQ(paint->Axis().step, 0.2f);
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kSupplyColour], 3)),
              (std::vector<Segment>{{0, 370, 400, 370}, {400, 370, 800, 370}}));
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kReturnColour], 3)),
              (std::vector<Segment>{{0, 300, 400, 300}, {400, 40, 800, 40}}));
    // Supply limits: 1.5 and 0.2 for D 100, 1.7 and 0.1 for D 125.
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kLimitColour], 1)),
              (std::vector<Segment>{{0, 100, 400, 100}, {0, 360, 400, 360}, {400, 60, 800, 60}, {400, 380, 800, 380}}));
    EXPECT_TRUE(HasText(canvas, "0.5", 2, 300 + 2));
    EXPECT_TRUE(HasText(canvas, "1.8", 402, 40 + 2));
    // The value scale with one decimal, 2 pixels left of the paint box.
    ASSERT_EQ(window.texts.size(), 11u);
    EXPECT_EQ(window.texts[1].text, "0.2");
    EXPECT_EQ(window.texts[1].x, 48 - 2 - 21 + 1);
}

// Each side's switch draws the admissible speeds of that side's diameter:
// one pipe of supply D 100 (0.2 .. 1.5 m/s) and return D 125 (0.1 .. 1.7),
// speeds 0.15 and 1.8, gives the fixture's axis 0 .. 2, y = 200 (2 - v).
TEST(SpeedGraph, LimitLinesFollowTheSideSwitchAndDiameter)
{
    test::WayBuilder builder;
    SectionRecord pipe = Speeds(100, 0.15f, 1.8f);
    pipe.returnDiameter = 125;
    builder.Add(test::PlainNode("A", 100, 150, 130));
    builder.Add(test::PlainNode("B", 100, 150, 130), pipe);
    const std::vector<Segment> supply{{0, 100, 400, 100}, {0, 360, 400, 360}};
    const std::vector<Segment> back{{0, 60, 400, 60}, {0, 380, 400, 380}};
    struct Case {
        bool supply, back;
        std::vector<Segment> lines;
    };
    const Case cases[] = {
        {false, false, {}},
        {true, false, supply},
        {false, true, back},
        {true, true, {supply[0], supply[1], back[0], back[1]}},
    };
    for (const Case& c : cases) {
        TPaintSpeed paint(builder.net, builder.way);
        RecordingCanvas canvas;
        paint.canvas = &canvas;
        paint.width = 1000;
        paint.height = 400;
        paint.supplyLimitSwitch = c.supply;
        paint.returnLimitSwitch = c.back;
        paint.Paint(0);
        ASSERT_FLOAT_EQ(paint.Axis().low, 0);
        ASSERT_FLOAT_EQ(paint.Axis().high, 2);
        EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kLimitColour], 1)), c.lines) << c.supply << c.back;
    }
}

TEST_F(SpeedGraphTest, MarksBelowTheSmallestAndAboveTheLargest)
{
    paint->violationsSwitch = true;
    paint->Paint(0);
    // 0.15 m/s in D 100 is below 0.2 (marked); in D 125 above 0.1 (not);
    // 1.8 m/s in D 125 is above 1.7.
    EXPECT_EQ(paint->supplyMarks, std::vector<int>{0});
    EXPECT_EQ(paint->returnMarks, std::vector<int>{1});
    canvas.Clear();
    paint->palette = kBlinkPalette;
    paint->DrawMarks();
    EXPECT_EQ(Segments(canvas.LinesOf(kWhite, 3)), (std::vector<Segment>{{0, 370, 400, 370}, {400, 40, 800, 40}}));
}

TEST_F(SpeedGraphTest, ReturnLeftOutIsNotDrawnButChecked)
{
    builder.way.BranchAt(1)->section.returnNumber = 0;
    paint->violationsSwitch = true;
    paint->Paint(0);
    EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kReturnColour], 3)), (std::vector<Segment>{{0, 300, 400, 300}}));
    EXPECT_EQ(paint->returnMarks, std::vector<int>{1});
}

TEST_F(SpeedGraphTest, PrintedPaletteDrawsEverythingInBlack)
{
    paint->printing = true;
    paint->palette = kBlackWhitePalette;
    paint->supplyLimitSwitch = true;
    paint->Paint(0);
    for (const auto& l : canvas.lines)
        EXPECT_EQ(l.colour, kBlack);
    EXPECT_EQ(canvas.LinesOf(kBlack, 3).size(), 4u);
}

} // namespace
} // namespace viewer
