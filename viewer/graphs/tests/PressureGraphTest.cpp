// The piezometric graph. The recorded drawing of the two three-node ways of
// booster_regulator.net (written with the fixture builder, loaded by the
// viewer's loader) is compared with heads, profiles and pixels worked out by
// hand; violation checks, labels and the range run on small ways built in
// memory, one case per condition.
#include "PaintPressure.h"
#include "RecordingCanvas.h"
#include "WayBuilder.h"
#include "viewer/data/Data.h"

#include "platform/codepage/CodePage.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace viewer {
namespace {

using test::RecordedLine;
using test::RecordingCanvas;

std::string GraphAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

using test::Segment;
using test::Segments;

constexpr GraphColour kYellow{255, 255, 0};
constexpr GraphColour kBlue{0, 0, 255};
constexpr GraphColour kLime{0, 255, 0};

// The two ways of the fixture, loaded from its tables.
class FixtureWays : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string prefix = (scratch.path() / "br").string();
        tevra::fixtures::write_network(
            tevra::fixtures::read_network_file(TEVRA_SOURCE_DIR "/viewer/graphs/tests/booster_regulator.net"), prefix);
        ASSERT_TRUE(TData(prefix).LoadNetwork(net));
        net.SortByName();
    }

    // The way from the boiler house to a consumer.
    const TWay& WayTo(const std::string& end)
    {
        FindWays(net, net.FindNode(GraphAnsi("Котельная")), GraphAnsi(end), cross);
        EXPECT_GE(cross.Count(), 1u);
        return *cross.At(cross.Count() - 1);
    }

    // A painter on the screen at "1 : 1000", 1000 dots per inch (4 pixels
    // per metre), 1000 pixels wide.
    std::unique_ptr<TPaintPressure> Painter(const TWay& way, int height)
    {
        auto p = std::make_unique<TPaintPressure>(net, way);
        p->canvas = &canvas;
        p->windowCanvas = &window;
        p->scaleIndex = 3;
        p->pixelsPerMm = 40;
        p->width = 1000;
        p->height = height;
        p->ComputeLossProfiles();
        return p;
    }

    tevra::testing::TempDir scratch;
    TStructure net;
    TCross cross;
    RecordingCanvas canvas, window;
};

// Котельная (G 100, F 180, B 140) -> 100 m -> НС-1 (G 102, F 171.5, B 150,
// +20 m on the supply towards Дом-1, +10 m on the return towards the boiler
// house) -> 50 m -> Дом-1 (G 104, F 190.5, B 155, 15 m high).
//
// Supply profile of the first pipe (0.05 m/m, orifice 2 m, local 1.5 m):
// 180 - 0.05 = 179.95; - 2 = 177.95; - 2.45 = 175.5; - 1.5 = 174; - 2.5 =
// 171.5. Of the second from 171.5 + 20 = 191.5 (0.02 m/m, no orifice or
// local loss): 191.49, 191.49, 191.0, 191.0, 190.5.
// Return profiles walked back: at НС-1 from 150 + 10 = 160 (0.04 m/m,
// orifice 1 m, local 0.5 m): 159.96, 158.96, 157.0, 156.5, 154.5; at Дом-1
// from 155 (0.02 m/m): 154.99, 154.99, 154.5, 154.5, 154.0.
TEST_F(FixtureWays, BoosterWayProfilesAndRange)
{
    const TWay& way = WayTo("Дом-1");
    ASSERT_EQ(way.Count(), 3u);
    auto paint = Painter(way, 480);
    const auto& p = paint->Profiles();
    const float supply0[] = {179.95f, 177.95f, 175.5f, 174.0f, 171.5f};
    const float supply1[] = {191.49f, 191.49f, 191.0f, 191.0f, 190.5f};
    const float return1[] = {159.96f, 158.96f, 157.0f, 156.5f, 154.5f};
    const float return2[] = {154.99f, 154.99f, 154.5f, 154.5f, 154.0f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(p[0][k], supply0[k], 1e-3) << k;
        EXPECT_NEAR(p[1][k], supply1[k], 1e-3) << k;
        EXPECT_NEAR(p[1][5 + k], return1[k], 1e-3) << k;
        EXPECT_NEAR(p[2][5 + k], return2[k], 1e-3) << k;
    }
    EXPECT_FLOAT_EQ(paint->SupplyStartHead(1), 191.5f);
    EXPECT_FLOAT_EQ(paint->ReturnStartHead(1), 160.0f);

    // Range 100 (ground) .. 204 (Дом-1's ground + PROC_NORM 100): log10(104)
    // = 2.017 -> step 20, axis 100 .. 220. The label room (14 + 3 - 1) x 120
    // / 480 = 4 m widens nothing (191.5 + 4 < 220, 140 - 4 > 100).
    paint->Paint(0);
    EXPECT_FLOAT_EQ(paint->Axis().low, 100);
    EXPECT_FLOAT_EQ(paint->Axis().high, 220);
    EXPECT_FLOAT_EQ(paint->Axis().step, 20);
}

// With the axis 100 .. 220 on 480 rows a metre is 4 rows: y = 880 - 4 h.
// The pipes are 400 and 200 pixels: nodes at x 0, 400, 600.
TEST_F(FixtureWays, BoosterWayRecordedDrawing)
{
    const TWay& way = WayTo("Дом-1");
    auto paint = Painter(way, 480);
    paint->Paint(0);

    // Supply: the source's step from B to F; five strokes of the first pipe
    // (1 % at x 4, the middle at 4 + 196); the pump step 171.5 -> 191.5 at
    // НС-1; five strokes of the second pipe (x 402 and 500).
    EXPECT_EQ(Segments(canvas.LinesOf(kYellow, 3)), (std::vector<Segment>{
                                                        {0, 320, 0, 160},
                                                        {0, 160, 4, 160},
                                                        {4, 160, 4, 168},
                                                        {4, 168, 200, 178},
                                                        {200, 178, 200, 184},
                                                        {200, 184, 400, 194},
                                                        {400, 194, 400, 114},
                                                        {400, 114, 402, 114},
                                                        {402, 114, 402, 114},
                                                        {402, 114, 500, 116},
                                                        {500, 116, 500, 116},
                                                        {500, 116, 600, 118},
                                                    }));
    // Return: the pump step 150 -> 160 at НС-1, then leftwards to the boiler
    // house (1 % at 396, the middle at 200); then from Дом-1 leftwards.
    EXPECT_EQ(Segments(canvas.LinesOf(kBlue, 3)), (std::vector<Segment>{
                                                      {400, 280, 400, 240},
                                                      {400, 240, 396, 240},
                                                      {396, 240, 396, 244},
                                                      {396, 244, 200, 252},
                                                      {200, 252, 200, 254},
                                                      {200, 254, 0, 262},
                                                      {600, 260, 598, 260},
                                                      {598, 260, 598, 260},
                                                      {598, 260, 500, 262},
                                                      {500, 262, 500, 262},
                                                      {500, 262, 400, 264},
                                                  }));
    // Дом-1's building: ground 104 to 119, with a bar of +-3 at the top.
    EXPECT_EQ(Segments(canvas.LinesOf(kLime, 3)), (std::vector<Segment>{{600, 464, 600, 404}, {597, 404, 603, 404}}));
    // The ground: from the bottom (row 480) up to 100, 102, 104.
    ASSERT_EQ(canvas.polygons.size(), 2u);
    EXPECT_EQ(canvas.polygons[1].points, (std::array<GraphPoint, 4>{{{400, 480}, {400, 472}, {600, 464}, {600, 480}}}));
    EXPECT_EQ(canvas.polygons[1].colour, (GraphColour{0, 128, 0}));
    EXPECT_FALSE(canvas.polygons[1].opaque);
    // No condition is violated on this way.
    paint->violationsSwitch = true;
    canvas.Clear();
    paint->Paint(0);
    EXPECT_TRUE(paint->supplyMarks.empty());
    EXPECT_TRUE(paint->returnMarks.empty());
    EXPECT_TRUE(paint->consumerMarks.empty());
}

TEST_F(FixtureWays, BoosterWayLabels)
{
    const TWay& way = WayTo("Дом-1");
    auto paint = Painter(way, 480);
    paint->orificeLabelsSwitch = true;
    paint->Paint(0);
    struct Expected {
        std::string text;
        int x, y;
    };
    // Bold texts 14 high, 2 pixels (tick - 1) from their point.
    const Expected expected[] = {
        {"80", 2, 160 - 2 - 14}, // boiler house: 180 - 100 above F
        {"40", 2, 320 + 2},      // 140 - 100 below B
        {"90", 402, 114 - 16},   // НС-1 outlet: 191.5 - 102 = 89.5 -> 90
        {"70", 402, 194 + 2},    // 171.5 - 102 = 69.5 -> 70, below F after the outlet
        {"58", 402, 240 - 16},   // return outlet 160 - 102
        {"48", 402, 280 + 2},    // 150 - 102 below B
        {"86", 602, 118 - 16},   // Дом-1: 190.5 - 104 = 86.5 -> 86
        {"51", 602, 260 + 2},    // 155 - 104
        {"74", 202, 178 - 16},   // local loss of the first supply pipe: 175.5 - 101 = 74.5 -> 74
        {"73", 202, 184 + 2},    // 174 - 101 (ground halfway between 100 and 102)
        {"80", 6, 160 - 16},     // orifice: 179.95 - 100.02 = 79.93
        {"78", 6, 168 + 2},      // 177.95 - 100.02 = 77.93
        {"58", 398, 240 - 16},   // return orifice: 159.96 - 101.98 = 57.98
        {"57", 398, 244 + 2},    // 158.96 - 101.98 = 56.98
    };
    for (const Expected& e : expected) {
        const bool found = std::any_of(canvas.texts.begin(), canvas.texts.end(), [&e](const auto& t) {
            return t.text == e.text && t.x == e.x && t.y == e.y && t.bold;
        });
        EXPECT_TRUE(found) << e.text << " at " << e.x << "," << e.y;
    }
    EXPECT_EQ(canvas.texts.size(), std::size(expected));
    // The return's local loss 157 / 156.5 over ground 101 gives 56 both
    // times: no label for it.
    EXPECT_EQ(canvas.FindText("56"), nullptr);
    EXPECT_EQ(canvas.FindText("55"), nullptr);
}

// Котельная -> 100 m -> РД-1 (G 100, F 170, B 150; -30 m supply towards
// Дом-2, -10 m return towards the boiler house) -> 50 m -> Дом-2 (G 98,
// F 139, B 145). Range 98 .. 200 -> step 20, axis 80 .. 220; on 560 rows a
// metre is again 4 rows: y = 880 - 4 h.
TEST_F(FixtureWays, RegulatorWayStepsAndProfiles)
{
    const TWay& way = WayTo("Дом-2");
    ASSERT_EQ(way.Count(), 3u);
    auto paint = Painter(way, 560);
    paint->Paint(0);
    EXPECT_FLOAT_EQ(paint->Axis().low, 80);
    EXPECT_FLOAT_EQ(paint->Axis().high, 220);
    EXPECT_FLOAT_EQ(paint->SupplyStartHead(1), 140);
    EXPECT_FLOAT_EQ(paint->ReturnStartHead(1), 140);

    EXPECT_EQ(Segments(canvas.LinesOf(kYellow, 3)), (std::vector<Segment>{
                                                        {0, 320, 0, 160},
                                                        {0, 160, 4, 160},
                                                        {4, 160, 4, 160},
                                                        {4, 160, 200, 162},
                                                        {200, 162, 200, 162},
                                                        {200, 162, 400, 164},
                                                        // regulator: up from F - 30 to F
                                                        {400, 320, 400, 200},
                                                        {400, 320, 402, 320},
                                                        {402, 320, 402, 320},
                                                        {402, 320, 500, 321},
                                                        {500, 321, 500, 321},
                                                        {500, 321, 600, 322},
                                                    }));
    // The return ending at РД-1 steps from B down to B - 10 and starts
    // there; the pipe to Дом-2 has its specific loss turned to -0.01 (the
    // owner's return head is the higher), so its head rises leftwards.
    EXPECT_EQ(Segments(canvas.LinesOf(kBlue, 3)), (std::vector<Segment>{
                                                      {400, 280, 400, 320},
                                                      {400, 320, 396, 320},
                                                      {396, 320, 396, 320},
                                                      {396, 320, 200, 322},
                                                      {200, 322, 200, 322},
                                                      {200, 322, 0, 324},
                                                      {600, 300, 598, 300},
                                                      {598, 300, 598, 300},
                                                      {598, 300, 500, 299},
                                                      {500, 299, 500, 299},
                                                      {500, 299, 400, 298},
                                                  }));

    // Supply 139.5 arrives below the return's 145 at Дом-2: the lines cross.
    paint->violationsSwitch = true;
    paint->Paint(0);
    EXPECT_EQ(paint->supplyMarks, std::vector<int>{1});
    EXPECT_EQ(paint->returnMarks, std::vector<int>{2});
    EXPECT_EQ(paint->consumerMarks, std::vector<int>{2});
}

// --- violation checks on a two-node way built in memory ---------------------
//
// A (G 100, F 160, B 130) -> 100 m, 0.02 m/m both ways -> B, a consumer
// (G 100, F 158, B 132, 10 m high, strength 60, requirement 10). PROC_NORM
// 100. Supply 160 -> 158, return 132 -> 130: nothing is violated.
struct ViolationCase {
    const char* what;
    std::function<void(NodeRecord& a, NodeRecord& b, SectionRecord& pipe, int& strength)> change;
    std::function<void(TPaintPressure&)> switches;
    std::vector<int> supply, back, consumer;
};

NodeRecord Consumer(const std::string& name, float ground, float f, float b)
{
    NodeRecord r = test::PlainNode(name, ground, f, b);
    r.kind = NodeKindCode::Consumer;
    r.consumer.valveOpen = true;
    r.consumer.buildingHeight = 10;
    r.consumer.strengthPercent = 60;
    r.consumer.headRequirement = 10;
    return r;
}

TEST(PressureViolations, EachConditionIsMarked)
{
    auto none = [](TPaintPressure&) {};
    const ViolationCase cases[] = {
        {"nothing violated", [](NodeRecord&, NodeRecord&, SectionRecord&, int&) {}, none, {}, {}, {}},
        {"supply start below its limit head",
         [](NodeRecord& a, NodeRecord&, SectionRecord&, int&) { a.supplyLimitHead = 161; },
         none,
         {0},
         {},
         {}},
        {"supply end below the next node's limit head",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.supplyLimitHead = 158.5f; },
         none,
         {0},
         {},
         {}},
        {"supply above the pipe strength",
         [](NodeRecord&, NodeRecord&, SectionRecord&, int& strength) { strength = 59; },
         none,
         {0},
         {},
         {}},
        {"a middle supply head above the strength only at the far node",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) {
             b.groundLevel = 58.5f;
             b.supplyLimitHead = 60;
         },
         none,
         {0},
         {},
         {}},
        {"return start below its limit head",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.returnLimitHead = 133; },
         none,
         {},
         {1},
         {}},
        {"return end below the previous node's limit head",
         [](NodeRecord& a, NodeRecord&, SectionRecord&, int&) { a.returnLimitHead = 130.5f; },
         none,
         {},
         {1},
         {}},
        {"lines cross",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.returnHead = 159; },
         none,
         {0},
         {1},
         {1}},
        {"mixing station without flow",
         [](NodeRecord& a, NodeRecord&, SectionRecord&, int&) {
             a.kind = NodeKindCode::MixingStation;
             a.mixing.pumpsRunning = true;
             a.mixing.flowPresent = false;
         },
         none,
         {0},
         {},
         {}},
        {"emptying of the heating system (10 + 5 >= 32 with a 27 m building)",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.consumer.buildingHeight = 27; },
         [](TPaintPressure& p) { p.emptyingCheck = true; },
         {},
         {},
         {1}},
        {"emptying not checked when switched off",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.consumer.buildingHeight = 27; },
         none,
         {},
         {},
         {}},
        {"local system strength (32 m over 30)",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.consumer.strengthPercent = 30; },
         [](TPaintPressure& p) { p.localStrengthCheck = true; },
         {},
         {},
         {1}},
        {"available head (26 m under 30)",
         [](NodeRecord&, NodeRecord& b, SectionRecord&, int&) { b.consumer.headRequirement = 30; },
         [](TPaintPressure& p) { p.availableHeadCheck = true; },
         {},
         {},
         {1}},
        {"a return pipe left out is still checked",
         [](NodeRecord&, NodeRecord& b, SectionRecord& pipe, int&) {
             pipe.returnNumber = 0;
             b.returnLimitHead = 133;
         },
         none,
         {},
         {1},
         {}},
    };
    for (const ViolationCase& c : cases) {
        NodeRecord a = test::PlainNode("A", 100, 160, 130);
        NodeRecord b = Consumer("B", 100, 158, 132);
        SectionRecord pipe = test::Pipe(100, 0.02f, 0.02f);
        int strength = 100;
        c.change(a, b, pipe, strength);
        test::WayBuilder builder(strength);
        builder.Add(a);
        builder.Add(b, pipe);
        TPaintPressure paint(builder.net, builder.way);
        RecordingCanvas canvas;
        paint.canvas = &canvas;
        paint.width = 800;
        paint.height = 400;
        paint.violationsSwitch = true;
        c.switches(paint);
        paint.ComputeLossProfiles();
        paint.Paint(0);
        EXPECT_EQ(paint.supplyMarks, c.supply) << c.what;
        EXPECT_EQ(paint.returnMarks, c.back) << c.what;
        EXPECT_EQ(paint.consumerMarks, c.consumer) << c.what;
    }
}

TEST(PressureViolations, ConsumerFirstInViewIsCheckedAndMarksBlink)
{
    NodeRecord a = Consumer("A", 100, 160, 130);
    a.consumer.strengthPercent = 20; // 30 m over 20
    test::WayBuilder builder(100);
    builder.Add(a);
    builder.Add(test::PlainNode("B", 100, 158, 132), test::Pipe(100, 0.02f, 0.02f));
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 400;
    paint.violationsSwitch = true;
    paint.localStrengthCheck = true;
    paint.Paint(0);
    EXPECT_EQ(paint.consumerMarks, std::vector<int>{0});

    // The blink phase redraws the marked building in white.
    canvas.Clear();
    paint.palette = kBlinkPalette;
    paint.DrawMarks();
    ASSERT_EQ(canvas.lines.size(), 2u);
    EXPECT_EQ(canvas.lines[0].colour, kWhite);
    EXPECT_EQ(canvas.lines[0].width, 3);
    EXPECT_EQ(canvas.lines[0].x1, 0);
}

TEST(PressureViolations, SupplyAndReturnMarksRedrawTheirCurves)
{
    test::WayBuilder builder(100);
    builder.Add(test::PlainNode("A", 100, 160, 130));
    NodeRecord b = test::PlainNode("B", 100, 158, 159); // the lines cross
    builder.Add(b, test::Pipe(100, 0.02f, 0.02f));
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 400;
    paint.violationsSwitch = true;
    paint.Paint(0);
    const auto normalSupply = canvas.LinesOf(kScreenPalette[kSupplyColour], 3);
    const auto normalReturn = canvas.LinesOf(kScreenPalette[kReturnColour], 3);
    ASSERT_EQ(paint.supplyMarks, std::vector<int>{0});
    ASSERT_EQ(paint.returnMarks, std::vector<int>{1});
    canvas.Clear();
    paint.palette = kBlinkPalette;
    paint.DrawMarks();
    // The same strokes, white: five of the supply profile, five of the return.
    EXPECT_EQ(Segments(canvas.LinesOf(kWhite, 3)).size(), normalSupply.size() + normalReturn.size());
    std::vector<Segment> expected = Segments(normalSupply);
    for (const Segment& s : Segments(normalReturn))
        expected.push_back(s);
    EXPECT_EQ(Segments(canvas.LinesOf(kWhite, 3)), expected);
}

// --- loss labels --------------------------------------------------------------

// A local resistance of `loss` m in the middle of a supply pipe whose
// ends lie at the given ground levels; no friction.
std::vector<std::string> LocalLossLabels(float groundA, float groundB, float head, float loss)
{
    test::WayBuilder builder(300);
    builder.Add(test::PlainNode("A", groundA, head, groundA + 10));
    SectionRecord pipe = test::Pipe(100);
    pipe.supplyLocalLoss = loss;
    builder.Add(test::PlainNode("B", groundB, head - loss, groundB + 10), pipe);
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 400;
    paint.returnSwitch = false;
    paint.Paint(0);
    // Node labels stand 2 pixels right of a node (x 2 and 402); the loss
    // labels 2 pixels right of the middle (x 202).
    std::vector<std::string> texts;
    for (const auto& t : canvas.texts) {
        if (t.x == 202)
            texts.push_back(t.text);
    }
    return texts;
}

TEST(PressureLabels, LossLabelsOverTheInterpolatedGround)
{
    // Ground halfway between 10 and 30 is 20: 50 - 20 and 47 - 20.
    EXPECT_EQ(LocalLossLabels(10, 30, 50, 3), (std::vector<std::string>{"30", "27"}));
    // Negative levels: halfway between -10 and -30 is -20 (the difference of
    // magnitudes would give 0 and the labels 50 and 47).
    EXPECT_EQ(LocalLossLabels(-10, -30, 50, 3), (std::vector<std::string>{"70", "67"}));
    // Across zero: halfway between -10 and 30 is 10.
    EXPECT_EQ(LocalLossLabels(-10, 30, 50, 3), (std::vector<std::string>{"40", "37"}));
    // 0.4 m on a 30 m head: both round to 30, nothing is written.
    EXPECT_TRUE(LocalLossLabels(0, 0, 30, 0.4f).empty());
}

TEST(PressureLabels, ClosedValveBuildingKeepsItsHeightLabel)
{
    test::WayBuilder builder(100);
    builder.Add(test::PlainNode("A", 100, 160, 130));
    NodeRecord house = Consumer("B", 100, 158, 132);
    house.consumer.valveOpen = false;
    house.consumer.buildingHeight = 27;
    builder.Add(house, test::Pipe(100));
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 400;
    paint.buildingHeightsSwitch = true;
    paint.Paint(0);
    EXPECT_TRUE(canvas.LinesOf(kScreenPalette[kBuildingColour], 3).empty());
    EXPECT_NE(canvas.FindText("27"), nullptr);
}

TEST(PressureRange, LabelRoomWidensTheAxis)
{
    // Range 100 .. 199 gives 100 .. 200 by 10; the label room of
    // (14 + 3 - 1) x 100 / 480 = 3.3 m puts 199 + 3.3 above 200, so the axis
    // is made again for 100 .. 202.3: step 20, 100 .. 220.
    test::WayBuilder builder(90);
    builder.Add(test::PlainNode("A", 100, 199, 150));
    builder.Add(test::PlainNode("B", 100, 199, 150), test::Pipe(100));
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 480;
    paint.Paint(0);
    EXPECT_FLOAT_EQ(paint.Axis().low, 100);
    EXPECT_FLOAT_EQ(paint.Axis().high, 220);
    EXPECT_FLOAT_EQ(paint.Axis().step, 20);
}

// The thin red lines each switch draws along a branch: the supply and return
// limit heads from node to node, and, on the same pen, the pipes' strength
// over the ground and the airlock level 5 m over it. The axis is the one of
// LabelRoomWidensTheAxis, 100 .. 220 on 480 rows: y = 880 - 4 h; the pipe
// is 400 pixels.
TEST(PressureGraph, LimitLinesFollowTheirSwitches)
{
    test::WayBuilder builder(90);
    NodeRecord a = test::PlainNode("A", 100, 199, 150);
    a.supplyLimitHead = 140;
    a.returnLimitHead = 120;
    NodeRecord b = test::PlainNode("B", 100, 199, 150);
    b.supplyLimitHead = 150;
    b.returnLimitHead = 110;
    builder.Add(a);
    builder.Add(b, test::Pipe(100));
    const Segment supply{0, 320, 400, 280}, back{0, 400, 400, 440};
    const Segment strength{0, 120, 400, 120}, airlock{0, 460, 400, 460};
    struct Case {
        bool supply, back, strength, airlock;
        std::vector<Segment> lines;
    };
    const Case cases[] = {
        {false, false, false, false, {}},
        {true, false, false, false, {supply}},
        {false, true, false, false, {back}},
        {true, true, false, false, {supply, back}},
        {false, false, true, true, {strength, airlock}},
        {true, true, true, true, {supply, back, strength, airlock}},
    };
    for (const Case& c : cases) {
        TPaintPressure paint(builder.net, builder.way);
        RecordingCanvas canvas;
        paint.canvas = &canvas;
        paint.width = 800;
        paint.height = 480;
        paint.supplyLimitSwitch = c.supply;
        paint.returnLimitSwitch = c.back;
        paint.strengthSwitch = c.strength;
        paint.airlockSwitch = c.airlock;
        paint.Paint(0);
        ASSERT_FLOAT_EQ(paint.Axis().low, 100);
        ASSERT_FLOAT_EQ(paint.Axis().high, 220);
        EXPECT_EQ(Segments(canvas.LinesOf(kScreenPalette[kLimitColour], 1)), c.lines)
            << c.supply << c.back << c.strength << c.airlock;
    }
}

TEST(PressureGraph, BoosterAgainstItsDirectionDrawsNoStep)
{
    // The way runs from the booster's outlet side back to its inlet: its
    // NAIM_F names the previous node.
    test::WayBuilder builder(100);
    builder.Add(test::PlainNode("A", 100, 170, 130));
    NodeRecord booster = test::PlainNode("N", 100, 165, 132);
    booster.kind = NodeKindCode::BoosterStation;
    booster.booster.supplyNodeName = "A";
    booster.booster.supplyPumpHead = 20;
    builder.Add(booster, test::Pipe(100));
    builder.Add(test::PlainNode("C", 100, 160, 134), test::Pipe(100));
    TPaintPressure paint(builder.net, builder.way);
    RecordingCanvas canvas;
    paint.canvas = &canvas;
    paint.width = 800;
    paint.height = 400;
    paint.Paint(0);
    EXPECT_FLOAT_EQ(paint.SupplyStartHead(1), 165);
    const int x = paint.NodeX(1);
    for (const auto& l : canvas.LinesOf(kScreenPalette[kSupplyColour], 3)) {
        EXPECT_FALSE(l.x1 == x && l.x2 == x && l.y1 != l.y2) << "a vertical step at the booster";
    }
}

} // namespace
} // namespace viewer
