// The polyline classes: constants, straightening, hit tolerances at two scales, length and area
// worked by hand, the status-bar text, creation by mouse up to its end (a drawing finished by a
// double click is committed through the tools: editing/tests/PolylineDrawingTest.cpp), and the
// stored record with the objects on a polyline (round trip and damaged records).
#include "editor/model/testsupport/PolylineDrawingFixture.h"
#include "editor/model/testsupport/WindowlessTestHost.h"

#include "editor/model/document/MouseInput.h"
#include "editor/common/SilentAbort.h"
#include "editor/model/polylines/Straighten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace tevra::model::testing {
namespace {

using PolylineTest = PolylineTestOver<WindowlessTestHost>;

// --- constants -------------------------------------------------------------------------------

TEST_F(PolylineTest, ClassConstantsAndKeyPointChains)
{
    auto line = polyline<DPolyline>({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto ring = polyline<DPolygon>({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto filled = polyline<DFilledPolygon>({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    struct Case {
        const DPolyline* entity;
        uint8_t kind;
        int layer;
        int32_t minPoints;
        int32_t segments;
        bool open;
        int closed;
    };
    // Open polylines have one segment fewer than vertices, while closed ones also count the
    // closing side. Only the filled polygon defaults to layer 1; the others use layer 3.
    for (const Case& c : {Case{line.get(), 0, 3, 2, 3, true, 0}, Case{ring.get(), 1, 3, 3, 4, false, 1},
                          Case{filled.get(), 2, 1, 3, 4, false, 1}}) {
        EXPECT_EQ(c.entity->kind(), c.kind);
        EXPECT_EQ(c.entity->params().kind, c.kind) << "the params carry the class's kind";
        EXPECT_EQ(defaultLayerOfKind(c.kind), c.layer);
        EXPECT_EQ(c.entity->MinPointCount(), c.minPoints) << int(c.kind);
        EXPECT_EQ(c.entity->SegmentCount(), c.segments) << int(c.kind);
        EXPECT_EQ(c.entity->isOpenFigure(), c.open) << int(c.kind);
        EXPECT_EQ(c.entity->IsClosed(), c.closed) << int(c.kind);
        EXPECT_TRUE(c.entity->HasEnoughPoints()) << "four vertices are more than the least";
        // A chain is a ring when the first key point's previous is the last one.
        const bool ring = c.entity->keyPoints().front()->previous == c.entity->keyPoints().back().get();
        EXPECT_EQ(ring, !c.open) << "closed figures chain their key points in a ring";
    }
    // HasEnoughPoints needs more than MinPointCount. Three vertices for a polygon and two for a
    // polyline, exactly the least, are not enough.
    EXPECT_FALSE(polyline<DPolygon>({{0, 0}, {10, 0}, {10, 10}})->HasEnoughPoints());
    EXPECT_FALSE(polyline<DPolyline>({{0, 0}, {10, 0}})->HasEnoughPoints());
    // A single vertex has no segment.
    EXPECT_EQ(polyline<DPolyline>({{0, 0}})->SegmentCount(), 0);
}

TEST_F(PolylineTest, CreateStartsWithTwoVerticesAtThePressAndANewIdentifier)
{
    DPolyline line;
    DEntityParams params = makeParams(kKindPolyline, {{700, -300}});
    params.EntityID = 5;
    // create puts the press point down twice and does not keep the identifier 5 given in the
    // params.
    line.create(*shape, params);
    EXPECT_EQ(line.vertices(), (PointArray{{700, -300}, {700, -300}}));
    EXPECT_NE(line.entityId(), 5);
    EXPECT_FALSE(line.testState(kStateSelected));

    auto copy = makePolyline<DPolygon>(*shape, makeParams(kKindPolygon, {{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_EQ(copy->keyPoints().size(), 3u);
    // The top-left corner is the one with the larger y: (0, 4) lies above (4, 0).
    EXPECT_EQ(copy->boundsTopLeft(), (WorldPoint{0, 4}));
    EXPECT_EQ(copy->boundsBottomRight(), (WorldPoint{4, 0}));
}

// --- straightening ---------------------------------------------------------------------------

WorldPoint inDirection(WorldPoint q, double degrees, double distance)
{
    // Each coordinate is rounded on its own. At the distances of 50000 and 100000 used below, the
    // direction then moves by only a tiny angle.
    const double r = degrees * std::numbers::pi / 180.0;
    return {q.x + static_cast<int32_t>(std::lround(distance * std::cos(r))),
            q.y + static_cast<int32_t>(std::lround(distance * std::sin(r)))};
}

TEST_F(PolylineTest, ToleranceWidensForShortSegments)
{
    struct Case {
        int setting;
        long double length;
        long double expected;
    };
    // The rows follow setting * 192 / length: 5 * 192 / 30 = 32, 1 * 192 / 384 = 0.5 and 10 * 192
    // / 96 = 20, while 192 gives the setting back. Lengths of 10 and 5 give the bare setting, but
    // 11 already gives 5 * 192 / 11, about 87.3, so long segments narrow the tolerance as well.
    for (const Case& c : {Case{5, 192, 5}, Case{5, 30, 32}, Case{5, 10, 5}, Case{5, 5, 5}, Case{5, 11, 5 * 192.0L / 11},
                          Case{1, 384, 0.5}, Case{10, 96, 20}})
        EXPECT_NEAR(static_cast<double>(StraightenTolerance(c.setting, c.length, 96)), static_cast<double>(c.expected),
                    1e-12)
            << c.setting << " " << static_cast<double>(c.length);
}

TEST_F(PolylineTest, StraightenToAxisAtAndAroundTheTolerance)
{
    const WorldPoint q{1000, -2000};
    struct Case {
        double degrees;
        long double tolerance;
        long double expectedAngle; // -1: left as it is
    };
    // A direction snaps to the nearest of 0, 90, 180, 270 or 360 degrees when within the
    // tolerance. So -3 goes to 360, not 0, and with a tolerance of 45 the direction 44 goes to 0
    // while 46 goes to 90.
    const Case cases[] = {
        {3, 5, 0},     {4.9, 5, 0},   {5.1, 5, -1}, {6, 5, -1},  {-3, 5, 360}, {87, 5, 90}, {93, 5, 90},  {84, 5, -1},
        {183, 5, 180}, {268, 5, 270}, {45, 44, -1}, {31, 32, 0}, {33, 32, -1}, {44, 45, 0}, {46, 45, 90}, {0, 1, 0},
    };
    for (const Case& c : cases) {
        const WorldPoint m = inDirection(q, c.degrees, 100000);
        const WorldPoint r = StraightenToAxis(q, m, c.tolerance);
        EXPECT_EQ(StraightenAngle, c.expectedAngle) << c.degrees << " within " << static_cast<double>(c.tolerance);
        if (c.expectedAngle < 0) {
            EXPECT_EQ(r, m) << c.degrees;
            continue;
        }
        // On the axis, at the distance of the mouse point.
        const double d = std::hypot(m.x - q.x, m.y - q.y);
        const WorldPoint expected = inDirection(q, static_cast<double>(c.expectedAngle), d);
        EXPECT_EQ(r, expected) << c.degrees;
        // The result lies on a horizontal or vertical line through q.
        EXPECT_TRUE(r.x == q.x || r.y == q.y) << c.degrees;
    }
    // A zero-length segment has direction 0 and stays where it is.
    EXPECT_EQ(StraightenToAxis(q, q, 5), q);
    EXPECT_EQ(StraightenAngle, 0);
}

TEST_F(PolylineTest, StraightenToSegmentContinuesOrTurnsByRightAngles)
{
    struct Case {
        WorldPoint p;
        WorldPoint q;
        double degrees; // of q->m
        long double expectedAngle;
    };
    // A segment from the origin at 30 degrees, so the expected angles are 30, 120 and 210 rather
    // than axis angles.
    const WorldPoint q30 = inDirection({0, 0}, 30, 100000);
    const Case cases[] = {
        {{0, 0}, {100000, 0}, 92, 90},   // a left turn
        {{0, 0}, {100000, 0}, 2, 0},     // straight on
        {{0, 0}, {100000, 0}, -88, 270}, // a right turn
        {{0, 0}, {100000, 0}, 80, -1},   // neither
        {{0, 0}, q30, 31, 30},           // continues a slanted segment
        {{0, 0}, q30, 122, 120},         // turns from it at right angles
        {{0, 0}, q30, 212, 210},         // turns back on it
        {{0, 0}, q30, 75, -1},
    };
    for (const Case& c : cases) {
        const WorldPoint m = inDirection(c.q, c.degrees, 50000);
        // The turn is measured from the direction p->q. A direction of 92 against a segment along
        // 0 snaps to 90, while 80 is 10 off the right angle, beyond the tolerance of 5.
        const WorldPoint r = StraightenToSegment(c.p, c.q, m, 5);
        EXPECT_EQ(StraightenAngle, c.expectedAngle) << c.degrees;
        if (c.expectedAngle < 0)
            EXPECT_EQ(r, m);
        else
            EXPECT_EQ(r, inDirection(c.q, static_cast<double>(c.expectedAngle), std::hypot(m.x - c.q.x, m.y - c.q.y)))
                << c.degrees;
    }
}

// --- hit tests ---------------------------------------------------------------------------------

TEST_F(PolylineTest, SegmentHitsAtOneToTwoThousand)
{
    setScale(0.0005); // 0.002 pixels per world unit: 3 pixels are 1500 units, 5 pixels 2500
    auto line = polyline({{0, 0}, {100000, 10000}, {110000, 110000}});
    struct Case {
        const char* name;
        WorldPoint point;
        bool hit;
        int32_t segment; // -1: the remembered segment stays
        double ratio;
    };
    // The point (107000, 60000) is (7000, 50000) from segment 1's start (100000, 10000), so its
    // ratio is that distance over the segment's length.
    const double steep = std::hypot(7000.0, 50000.0) / std::hypot(10000.0, 100000.0);
    // A segment hit's ratio is the distance from the segment's start to the point divided by the
    // segment's length. Hits within 3 pixels of a vertex count as vertex hits and record no
    // segment.
    const Case cases[] = {
        {"on the vertex", {0, 0}, true, -1, 0},
        {"3 pixels from the vertex each way", {1500, -1500}, true, -1, 0},
        {"4 pixels along the line from the vertex",
         {2000, 200},
         true,
         0,
         std::hypot(2000.0, 200.0) / std::hypot(100000.0, 10000.0)},
        {"4 pixels above a shallow segment",
         {50000, 7000},
         true,
         0,
         std::hypot(50000.0, 7000.0) / std::hypot(100000.0, 10000.0)},
        {"4.9 pixels above a shallow segment",
         {50000, 7450},
         true,
         0,
         std::hypot(50000.0, 7450.0) / std::hypot(100000.0, 10000.0)},
        {"6 pixels above a shallow segment", {50000, 8000}, false, -1, 0},
        {"6 pixels below a shallow segment", {50000, 2000}, false, -1, 0},
        {"beside a steep segment, tested horizontally", {107000, 60000}, true, 1, steep},
        {"6 pixels beside a steep segment", {102000, 60000}, false, -1, 0},
        {"3 pixels from the last vertex", {111500, 111500}, true, -1, 0},
        {"beyond the end of the line", {112000, 112000}, false, -1, 0},
    };
    for (const Case& c : cases) {
        // The sentinels 77 and -1 are set before each case, so they show which calls wrote the
        // static hit state.
        DPolyline::HitSegmentIndex = 77;
        DPolyline::HitSegmentRatio = -1;
        EXPECT_EQ(line->HitOutline(*shape, c.point), c.hit) << c.name;
        // On an open polyline, hitTest gives the same answer as HitOutline.
        EXPECT_EQ(line->hitTest(*shape, c.point), c.hit) << c.name;
        EXPECT_EQ(DPolyline::HitSegmentIndex, c.segment < 0 ? 77 : c.segment) << c.name;
        if (c.segment >= 0) {
            // The second call above remembered the same again.
            EXPECT_NEAR(DPolyline::HitSegmentRatio, c.ratio, 1e-12) << c.name;
        } else {
            EXPECT_EQ(DPolyline::HitSegmentRatio, -1) << c.name << ": a vertex hit or a miss leaves the ratio";
        }
    }
}

TEST_F(PolylineTest, SegmentHitsAtOneToOne)
{
    setScale(1.0); // 4 pixels per world unit: 3 pixels round to 1 unit, 5 pixels allow 1.25 units
    auto line = polyline({{0, 0}, {100, 0}});
    struct Case {
        WorldPoint point;
        bool hit;
    };
    for (const Case& c :
         {Case{{1, 1}, true}, Case{{2, 2}, false}, Case{{50, 1}, true}, Case{{50, -1}, true}, Case{{50, 2}, false},
          Case{{-1, 0}, true}, Case{{-2, 0}, false}, Case{{100, 0}, true}, Case{{101, 1}, true}, Case{{102, 0}, false}})
        EXPECT_EQ(line->HitOutline(*shape, c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST_F(PolylineTest, PolygonClosingSegmentRemembersSegmentZero)
{
    setScale(0.0005);
    const PointArray square{{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};
    auto open = polyline<DPolyline>(square);
    auto ring = polyline<DPolygon>(square);
    // This point is on the closing side from (0, 100000) back to (0, 0), 1000 units inside it.
    const WorldPoint onClosingSide{1000, 40000};
    // The open polyline has no closing side, so the same point misses.
    EXPECT_FALSE(open->HitOutline(*shape, onClosingSide));
    DPolyline::HitSegmentIndex = 9;
    ASSERT_TRUE(ring->HitOutline(*shape, onClosingSide));
    // The closing side is reported as segment 0, with its ratio measured from (0, 0): hypot(1000,
    // 40000) / 100000.
    EXPECT_EQ(DPolyline::HitSegmentIndex, 0);
    EXPECT_NEAR(DPolyline::HitSegmentRatio, std::hypot(1000.0, 40000.0) / 100000.0, 1e-12);
    // The middle of the polygon is no hit for an outlined polygon, but is for a filled one.
    EXPECT_FALSE(ring->hitTest(*shape, {50000, 50000}));
    EXPECT_TRUE(polyline<DFilledPolygon>(square)->hitTest(*shape, {50000, 50000}));
    EXPECT_FALSE(polyline<DFilledPolygon>(square)->hitTest(*shape, {150000, 50000}));
}

TEST_F(PolylineTest, PolygonSideAlongOneEntityCannotBeHitButItsVerticesCan)
{
    setScale(0.0005);
    auto ring = polyline<DPolygon>({{0, 0}, {100000, 0}, {100000, 100000}});
    auto wall = polyline<DPolyline>({{0, 0}, {100000, 0}});
    auto other = polyline<DPolyline>({{100000, 0}, {100000, 100000}});
    DEntity::ConnectKeyPoints(*ring->keyPoints()[0], *wall->keyPoints()[0]);
    DEntity::ConnectKeyPoints(*ring->keyPoints()[1], *wall->keyPoints()[1]);
    // Both ends of side 0-1 are connected to the two ends of wall.
    EXPECT_FALSE(ring->HitSegment(*shape, 0, {50000, 1000}, 1)) << "side 0-1 lies along the wall";
    EXPECT_TRUE(ring->HitSegment(*shape, 0, {500, 500}, 1)) << "its vertex is still hit";
    // Attached to two different entities the side is hittable.
    DEntity::ConnectKeyPoints(*ring->keyPoints()[2], *other->keyPoints()[1]);
    // Side 1-2 has one end on wall and the other on other.
    EXPECT_TRUE(ring->HitSegment(*shape, 1, {99000, 50000}, 2));
    // An open polyline has no such rule.
    auto line = polyline<DPolyline>({{0, 0}, {100000, 0}});
    DEntity::ConnectKeyPoints(*line->keyPoints()[0], *wall->keyPoints()[0]);
    DEntity::ConnectKeyPoints(*line->keyPoints()[1], *wall->keyPoints()[1]);
    EXPECT_TRUE(line->HitSegment(*shape, 0, {50000, 1000}, 1));
}

TEST_F(PolylineTest, ContainsPointOfConvexAndConcavePolygons)
{
    // A square with a notch cut from its top edge down to (2000, 1000).
    auto notched = polyline<DPolygon>({{0, 0}, {4000, 0}, {4000, 4000}, {2000, 1000}, {0, 4000}});
    // Points on a crossing count as inside: (1999, 1002) lies on the notch edge and (1000, 0) on
    // the bottom edge. One unit past either, at (1999, 1003) or (1000, -1), is outside.
    struct Case {
        WorldPoint point;
        bool inside;
    };
    // Crossings at x = 1999 by hand: the bottom edge at 0, the notch edge D-E at
    // 1000 + Round(-1 * 3000 / -2000) = 1002.
    for (const Case& c :
         {Case{{1999, 500}, true}, Case{{1999, 1002}, true}, Case{{1999, 1003}, false}, Case{{1999, 2000}, false},
          Case{{1000, 2000}, true}, Case{{3000, 2000}, true}, Case{{3000, 3500}, false}, Case{{1000, 3800}, false},
          Case{{5000, 100}, false}, Case{{1000, -1}, false}, Case{{1000, 0}, true}})
        EXPECT_EQ(notched->ContainsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

// --- length and area -------------------------------------------------------------------------

TEST_F(PolylineTest, LengthOfPolylineAndPolygon)
{
    const PointArray points{{0, 0}, {3000, 4000}, {3000, 5000}};
    auto line = polyline<DPolyline>(points);
    auto ring = polyline<DPolygon>(points);
    // The total is 5000 for (0, 0)->(3000, 4000) plus 1000 up to (3000, 5000). Length(true) gives
    // the last segment alone.
    EXPECT_EQ(line->Length(), 6000);
    EXPECT_EQ(line->Length(true), 1000);
    // The length runs along the vertices only: a polygon's closing segment is not counted, while
    // its area (below) closes the ring.
    EXPECT_EQ(ring->Length(), 6000);
    EXPECT_EQ(ring->Length(true), 1000);
    // Each segment is rounded on its own: three segments of sqrt 2 give 3, not 4.
    EXPECT_EQ(polyline({{0, 0}, {1, 1}, {2, 2}, {3, 3}})->Length(), 3);
    EXPECT_EQ(polyline({{0, 0}, {1, 1}, {2, 2}, {3, 3}})->Length(true), 1);
    EXPECT_EQ(polyline({{5, 5}})->Length(), 0);
    EXPECT_EQ(polyline({{5, 5}})->Length(true), 0);
    // Another point list measured from the own last segment's start.
    EXPECT_EQ(line->Length(PointArray{{0, 0}, {0, 7}, {0, 10}, {0, 30}}, true), 23);
}

TEST_F(PolylineTest, AreaByShoelaceWorkedByHand)
{
    struct Case {
        const char* name;
        PointArray points;
        double area;
    };
    // Shoelace sums, worked by hand: 1/2 |sum of x_i * y_(i+1) - x_(i+1) * y_i|.
    const Case cases[] = {
        {"square counter-clockwise", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, 1000000},
        {"square clockwise", {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}}, 1000000},
        {"square starting at its right side", {{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}}, 1000000},
        // 1/2 |0 + 0 + (4000*3000 - 0)| = 6 000 000
        {"right triangle", {{0, 0}, {4000, 0}, {0, 3000}}, 6000000},
        // the polyline of the status-bar example, closed: 1/2 |3000*5000 - 3000*4000| = 1 500 000
        {"open triangle", {{0, 0}, {3000, 4000}, {3000, 5000}}, 1500000},
        // 0 + 16e6 + (4e6 - 8e6) + 8e6 + 0 = 20e6, half of it
        {"notched square", {{0, 0}, {4000, 0}, {4000, 4000}, {2000, 1000}, {0, 4000}}, 10000000},
        {"notched square clockwise", {{0, 4000}, {2000, 1000}, {4000, 4000}, {4000, 0}, {0, 0}}, 10000000},
        // an arrow whose tip is the rightmost vertex: 0 + 12e6 - 4e6 + 0 = 8e6, half of it
        {"arrow", {{0, 0}, {3000, 2000}, {0, 4000}, {1000, 2000}}, 4000000},
        {"two vertices", {{0, 0}, {1000, 1000}}, 0},
        {"collinear", {{0, 0}, {1000, 0}, {2000, 0}}, 0},
    };
    // The area is the same whichever way round the vertices run and whichever vertex starts, and
    // an open polyline is closed for the area.
    for (const Case& c : cases) {
        EXPECT_NEAR(polyline<DPolyline>(c.points)->Area(), c.area, 1e-6 * std::max(1.0, c.area)) << c.name;
        if (c.points.size() >= 3) {
            EXPECT_NEAR(polyline<DPolygon>(c.points)->Area(), c.area, 1e-6 * std::max(1.0, c.area)) << c.name;
        }
    }
}

// 6000 units show as 6 and 1 500 000 square units as 1.5, so 1000 units make one unit shown. In
// the last row, 2 000 000 + 1250 gives 2001.25, and the closed triangle of 2 000 000 * 1250 / 2
// square units shows as 1250.
TEST_F(PolylineTest, StatusTextShowsMetresAndSquareMetres)
{
    auto line = polyline({{0, 0}, {3000, 4000}, {3000, 5000}});
    line->ShowLengthAndArea(*shape);
    EXPECT_EQ(host.statusPanel, 0);
    // The bracketed number is the last segment alone, 1000 units.
    EXPECT_EQ(host.status, ansi("Длина: 6 [1] (м) ;   Площадь: 1.5 кв. м"));
    host.separator = ',';
    line->ShowLengthAndArea(*shape);
    EXPECT_EQ(host.status, ansi("Длина: 6 [1] (м) ;   Площадь: 1,5 кв. м"));
    // Fewer than two points: both numbers are 0 and still shown.
    polyline({{7, 7}})->ShowLengthAndArea(*shape);
    // A single vertex gives no segment and no area, yet the text is still written.
    EXPECT_EQ(host.status, ansi("Длина: 0 [0] (м) ;   Площадь: 0 кв. м"));
    // Lengths below a metre and areas in the millions.
    EXPECT_EQ(polyline({{0, 0}, {2000000, 0}, {2000000, 1250}})->LengthAndAreaText('.'),
              ansi("Длина: 2001.25 [1.25] (м) ;   Площадь: 1250 кв. м"));
}

// --- frame and bounds ---------------------------------------------------------------------------

TEST_F(PolylineTest, ScreenBoundsFrameAndDrawableBit)
{
    setScale(1.0);
    auto line = polyline({{0, 0}, {10, 5}});
    line->calcScreenBounds(*shape);
    // The world point with the larger y, (0, 5), becomes the top-left on screen.
    const PixelPoint a = shape->WorldToScreen({0, 5});
    const PixelPoint b = shape->WorldToScreen({10, 0});
    EXPECT_EQ(line->screenRect(), (PixelRect{a.x, a.y, b.x, b.y}));
    EXPECT_TRUE(line->testState(kStateDrawable));
    // The frame widens the screen rect by 9 pixels on each side.
    EXPECT_EQ(line->FrameRect(*shape), (PixelRect{a.x - 9, a.y - 9, b.x + 9, b.y + 9}));
    EXPECT_EQ(line->RedrawRect(*shape), line->FrameRect(*shape)) << "nothing on it, no caption";

    setScale(0.0005); // 1 pixel covers 500 units: a 300-unit line is one pixel
    auto dot = polyline({{0, 0}, {300, 0}});
    dot->calcScreenBounds(*shape);
    // At 500 units per pixel, 300 units fill less than one pixel, and the line is not marked
    // drawable.
    EXPECT_FALSE(dot->testState(kStateDrawable));
}

TEST_F(PolylineTest, RedrawRectTakesTheObjectsOnItInViewPixelsWhenScrolled)
{
    setScale(1.0);
    auto line = polyline({{0, 0}, {100, 0}});
    auto valve = makeEntity<TestInLineObject>(*shape, makeParams(kKindInLineObject, {{0, 0}}));
    valve->segment = 0;
    valve->position = 1.0f; // at the end: its square reaches 5 pixels beyond the line
    valve->attachToOwner(*shape, *line);
    line->AppendInLineObject(std::move(valve));
    // Scrolling moves the view origin, and the grid step is refreshed before the rectangles are
    // taken.
    shape->view().setOriginOffset({37, -11});
    shape->UpdateGridStep();
    const PixelRect frame = line->FrameRect(*shape);
    const PixelRect redraw = line->RedrawRect(*shape);
    const PixelPoint end = shape->WorldToScreen({100, 0});
    EXPECT_EQ(frame.right, end.x + 9);
    EXPECT_EQ(redraw, frame) << "the object's square (5 pixels) lies inside the frame (9 pixels)";
}

// --- creation by mouse -----------------------------------------------------------------------

TEST_F(PolylineTest, StraighteningWhileDrawingWithTheGridHidden)
{
    setScale(0.0005); // grid hidden: every pixel is a node of 500 units
    // The first vertex is placed at pixel (400, 300), and the last vertex follows the mouse.
    DPolyline& line = startDrawing({400, 300});
    const WorldPoint a = line.vertices().front();
    // 192 pixels (2 inches at 96 pixels per inch) right and 10 up: 2.98 degrees off the axis.
    line.createMouseMove(*shape, 0, 592, 290);
    EXPECT_EQ(StraightenAngle, 0);
    EXPECT_EQ(line.vertices().back().y, a.y);
    // The straightened point keeps the mouse point's distance: 192 and 10 pixels are 96000 and
    // 5000 units, laid along the axis.
    EXPECT_EQ(line.vertices().back().x, a.x + static_cast<int32_t>(std::lround(std::hypot(96000.0, 5000.0))));
    // 20 up: 5.95 degrees, beyond the tolerance: the mouse point itself.
    line.createMouseMove(*shape, 0, 592, 280);
    EXPECT_EQ(StraightenAngle, -1);
    EXPECT_EQ(line.vertices().back(), shape->ScreenToWorld({592, 280}));

    // A second segment turning 92 degrees from the first is straightened to a right angle.
    line.createMouseMove(*shape, 0, 592, 300);
    // Back on the axis, the press fixes the corner at (592, 300).
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 592, 300);
    const WorldPoint corner = line.vertices()[1];
    line.createMouseMove(*shape, 0, 585, 108); // 192 up, 7 left
    // The first segment runs along 0 degrees, so 192 up and 7 left is about 92 degrees and snaps
    // to 90. That puts the vertex straight above the corner.
    EXPECT_EQ(StraightenAngle, 90);
    EXPECT_EQ(line.vertices().back().x, corner.x);
}

TEST_F(PolylineTest, RightPressRemovesTheLastFixedVertexOrCancels)
{
    setScale(0.0005, 5000);
    DPolyline& line = startDrawing({402, 294});
    line.createMouseMove(*shape, 0, 452, 294);
    line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, 294);
    line.createMouseMove(*shape, 0, 452, 244);
    ASSERT_EQ(line.vertices().size(), 3u);
    const WorldPoint floating = line.vertices().back();
    const size_t linesBefore = host.canvas.lines.size();

    // With three vertices, a right press drops the last fixed one and keeps the first and the
    // floating one.
    line.createMouseDown(*shape, kButtonRight, kShiftRightButton, 452, 244);
    EXPECT_EQ(line.vertices(), (PointArray{{-55000, 45000}, floating})) << "the middle vertex goes";
    EXPECT_EQ(DPolyline::HitIndex, 1);
    EXPECT_EQ(host.canvas.lines.size(), linesBefore + 2 + 1) << "outline erased (2 segments), drawn again (1)";
    EXPECT_EQ(shape->creation().entity(), &line);

    // Only two vertices remain now, so a second right press ends the creation, and nothing is left
    // on the default layer 3.
    line.createMouseDown(*shape, kButtonRight, kShiftRightButton, 452, 244);
    EXPECT_EQ(shape->creation().entity(), nullptr) << "with two vertices the creation is cancelled";
    EXPECT_EQ(shape->layer(3).Count(), 0);
}

TEST_F(PolylineTest, RightDoubleClickCancelsWithMoreVertices)
{
    setScale(0.0005, 5000);
    DPolyline& line = startDrawing({402, 294});
    for (int y : {244, 194, 144}) {
        line.createMouseMove(*shape, 0, 452, y);
        line.createMouseDown(*shape, kButtonLeft, kShiftLeftButton, 452, y);
    }
    // With the double-click flag, a right press cancels even with four vertices.
    line.createMouseDown(*shape, kButtonRight, kShiftRightButton | kShiftDoubleClick, 452, 144);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(shape->layer(3).Count(), 0);
}

// --- the stored record ------------------------------------------------------------------------

class PolylineStreamTest : public ::testing::Test {
protected:
    void SetUp() override { sample = buildPolylineScheme(host); }
    void TearDown() override { registerTestEntities(); }
    std::unique_ptr<DShape> read(const std::string& body)
    {
        tevra::ByteReader in(body);
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }
    WindowlessTestHost host{800, 600};
    PolylineScheme sample;
};

TEST_F(PolylineStreamTest, RoundTripGivesIdenticalBytesAndObjectsPlacedInOrder)
{
    const std::string first = bodyOf(*sample.shape);
    // The shape is written, read back and written again, and the bytes must match exactly.
    auto copy = read(first);
    EXPECT_EQ(bodyOf(*copy), first);

    auto* line = dynamic_cast<DPolyline*>(copy->layer(3).GetEntity(0));
    ASSERT_NE(line, nullptr) << "kind 0 reads as the model's polyline";
    EXPECT_NE(dynamic_cast<DPolygon*>(copy->layer(3).GetEntity(1)), nullptr);
    EXPECT_NE(dynamic_cast<DFilledPolygon*>(copy->layer(1).GetEntity(0)), nullptr);
    const auto objects = line->inLineObjects();
    ASSERT_EQ(objects.size(), 3u);
    // The segments 0, 1, 0 show that the objects keep their stored order and are not sorted by
    // segment.
    const int16_t segments[] = {0, 1, 0};
    const WorldPoint places[] = {{10000, 0}, {40000, 15000}, {30000, 0}};
    for (size_t i = 0; i < 3; ++i) {
        auto* object = dynamic_cast<TestInLineObject*>(objects[i]);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->owner, line) << "back reference to its polyline";
        EXPECT_EQ(object->segment, segments[i]);
        EXPECT_EQ(object->vertices().front(), places[i]) << "placed on the polyline";
        EXPECT_EQ(object->entityId(), sample.line->inLineObjects()[i]->entityId());
    }
    EXPECT_EQ(copy->layer(kLayerInLineObjects).Count(), 0) << "only the pipes' objects are listed on layer 5";
}

TEST_F(PolylineStreamTest, DamagedObjectRecordsEndInTheSilentAbort)
{
    const std::string body = bodyOf(*sample.shape);
    // Every proper prefix, down to the empty one, must end in SilentAbort.
    for (size_t length = 0; length < body.size(); ++length)
        EXPECT_THROW(read(body.substr(0, length)), SilentAbort) << "cut at " << length;

    // The polyline's record: 3 vertices (L = 54), caption flag, link count, then the count of
    // objects on it.
    const std::string framing("\x36\0\0\0\x1a\0\0\0", 8);
    size_t polylineRecord = body.find(framing);
    // The same framing can open other records, so the kind byte 9 bytes past it picks out the
    // polyline's record.
    while (polylineRecord != std::string::npos && body[polylineRecord + 8 + 9] != kKindPolyline)
        polylineRecord = body.find(framing, polylineRecord + 1);
    ASSERT_NE(polylineRecord, std::string::npos);
    const size_t objectCount = polylineRecord + 8 + 54 + 1 + 4;
    int32_t stored = 0;
    std::memcpy(&stored, body.data() + objectCount, 4);
    ASSERT_EQ(stored, 3);
    // Past the 4-byte count, the first object's kind sits at the same offsets, 8 then 9, as the
    // polyline's own kind.
    const size_t firstObjectKind = objectCount + 4 + 8 + 9;
    ASSERT_EQ(body[firstObjectKind], 4);

    struct Damage {
        const char* name;
        size_t at;
        std::string bytes;
    };
    // Each damage is applied alone to a copy of the good record. Counts out of range or beyond the
    // stored objects, and object kinds not accepted on a polyline, must all end in SilentAbort.
    const Damage damages[] = {
        {"huge object count", objectCount, std::string("\xff\xff\xff\x7f", 4)},
        {"negative object count", objectCount, std::string("\xfe\xff\xff\xff", 4)},
        {"one object more than stored", objectCount, std::string("\x04\0\0\0", 4)},
        {"an object of kind 0 on the polyline", firstObjectKind, std::string("\0", 1)},
        {"an object of kind 11 on the polyline", firstObjectKind, std::string("\x0b", 1)},
    };
    for (const Damage& d : damages) {
        std::string damaged = body;
        damaged.replace(d.at, d.bytes.size(), d.bytes);
        EXPECT_THROW(read(damaged), SilentAbort) << d.name;
    }
}

TEST_F(PolylineStreamTest, ReindexKeepsTheObjectsOnItInPlace)
{
    DShape& shape = *sample.shape;
    DPolyline& line = *sample.line;
    *line.keyPoints()[2]->position = {40000, 50000};
    *line.keyPoints()[1]->position = {40000, 10000};
    // StoreAndPlace places the objects again after the vertices moved. Object 1, on segment 1,
    // lands at (40000, 30000), between the moved vertices (40000, 10000) and (40000, 50000).
    line.StoreAndPlace(shape);
    EXPECT_EQ(line.inLineObjects()[1]->vertices().front(), (WorldPoint{40000, 30000}));
    EXPECT_EQ(line.inLineObjects()[0]->vertices().front(), (WorldPoint{10000, 2500}));
    // The bounds stored by reindex must equal calcIndexBounds; a missing bound record compares as
    // an empty rectangle.
    line.reindex(shape);
    const PixelRect bound = line.boundRecord() ? PixelRect{line.boundRecord()->left, line.boundRecord()->top,
                                                           line.boundRecord()->right, line.boundRecord()->bottom}
                                               : PixelRect{};
    EXPECT_EQ(bound, line.calcIndexBounds(shape));
    // getIndexBounds widens the stored record by the same 9 pixels as the frame.
    EXPECT_EQ(line.getIndexBounds(), (PixelRect{bound.left - 9, bound.top - 9, bound.right + 9, bound.bottom + 9}));
}

} // namespace
} // namespace tevra::model::testing
