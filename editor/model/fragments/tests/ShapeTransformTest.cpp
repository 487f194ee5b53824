// The point rules of shape transforms: the frame resize distances for every handle (worked out by
// hand), halves rounded to even, a zero-width frame, turns checked against plain geometry, and a
// turn undone by the mirrored point.
#include "editor/model/testsupport/CountedPolylines.h"

#include "editor/model/fragments/ShapeTransforms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevra::model::testing {
namespace {

TEST(ShapeTransforms, ResizeMovesAVertexByItsDistanceFromTheEdgesThatStay)
{
    // Old frame 2000 wide and 1000 high, made 200 wider and 100 higher; the vertex (500, 250) is
    // 500 from the left edge, 1500 from the right, 250 above the bottom and 750 below the top.
    struct Case {
        const char* handle;
        int32_t kind;
        uint8_t flags;
        WorldPoint expected;
    };
    const Case cases[] = {
        {"corner top right", 0, 4 | 2, {550, 275}},
        {"corner top left", 0, 4 | 1, {350, 275}},
        {"corner bottom left", 0, 8 | 1, {650, 325}},
        {"corner bottom right", 0, 8 | 2, {450, 325}},
        {"side left", 1, 1, {650, 325}},
        {"side right", 1, 2, {550, 175}},
        {"side top", 2, 4, {550, 275}},
        {"side bottom", 2, 8, {450, 325}},
        {"no edge", 0, 0, {500, 250}},
    };
    for (const Case& c : cases) {
        FrameResize resize{{0, 1000}, {2000, 0}, 200, 100, c.kind, c.flags};
        EXPECT_EQ(ResizeVertex({500, 250}, resize), c.expected) << c.handle;
    }
}

TEST(ShapeTransforms, ResizeRoundsHalvesToEvenAndLeavesAZeroWidthAlone)
{
    const FrameResize resize{{0, 1000}, {2000, 0}, 10, 0, 0, 4 | 2};
    EXPECT_EQ(ResizeVertex({500, 0}, resize).x, 502) << "2.5 goes to 2";
    EXPECT_EQ(ResizeVertex({1500, 0}, resize).x, 1508) << "7.5 goes to 8";
    const FrameResize flat{{300, 1000}, {300, 0}, 50, 100, 0, 4 | 2};
    EXPECT_EQ(ResizeVertex({300, 500}, flat), (WorldPoint{300, 550}));
    EXPECT_EQ(ResizeTextHeight(16, 1500, resize), 24);
    EXPECT_EQ(ResizeTextHeight(16, 1500, FrameResize{{0, 5}, {10, 5}}), 16) << "no height: unchanged";
}

TEST(ShapeTransforms, TurnBringsTheStartDirectionOntoThePointAndTheMirrorTurnsBack)
{
    CountedScheme s;
    const WorldPoint centre{10000, -20000};
    struct Case {
        WorldPoint point;
        WorldPoint expectedForUnitX; // where (centre.x + 1000, centre.y) goes
    };
    const Case cases[] = {
        {{10003, -10000}, {10000, -19000}},  // straight above within the tolerance: a quarter turn
        {{310000, 380000}, {10600, -19200}}, // a 3-4-5 direction
        {{-290000, -20000}, {9000, -20000}}, // half a turn
    };
    for (const Case& c : cases) {
        const double theta = RotationAngle(*s.shape, c.point, centre);
        EXPECT_EQ(RotateVertex({centre.x + 1000, centre.y}, centre, theta), c.expectedForUnitX)
            << c.point.x << "," << c.point.y;
        const WorldPoint mirrored{c.point.x, 2 * centre.y - c.point.y};
        const double back = RotationAngle(*s.shape, mirrored, centre);
        const WorldPoint vertex{centre.x + 3210, centre.y - 1234};
        const WorldPoint there = RotateVertex(vertex, centre, theta);
        const WorldPoint again = RotateVertex(there, centre, back);
        EXPECT_LE(std::abs(again.x - vertex.x), 1);
        EXPECT_LE(std::abs(again.y - vertex.y), 1);
    }
}

TEST(ShapeTransforms, FullShapeOffsetMovesVerticesAndLeavesKeyPoints)
{
    CountedScheme s;
    DEntity& line = s.shape->addEntity(countedLine(*s.shape, 100, 200));
    OffsetFullShape(*s.shape, 30, -40);
    EXPECT_EQ(line.vertices(), (PointArray{{130, 160}, {1130, 160}}));
    EXPECT_EQ(*line.keyPoints()[0]->position, (WorldPoint{100, 200}));
    RotateFullShape(*s.shape, std::numbers::pi, {130, 160});
    EXPECT_EQ(line.vertices(), (PointArray{{130, 160}, {-870, 160}}));
    EXPECT_EQ(*line.keyPoints()[1]->position, (WorldPoint{-870, 160}));
}

} // namespace
} // namespace tevra::model::testing
