// Network objects and objects on pipes: placement on the owner and the direction they face,
// the symbol's screen rectangle and hit test, the valve state colours, and the stored records.
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/CaptionTestHost.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/common/SilentAbort.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tevra::model::testing {
namespace {

// Angles below are in radians, measured counterclockwise from the positive x axis.
constexpr double kPi = std::numbers::pi;

class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Object classes are registered before the shape is made. TearDown restores the test
        // entity registration.
        registerObjectClasses();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    DPolyline& addPolyline(std::vector<WorldPoint> vertices)
    {
        auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, std::move(vertices)));
        // The reference is taken before ownership moves into the shape.
        DPolyline& added = *line;
        shape->addEntity(std::move(line));
        return added;
    }
    DPolygon& addPolygon(std::vector<WorldPoint> vertices)
    {
        auto polygon = makePolyline<DPolygon>(*shape, makeParams(kKindPolygon, std::move(vertices)));
        DPolygon& added = *polygon;
        shape->addEntity(std::move(polygon));
        return added;
    }
    // Parses a serialized body into a new shape. It is used by both the round-trip and the
    // truncation tests.
    std::unique_ptr<DShape> read(const std::string& body)
    {
        tevra::ByteReader in(body);
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }

    SymbolHost<CaptionTestHost> host{800, 600};
    std::unique_ptr<DShape> shape;
};

// Positions are drawn clamped to 0.1..0.9 of the segment: 0.05 of 40000 is drawn at 4000. Segment
// indexes are clamped to the open owner's segments: -3 becomes 0, and 2 or 70 become 1. The
// corrected segment is kept, but the stored position is not changed.
TEST_F(ObjectTest, PlacementOnAnOpenPolylineClampsThePositionAndCorrectsTheSegment)
{
    DPolyline& line = addPolyline({{0, 0}, {40000, 0}, {40000, 30000}});
    const struct {
        const char* name;
        DInLinePlacement stored;
        WorldPoint at;
        int16_t segmentAfter;
        double angle;
    } cases[] = {
        {"middle of the first segment", {0, 0.5f}, {20000, 0}, 0, 0.0},
        {"0.05 is drawn at 0.1", {0, 0.05f}, {4000, 0}, 0, 0.0},
        {"0.95 is drawn at 0.9", {0, 0.95f}, {36000, 0}, 0, 0.0},
        {"second segment turns upwards", {1, 0.25f}, {40000, 7500}, 1, kPi / 2},
        {"negative segment is the first", {-3, 0.5f}, {20000, 0}, 0, 0.0},
        {"last vertex index of an open owner is its last segment", {2, 0.5f}, {40000, 15000}, 1, kPi / 2},
        {"far past the end is the last segment", {70, 0.5f}, {40000, 15000}, 1, kPi / 2},
    };
    for (const auto& c : cases) {
        DInLineObject& object = putOnPolyline(*shape, line, -kValve, c.stored);
        EXPECT_EQ(object.vertices().front(), c.at) << c.name;
        EXPECT_EQ(*object.keyPoints().front()->position, c.at) << c.name << ": the key point follows";
        EXPECT_EQ(object.placement().segment, c.segmentAfter) << c.name;
        EXPECT_EQ(object.placement().position, c.stored.position) << c.name << ": the stored position stays";
        EXPECT_NEAR(object.angle(), c.angle, 1e-6) << c.name;
        EXPECT_EQ(object.owner(), &line) << c.name;
    }
}

TEST_F(ObjectTest, ClosingSideOfAPolygonIsMeasuredFromVertexZero)
{
    DPolygon& polygon = addPolygon({{0, 0}, {40000, 0}, {40000, 30000}, {0, 30000}});
    DInLineObject& object = putOnPolyline(*shape, polygon, -kValve, {3, 0.25f});
    EXPECT_EQ(object.placement().segment, 3) << "the last vertex index names the closing side";
    EXPECT_EQ(object.vertices().front(), (WorldPoint{0, 7500}));
    EXPECT_NEAR(object.angle(), 3 * kPi / 2, 1e-6) << "direction from the last vertex to vertex 0: downwards";
}

// Without the oriented flag, an angle on the left half is turned by pi. So pi becomes 0, and 3pi/4
// becomes 7pi/4.
TEST_F(ObjectTest, SymbolsWithoutTheOrientedFlagNeverPointLeftwards)
{
    const struct {
        bool oriented;
        std::vector<WorldPoint> line;
        double angle;
    } cases[] = {
        {false, {{40000, 0}, {0, 0}}, 0.0}, // drawn right to left, faces right
        {true, {{40000, 0}, {0, 0}}, kPi},  // follows the drawing direction
        {false, {{0, 0}, {40000, 0}}, 0.0},
        {true, {{0, 0}, {40000, 0}}, 0.0},
        {false, {{40000, 0}, {0, 40000}}, 7 * kPi / 4}, // up and left: turned to down and right
        {true, {{40000, 0}, {0, 40000}}, 3 * kPi / 4},
    };
    for (const auto& c : cases) {
        host.setValveOriented(c.oriented);
        DPolyline& line = addPolyline(c.line);
        DInLineObject& object = putOnPolyline(*shape, line, -kValve, {0, 0.5f});
        EXPECT_NEAR(object.angle(), c.angle, 1e-6) << "oriented " << c.oriented;
    }
}

// Symbol 0 is a 10-pixel square, offsets -5..5. Symbol 1 is a line that, turned by pi/2, runs 10
// pixels up the screen. Subtype 20 has no symbol and gives an empty rectangle. The hit test widens
// the square by 3, so ±8 pixels hit and ±9 miss.
TEST_F(ObjectTest, ScreenRectangleFollowsTheTurnedSymbolAndTheHitTestWidensItByThree)
{
    auto square = makeObject(*shape, 0, {10000, 10000});
    EXPECT_EQ(square->screenOffsets(), (PixelRect{-5, -5, 5, 5}));
    auto turnedLine = makeObject(*shape, 1, {10000, 10000}, static_cast<float>(kPi / 2));
    EXPECT_EQ(turnedLine->screenOffsets(), (PixelRect{0, -10, 0, 0})) << "the line now points up the screen";
    auto unknown = makeObject(*shape, 20, {10000, 10000});
    EXPECT_EQ(unknown->screenOffsets(), PixelRect{}) << "no symbol: an empty rectangle";

    const PixelPoint s = shape->WorldToScreen({10000, 10000});
    EXPECT_EQ(square->screenRect(), (PixelRect{s.x - 5, s.y - 5, s.x + 5, s.y + 5}));
    const struct {
        int dx, dy;
        bool hit;
    } probes[] = {{0, 0, true},  {8, 0, true},   {9, 0, false}, {0, -8, true},
                  {-8, 8, true}, {-9, 0, false}, {0, 9, false}};
    for (const auto& p : probes)
        EXPECT_EQ(square->hitTest(*shape, shape->ScreenToWorld({s.x + p.dx, s.y + p.dy})), p.hit)
            << p.dx << "," << p.dy;
}

// Screen offsets stay in pixels at any zoom. Only the symbol scale set for printing changes them:
// 2.5 × 5 = 12.5 becomes 12.
TEST_F(ObjectTest, SymbolsKeepTheirPixelSizeAtEveryZoomAndScaleWhenPrinting)
{
    auto square = makeObject(*shape, 0, {10000, 10000});
    for (double zoom : {0.25, 1.0, 8.0}) {
        shape->view().scale().Zoom = zoom;
        shape->view().recomputeScale();
        square->calcScreenBounds(*shape);
        EXPECT_EQ(square->screenOffsets(), (PixelRect{-5, -5, 5, 5})) << "zoom " << zoom;
    }
    shape->view().setSymbolScale(2.5); // printer pixels per screen pixel
    square->calcScreenBounds(*shape);
    EXPECT_EQ(square->screenOffsets(), (PixelRect{-12, -12, 12, 12})) << "2.5 x 5 = 12.5 rounds to even";
}

// Each closed-pipe bit has its own colour; with both bits set the colour is black.
TEST_F(ObjectTest, ValveStateColours)
{
    const struct {
        uint8_t state;
        Colour colour;
    } cases[] = {{0, 0xFFFFFF}, {kSupplyClosed, 0xFF00FF}, {kReturnClosed, 0x00FFFF}, {3, 0x000000}};
    for (const auto& c : cases)
        EXPECT_EQ(ValveStateColour(c.state), c.colour) << int(c.state);
}

// Deleting an object removes it from its owner's list, and the remaining objects keep their order.
TEST_F(ObjectTest, FreeingAnObjectTakesItOffItsOwnersList)
{
    DPolyline& line = addPolyline({{0, 0}, {40000, 0}});
    DInLineObject& a = putOnPolyline(*shape, line, -kValve, {0, 0.2f});
    DInLineObject& b = putOnPolyline(*shape, line, -9, {0, 0.5f});
    DInLineObject& c = putOnPolyline(*shape, line, -kValve, {0, 0.8f});
    delete &b;
    EXPECT_EQ(line.inLineObjects(), (std::vector<DEntity*>{&a, &c})) << "the others keep their order";
}

// A saved and reread shape must serialize to the same bytes. The segment index 7 is corrected to 1
// before saving, and a position of 0.05 on the second segment is still drawn at 0.1 of 30000, at y
// 3000.
TEST_F(ObjectTest, StreamRoundTripGivesIdenticalBytesAndTheModelsClasses)
{
    shape->addEntity(makeObject(*shape, 0, {-20000, 5000}, 1.25f));
    DPolyline& line = addPolyline({{0, 0}, {40000, 0}, {40000, 30000}});
    putOnPolyline(*shape, line, -kValve, {1, 0.05f});
    putOnPolyline(*shape, line, -10, {7, 0.5f}); // the segment is corrected before saving
    // Layers are packed and indexes rebuilt first, so both serializations start from the same
    // layout.
    shape->packLayers();
    shape->RebuildIndexes();

    const std::string first = bodyOf(*shape);
    auto copy = read(first);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(bodyOf(*copy), first);

    ASSERT_EQ(copy->layer(kLayerObjects).Count(), 1);
    auto* object = dynamic_cast<DObject*>(copy->layer(kLayerObjects).GetEntity(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Subtype(), 0);
    EXPECT_EQ(object->angle(), 1.25f);
    EXPECT_EQ(object->vertices().front(), (WorldPoint{-20000, 5000}));

    // The polyline is read back from layer 3, and its in-line objects come back in the order they
    // were put on.
    auto* copiedLine = dynamic_cast<DPolyline*>(copy->layer(3).GetEntity(0));
    ASSERT_NE(copiedLine, nullptr);
    const auto objects = copiedLine->inLineObjects();
    ASSERT_EQ(objects.size(), 2u);
    auto* valve = dynamic_cast<DInLineObject*>(objects[0]);
    auto* drain = dynamic_cast<DInLineObject*>(objects[1]);
    ASSERT_TRUE(valve && drain);
    EXPECT_EQ(valve->Subtype(), -kValve);
    EXPECT_EQ(valve->owner(), copiedLine);
    EXPECT_EQ(valve->placement().position, 0.05f);
    EXPECT_EQ(valve->vertices().front(), (WorldPoint{40000, 3000}));
    EXPECT_EQ(drain->placement().segment, 1);
    EXPECT_EQ(drain->Subtype(), -10);
}

// Every proper prefix of a valid body, the empty one included, must end in SilentAbort rather than
// produce a shape.
TEST_F(ObjectTest, CutObjectRecordsEndInTheSilentAbort)
{
    shape->addEntity(makeObject(*shape, 0, {-20000, 5000}, 1.25f));
    DPolyline& line = addPolyline({{0, 0}, {40000, 0}});
    putOnPolyline(*shape, line, -kValve, {0, 0.5f});
    shape->packLayers();
    const std::string body = bodyOf(*shape);
    for (size_t length = 0; length < body.size(); ++length)
        EXPECT_THROW(read(body.substr(0, length)), SilentAbort) << "cut at " << length;
}

} // namespace
} // namespace tevra::model::testing
