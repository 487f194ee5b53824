// Editing network objects with the select tool, driven through the document's select handlers:
// a dragged object takes the ends of its sections along and one undo puts everything back; a
// turn in rotate mode is one record; an object on a pipe slides along it; a right press cancels.
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/NetworkHistoryFixture.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/document/SelectedShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tevra::model::testing {
namespace {

class ObjectEditing : public NetworkHistoryFixture {
protected:
    void SetUp() override
    {
        host.canvas = &canvas;
        NetworkHistoryFixture::SetUp();
    }
    // A press on `from`, a drag over `through` and the release there, all world points.
    void drag(WorldPoint from, WorldPoint to, int extraShift = 0)
    {
        const PixelPoint a = shape->WorldToScreen(from);
        const PixelPoint b = shape->WorldToScreen(to);
        shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton | extraShift, a.x, a.y);
        shape->SelectToolMouseMove(kShiftLeftButton, (a.x + b.x) / 2, (a.y + b.y) / 2);
        shape->SelectToolMouseMove(kShiftLeftButton, b.x, b.y);
        shape->SelectToolMouseUp(kButtonLeft, 0, b.x, b.y);
    }
    WorldPoint snapped(WorldPoint p) const
    {
        const PixelPoint s = shape->WorldToScreen(p);
        return {shape->SnapWorldX(s.x), shape->SnapWorldY(s.y)};
    }

    NullCanvas canvas;
};

TEST_F(ObjectEditing, ADraggedObjectTakesItsSectionEndsAlongAndOneUndoPutsThemBack)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    DObject& house = placeObject(*shape, 7, {80000, 40000});
    DPipe* in = drawSection(*shape, source, {{40000, 0}}, chamber);
    DPipe* out = drawSection(*shape, chamber, {}, house);
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    const PointArray inBefore = in->vertices();
    const PointArray outBefore = out->vertices();
    const int32_t records = host.list.Count();

    const WorldPoint target = snapped({50000, 60000});
    drag({40000, 40000}, target);
    EXPECT_EQ(chamber.vertices().front(), target);
    EXPECT_EQ(in->vertices().back(), target) << "the end of the incoming section follows";
    EXPECT_EQ(out->vertices().front(), target) << "the start of the outgoing section follows";
    EXPECT_EQ(in->vertices().front(), inBefore.front()) << "the other ends stay";
    EXPECT_EQ(out->vertices().back(), outBefore.back());
    ASSERT_GT(host.list.Count(), records);

    host.list.Undo();
    EXPECT_EQ(chamber.vertices().front(), (WorldPoint{40000, 40000}));
    EXPECT_EQ(in->vertices(), inBefore);
    EXPECT_EQ(out->vertices(), outBefore);
    EXPECT_EQ(host.list.Cursor(), records - 1) << "one undo takes the whole move";
    host.list.Redo();
    EXPECT_EQ(chamber.vertices().front(), target);
    EXPECT_EQ(in->vertices().back(), target);
    // The moved object is found at its new place.
    EXPECT_TRUE(shape->FindObjectAt(shape->WorldToScreen(target)));
    EXPECT_EQ(shape->foundObject(), &chamber);
}

TEST_F(ObjectEditing, ARightPressDuringTheDragCancelsIt)
{
    DObject& chamber = placeObject(*shape, 4, {40000, 40000});
    const int32_t records = host.list.Count();
    const PixelPoint a = shape->WorldToScreen({40000, 40000});
    const PixelPoint b = shape->WorldToScreen({60000, 40000});
    shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, a.x, a.y);
    shape->SelectToolMouseMove(kShiftLeftButton, b.x, b.y);
    EXPECT_TRUE(chamber.testState(kStateOutlineShown));
    shape->SelectToolMouseDown(kButtonRight, kShiftLeftButton | kShiftRightButton, b.x, b.y);
    shape->SelectToolMouseUp(kButtonLeft, 0, b.x, b.y);
    EXPECT_EQ(chamber.vertices().front(), (WorldPoint{40000, 40000}));
    EXPECT_EQ(host.list.Count(), records);
    EXPECT_FALSE(chamber.testState(kStateOutlineShown));
}

TEST_F(ObjectEditing, RotateModeTurnsAStandaloneObjectTowardsThePointer)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    shape->setRotateMode(true);
    // The pointer straight above the object: a quarter turn counter-clockwise.
    const PixelPoint a = shape->WorldToScreen({0, 0});
    const PixelPoint b = shape->WorldToScreen({0, 30000});
    shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, a.x, a.y);
    shape->SelectToolMouseMove(kShiftLeftButton, a.x + 1, a.y - 1);
    shape->SelectToolMouseMove(kShiftLeftButton, b.x, b.y);
    shape->SelectToolMouseUp(kButtonLeft, 0, b.x, b.y);
    shape->setRotateMode(false);
    const double quarter = std::numbers::pi / 2;
    const double turned = std::fmod(source.angle() + 2 * std::numbers::pi, 2 * std::numbers::pi);
    EXPECT_NEAR(turned, quarter, 1e-6);
    EXPECT_EQ(source.vertices().front(), (WorldPoint{0, 0})) << "a turn does not move it";
    ASSERT_GE(host.list.Count(), 1);
    EXPECT_EQ(host.list.At(host.list.Count() - 1).kind(), HistoryKind::RotateEntity);
    host.list.Undo();
    EXPECT_FLOAT_EQ(source.angle(), 0.0f);
}

TEST_F(ObjectEditing, AnObjectOnAPipeSlidesAlongItAndUndoesToItsPlace)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {80000, 0});
    const storage::LineType& lineType = host.symbols.lineTypes().front();
    DPipe* pipe = drawSection(*shape, source, {{40000, 0}}, chamber, &lineType);
    ASSERT_NE(pipe, nullptr);
    auto* valve = static_cast<DInLineObject*>(pipe->inLineObjects().front());
    shape->RebuildIndexes();
    shape->UpdateVisible();
    const DInLinePlacement before = valve->placement();
    const WorldPoint start = valve->vertices().front();
    const int32_t records = host.list.Count();

    // Dragged along the pipe to about a quarter of the first segment (and a little off it).
    drag(start, {10000, 0});
    ASSERT_EQ(host.list.Count(), records + 1);
    EXPECT_EQ(host.list.At(records).kind(), HistoryKind::MoveInLineObject);
    EXPECT_EQ(valve->vertices().front().y, 0) << "it stays on the pipe";
    EXPECT_LT(valve->vertices().front().x, start.x);
    EXPECT_EQ(valve->placement().segment, 0);
    EXPECT_NEAR(valve->placement().position, 0.25f, 0.02f);

    host.list.Undo();
    EXPECT_EQ(valve->placement().segment, before.segment);
    EXPECT_FLOAT_EQ(valve->placement().position, before.position);
    EXPECT_EQ(valve->vertices().front(), start);
}

// The pointer of a drag is straightened as a hand would draw: a turn against the object itself,
// a move (grid hidden) against the far end of the section at the object; the mouse cursor is put
// where the straightened pointer is.
TEST_F(ObjectEditing, TheDragStraightensThePointerAndPutsTheMouseCursorThere)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    DObject& lone = placeObject(*shape, 4, {0, -60000});
    ASSERT_NE(drawSection(*shape, source, {}, chamber), nullptr);
    shape->RebuildIndexes();
    shape->UpdateVisible();
    ASSERT_FALSE(shape->view().scale().GridShown);
    const PixelPoint s = shape->WorldToScreen({0, 0});
    const PixelPoint c = shape->WorldToScreen({40000, 0});
    const PixelPoint l = shape->WorldToScreen({0, -60000});
    const auto press = [&](PixelPoint at, PixelPoint to) {
        host.cursorMoves.clear();
        shape->ClearSelection(); // in rotate mode a selected object would take any press
        shape->SelectToolMouseDown(kButtonLeft, kShiftLeftButton, at.x, at.y);
        shape->SelectToolMouseMove(kShiftLeftButton, to.x, to.y);
    };
    const auto release = [&] {
        const PixelPoint at = shape->toolPositions().lastMouse;
        shape->SelectToolMouseUp(kButtonLeft, 0, at.x, at.y);
    };

    // The chamber pulled 3 pixels off the line of its section (about 2 degrees at 80 pixels from
    // the source): straightened onto the line through the source, the cursor put on that line.
    const PixelPoint off{c.x + 40, c.y - 3};
    ASSERT_GE(off.x - s.x, 60) << "long enough on screen for a tolerance of a few degrees";
    press(c, off);
    ASSERT_EQ(host.cursorMoves.size(), 1u);
    EXPECT_EQ(host.cursorMoves[0].y, s.y) << "on the horizontal through the source";
    EXPECT_LE(std::abs(host.cursorMoves[0].x - off.x), 1) << "the distance from the source kept";
    release();
    EXPECT_EQ(chamber.vertices().front().y, 0) << "the section stays horizontal";
    EXPECT_GT(chamber.vertices().front().x, 40000);

    // Far off the line: nothing is straightened, the cursor stays.
    const PixelPoint now = shape->WorldToScreen(chamber.vertices().front());
    press(now, {now.x + 5, now.y - 40});
    EXPECT_TRUE(host.cursorMoves.empty());
    release();
    EXPECT_NE(chamber.vertices().front().y, 0);

    // An object without sections moves where the pointer goes.
    press(l, {l.x + 40, l.y - 3});
    EXPECT_TRUE(host.cursorMoves.empty());
    release();

    // With the grid shown the grid decides: nothing is straightened.
    shape->view().scale().GridShown = 1;
    const PixelPoint again = shape->WorldToScreen(chamber.vertices().front());
    press(again, {s.x + 120, s.y - 3});
    EXPECT_TRUE(host.cursorMoves.empty());
    release();
    shape->view().scale().GridShown = 0;

    // A turn: the pointer 4 pixels below the horizontal through the lone object (under 3
    // degrees at 80 pixels) is put on the horizontal, and the object is turned by exactly 0.
    shape->setRotateMode(true);
    const PixelPoint lone2 = shape->WorldToScreen(lone.vertices().front());
    press(lone2, {lone2.x + 80, lone2.y + 4});
    ASSERT_EQ(host.cursorMoves.size(), 1u);
    EXPECT_EQ(host.cursorMoves[0].y, lone2.y);
    EXPECT_LE(std::abs(host.cursorMoves[0].x - (lone2.x + 80)), 1);
    release();
    shape->setRotateMode(false);
    EXPECT_EQ(lone.angle(), 0.0f);
    // Pointing up and a little to the right: a quarter turn exactly.
    shape->setRotateMode(true);
    press(lone2, {lone2.x + 3, lone2.y - 80});
    ASSERT_EQ(host.cursorMoves.size(), 1u);
    EXPECT_EQ(host.cursorMoves[0].x, lone2.x);
    release();
    shape->setRotateMode(false);
    EXPECT_FLOAT_EQ(std::fmod(lone.angle() + 2 * std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>),
                    std::numbers::pi_v<float> / 2);
}

} // namespace
} // namespace tevra::model::testing
