// Editing polylines: the straightening of a dragged vertex by the six cases of its neighbours,
// the meeting point of two constraint lines, the frame resize and the rotation of the drag
// copies, vertex insertion and deletion with the objects on later segments, and the frame
// handles of the hover test.
#include "editor/model/testsupport/NetworkScheme.h"

#include "editor/model/objects/InLineObjects.h"
#include "editor/model/core/CanvasState.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/polylines/VertexStraightening.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

TEST(VertexStraightening, TheSixCasesOfNeighbours)
{
    // The angle function gives 5 for any two points, so each case's result depends only on which
    // neighbours are set and where the mouse is; the neighbours are listed in the order P, N, PP,
    // NN, as the case names read them.
    const auto fiveDegrees = [](WorldPoint, WorldPoint) -> long double { return 5; };
    // PP-P runs vertically and N-NN horizontally, so where both directions snap, the vertex lands
    // on x 0 from the line through P and y 1000 from the line through N: (0, 1000).
    const WorldPoint PP{0, -1000}, P{0, 0}, N{1000, 1000}, NN{2000, 1000};
    const struct {
        const char* name;
        VertexNeighbours around;
        WorldPoint mouse;
        WorldPoint expected;
    } cases[] = {
        {"P only, no PP: to the axis through P (distance kept)", {P, {}, {}, {}}, {1000, 30}, {1000, 0}},
        {"P only with PP: at right angles to PP-P",
         {WorldPoint{1000, 0}, {}, WorldPoint{0, 0}, {}},
         {1030, 1000},
         {1000, 1000}},
        {"N only, no NN: to the axis through N", {{}, P, {}, {}}, {30, 1000}, {0, 1000}},
        {"P and N alone: axis through P, then the axis through N fixes y", {P, N, {}, {}}, {20, 990}, {0, 1000}},
        {"P, N, PP: meets the axis through N", {P, N, PP, {}}, {10, 990}, {0, 1000}},
        {"P, N, NN: meets the axis through P", {P, N, {}, NN}, {10, 990}, {0, 1000}},
        {"all four, both snap: the meeting point", {P, N, PP, NN}, {10, 990}, {0, 1000}},
        {"all four, only PP-P snaps: N's side drawn parallel to it",
         {P, N, PP, WorldPoint{2000, 2000}},
         {10, 990},
         {0, 1000}},
        {"nothing near any direction: the mouse point", {P, {}, {}, {}}, {1000, 700}, {1000, 700}},
    };
    // In the second case PP is (0, 0) and P is (1000, 0), a horizontal side, so the right angle is
    // the vertical through P and the mouse at (1030, 1000) becomes (1000, 1000).
    for (const auto& c : cases)
        EXPECT_EQ(StraightenVertexBetween(c.around, c.mouse, fiveDegrees), c.expected) << c.name;
}

// Each case meets the line through p and a with the line through n and b; when the two are
// parallel the result is a. For example, in the second vertical case y = x meets x = 30 at (30,
// 30).
TEST(VertexStraightening, ConstraintLinesMeetAndParallelOnesKeepTheFirstPoint)
{
    const struct {
        const char* name;
        WorldPoint p, a, n, b, expected;
    } cases[] = {
        {"crossing diagonals", {0, 0}, {100, 100}, {0, 100}, {100, 0}, {50, 50}},
        {"first vertical", {10, 0}, {10, 100}, {0, 50}, {100, 50}, {10, 50}},
        {"second vertical", {0, 0}, {100, 100}, {30, 0}, {30, 10}, {30, 30}},
        {"both horizontal: no meeting point", {0, 0}, {100, 0}, {0, 50}, {100, 50}, {100, 0}},
        {"both vertical: no meeting point", {0, 0}, {0, 100}, {50, 0}, {50, 100}, {0, 100}},
        {"parallel diagonals", {0, 0}, {10, 10}, {0, 5}, {10, 15}, {10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntersectConstraintLines(c.p, c.a, c.n, c.b), c.expected) << c.name;
}

// Each test gets its own network document over host; TearDown frees that document before it calls
// registerTestEntities again.
class PolylineEditing : public ::testing::Test {
protected:
    void SetUp() override { shape = makeNetworkShape(host); }
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    // Builds the entity from kind and points, hands it to the document and rebuilds the document's
    // indexes and visible set; the returned reference is valid only while shape lives.
    template <class T = DPolyline>
    T& add(uint8_t kind, PointArray points)
    {
        auto line = makePolyline<T>(*shape, makeParams(kind, std::move(points)));
        T& made = *line;
        shape->addEntity(std::move(line));
        shape->RebuildIndexes();
        shape->UpdateVisible();
        return made;
    }
    // Positions of the drag copies in their order, for comparison with expected vertices.
    static PointArray copies(DEntity& entity)
    {
        PointArray points;
        for (const auto& copy : entity.dragCopies())
            points.push_back(*copy->position);
        return points;
    }

    NetworkHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(PolylineEditing, TheRightFrameHandleStretchesFromTheLeftEdge)
{
    DPolyline& line = add(kKindPolyline, {{0, 0}, {40, 20}, {100, 50}});
    line.BeginMoveAll({100, 25});
    // FrameHandleFlags is static and shared by every polyline, so setting it here picks the handle
    // without a hover.
    DPolyline::FrameHandleFlags = DPolyline::kFrameRight;
    // Only the right edge moves, from x 100 to 150, while the left edge at 0 stays put, so x
    // scales by 1.5: 40 becomes 60 and 100 becomes 150; y is unchanged.
    line.ResizeByHandles(*shape, nullptr, {150, 25});
    EXPECT_EQ(copies(line), (PointArray{{0, 0}, {60, 20}, {150, 50}}));
    EXPECT_EQ(line.vertices(), (PointArray{{0, 0}, {40, 20}, {100, 50}})) << "the key points wait for the release";

    line.resetEditState();
    line.BeginMoveAll({0, 50});
    DPolyline::FrameHandleFlags = DPolyline::kFrameLeft | DPolyline::kFrameTop;
    // The frame spans x 0 to 100 and y 0 to 50; dragging the left-top corner from (0, 50) to
    // (-100, 100) doubles both spans about (100, 0), so x 40 becomes 100 - 60 * 2 = -20 and y 20
    // becomes 40.
    line.ResizeByHandles(*shape, nullptr, {-100, 100});
    EXPECT_EQ(copies(line), (PointArray{{-100, 0}, {-20, 40}, {100, 100}})) << "the bottom-right corner stays";
}

TEST_F(PolylineEditing, RotationTurnsClockwiseByTheMousesDirectionFromThePivot)
{
    DPolyline& line = add(kKindPolyline, {{100, 0}, {200, 0}, {200, 50}});
    const struct {
        const char* name;
        WorldPoint mouse;
        PointArray expected;
    } cases[] = {
        {"mouse straight right: unturned", {500, 0}, {{100, 0}, {200, 0}, {200, 50}}},
        {"mouse straight below: a quarter turn clockwise", {0, -500}, {{0, -100}, {0, -200}, {50, -200}}},
        {"mouse straight left: half a turn", {-500, 0}, {{-100, 0}, {-200, 0}, {-200, -50}}},
    };
    // Each case resets the edit state and pivots at the origin, so the turns do not add up; the
    // mouse below the pivot maps (x, y) to (y, -x), so (200, 50) goes to (50, -200).
    for (const auto& c : cases) {
        line.resetEditState();
        line.BeginMoveAll({0, 0});
        line.RotateDragCopies(c.mouse);
        EXPECT_EQ(copies(line), c.expected) << c.name;
    }
}

TEST_F(PolylineEditing, InsertingAVertexMovesTheObjectsOnLaterSegmentsUpOne)
{
    DPolyline& line = add(kKindPolyline, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    // Read against the expectations below, a sits on segment 1 (100 to 200), c on segment 2 (200
    // to 300), which the new vertex splits, and b on segment 3 (300 to 400).
    DInLineObject& a = AddInLineObject(kValve, line, *shape, 0.5f, 2);
    DInLineObject& b = AddInLineObject(kValve, line, *shape, 0.5f, 4);
    DInLineObject& c = AddInLineObject(kValve, line, *shape, 0.25f, 3);

    // The new vertex goes in after vertex 2, so it becomes vertex 3 and every later segment is
    // numbered one higher.
    line.InsertPoint(*shape, {250, 50}, 2);

    EXPECT_EQ(line.vertices(), (PointArray{{0, 0}, {100, 0}, {200, 0}, {250, 50}, {300, 0}, {400, 0}}));
    EXPECT_EQ(a.placement().segment, 1);
    EXPECT_EQ(b.placement().segment, 4);
    EXPECT_EQ(c.placement().segment, 2) << "the segment it sits on became the first half";
    EXPECT_FLOAT_EQ(c.placement().position, 0.25f);
    // The first half runs from (200, 0) to (250, 50); position 0.25 along it is (212.5, 12.5),
    // which comes out as (212, 12).
    EXPECT_EQ(c.vertices().front(), (WorldPoint{212, 12})) << "placed again on the shorter segment";
    EXPECT_EQ(line.keyPoints()[3]->previous, line.keyPoints()[2].get());
    EXPECT_EQ(line.keyPoints()[3]->next, line.keyPoints()[4].get());

    // Deleting vertex 3 removes the point just inserted and moves b back down to segment 3.
    line.DeletePoint(*shape, 3);
    EXPECT_EQ(line.vertices(), (PointArray{{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}));
    EXPECT_EQ(b.placement().segment, 3);
    EXPECT_EQ(a.placement().segment, 1);
    for (int i = 0; i < shape->layer(kLayerInLineObjects).Count(); ++i)
        shape->layer(kLayerInLineObjects).EmptyEntry(i);
}

TEST_F(PolylineEditing, DeletingTheFirstVertexOfAPolylineAndOfAPolygon)
{
    DPolyline& line = add(kKindPolyline, {{0, 0}, {100, 0}, {200, 0}});
    line.DeletePoint(*shape, 0);
    EXPECT_EQ(line.vertices(), (PointArray{{100, 0}, {200, 0}}));
    EXPECT_EQ(line.keyPoints().front()->previous, nullptr) << "vertex 1 became the first";
    line.DeletePoint(*shape, 0);
    EXPECT_EQ(line.vertices().size(), 2u) << "never below the least count";

    DPolygon& polygon = add<DPolygon>(kKindPolygon, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    polygon.DeletePoint(*shape, 0);
    EXPECT_EQ(polygon.vertices(), (PointArray{{100, 0}, {100, 100}, {0, 100}}));
    EXPECT_EQ(polygon.keyPoints().front()->previous, polygon.keyPoints().back().get()) << "the ring closed over it";
    EXPECT_EQ(polygon.keyPoints().back()->next, polygon.keyPoints().front().get());
}

// Hovering 2 pixels outside a frame corner picks that corner's handle and its diagonal cursor; 2
// pixels inside picks none and gives the default cursor.
TEST_F(PolylineEditing, AFrameHandleIsTakenJustOutsideTheFrameOnly)
{
    DPolyline& line = add(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 30000}});
    const PixelRect frame = line.FrameRect(*shape);

    line.editMouseMove(*shape, 0, frame.left - 2, frame.top - 2);
    EXPECT_TRUE(line.testState(kStateFrameHandle));
    EXPECT_EQ(DPolyline::FrameHandleFlags, DPolyline::kFrameLeft | DPolyline::kFrameTop);
    EXPECT_EQ(host.cursor, CursorShape::SizeNWSE);

    line.editMouseMove(*shape, 0, frame.left + 2, frame.top + 2);
    EXPECT_FALSE(line.testState(kStateFrameHandle));
    EXPECT_EQ(host.cursor, CursorShape::Default);

    const struct {
        int dx, dy;
        uint8_t flags;
        CursorShape cursor;
    } edges[] = {
        {1, 0, DPolyline::kFrameRight | DPolyline::kFrameTop, CursorShape::SizeNESW},
        {1, 1, DPolyline::kFrameRight | DPolyline::kFrameBottom, CursorShape::SizeNWSE},
        {0, 1, DPolyline::kFrameLeft | DPolyline::kFrameBottom, CursorShape::SizeNESW},
    };
    // dx and dy choose right or left and bottom or top, each 2 pixels outside; the top-right and
    // bottom-left corners get NESW, the bottom-right NWSE.
    for (const auto& e : edges) {
        const int x = e.dx ? frame.right + 2 : frame.left - 2;
        const int y = e.dy ? frame.bottom + 2 : frame.top - 2;
        line.editMouseMove(*shape, 0, x, y);
        EXPECT_EQ(DPolyline::FrameHandleFlags, e.flags);
        EXPECT_EQ(host.cursor, e.cursor);
    }
    // Halfway along the bottom edge only the bottom flag is set, with the vertical resize cursor.
    line.editMouseMove(*shape, 0, (frame.left + frame.right) / 2, frame.bottom + 2);
    EXPECT_EQ(DPolyline::FrameHandleFlags, DPolyline::kFrameBottom);
    EXPECT_EQ(host.cursor, CursorShape::SizeNS);
}

TEST_F(PolylineEditing, AVertexDraggedWithTheMouseIsCommittedAtTheRelease)
{
    DPolyline& line = add(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 30000}});
    // With the grid shown the released vertex is snapped, so the expected point comes from
    // SnapWorldX and SnapWorldY rather than (60000, -20000).
    shape->view().scale().GridShown = 1;
    const PixelPoint vertex = shape->WorldToScreen({40000, 0});
    // Hovering exactly on vertex 1 sets the vertex-move state and the static HitIndex before the
    // press, which then makes a single drag copy.
    line.editMouseMove(*shape, 0, vertex.x, vertex.y);
    ASSERT_TRUE(line.testState(kStateVertexMove));
    ASSERT_EQ(DPolyline::HitIndex, 1);
    line.editMouseDown(*shape, kButtonLeft, kShiftLeftButton, vertex.x, vertex.y);
    ASSERT_EQ(line.dragCopies().size(), 1u);
    const PixelPoint to = shape->WorldToScreen({60000, -20000});
    NullCanvas canvas;
    // host.canvas points at the local NullCanvas for the move and the release, and is cleared at
    // the end so the host keeps no pointer to it after the test body.
    host.canvas = &canvas;
    line.editMouseMove(*shape, kShiftLeftButton, to.x, to.y);
    line.editMouseUp(*shape, kButtonLeft, kShiftLeftButton, to.x, to.y);
    const WorldPoint moved{shape->SnapWorldX(to.x), shape->SnapWorldY(to.y)};
    EXPECT_EQ(line.vertices()[1], moved);
    EXPECT_EQ(line.vertices()[0], (WorldPoint{0, 0}));
    EXPECT_TRUE(line.dragCopies().empty());
    host.canvas = nullptr;
}

} // namespace
} // namespace tevra::model::testing

namespace tevra::model::testing {
namespace {

TEST(CanvasState, RestoreGivesBackPenWidthAndStyleAndTheBrushButNotPenModeOrColour)
{
    NullCanvas canvas;
    canvas.pen = {0x112233, 3, PenStyle::Dash, PenMode::Copy};
    canvas.brush = {0x445566, BrushStyle::Solid};
    // Every pen and brush field changes between save and restore, so each expectation shows
    // whether the restore writes that field back.
    SaveCanvasState(canvas);
    canvas.pen = {0x778899, 1, PenStyle::Dot, PenMode::NotXor};
    canvas.brush = {0x000000, BrushStyle::Clear};
    RestoreCanvasState(canvas);
    EXPECT_EQ(canvas.pen.width, 3);
    EXPECT_EQ(canvas.pen.style, PenStyle::Dash);
    EXPECT_EQ(canvas.brush.colour, 0x445566u);
    EXPECT_EQ(canvas.brush.style, BrushStyle::Solid);
    EXPECT_EQ(canvas.pen.mode, PenMode::NotXor) << "the mode stays as it is at the restore";
    EXPECT_EQ(canvas.pen.colour, 0x778899u) << "the colour stays as it is at the restore";
}

TEST(FindObjectAt, TheFirstObjectHitBecomesTheFoundObjectAndAMissKeepsIt)
{
    SymbolHost<> host(800, 600);
    auto shape = makeNetworkShape(host);
    DObject& first = placeObject(*shape, 0, {0, 0});
    DObject& second = placeObject(*shape, 0, {40000, 0});
    EXPECT_TRUE(shape->FindObjectAt(shape->WorldToScreen({40000, 0})));
    EXPECT_EQ(shape->foundObject(), &second);
    EXPECT_FALSE(shape->FindObjectAt(shape->WorldToScreen({20000, 30000})));
    EXPECT_EQ(shape->foundObject(), &second) << "a miss keeps the object found before";
    EXPECT_TRUE(shape->FindObjectAt(shape->WorldToScreen({0, 0})));
    EXPECT_EQ(shape->foundObject(), &first);
    // The removed state alone hides the object from the hit test while it stays in the document.
    first.setState(kStateRemoved, true);
    EXPECT_FALSE(shape->FindObjectAt(shape->WorldToScreen({0, 0}))) << "a removed object is not found";
    // The document is freed before registerTestEntities runs, in the same order as the fixture's
    // TearDown.
    shape.reset();
    registerTestEntities();
}

} // namespace
} // namespace tevra::model::testing
