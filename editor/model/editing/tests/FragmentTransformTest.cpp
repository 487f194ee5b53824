// Shape transforms on a network drawn with the model's classes: a selection moves its entries
// while vertices joined to other entities follow the key points they are joined to (the pipe at
// a moved object follows it, an object on a pipe stays on its pipe, a caption follows its
// owner); a full shape transforms every entity, captions included, with the distances worked out
// by hand; a fragment nested in another moves with it; and dragging the frame of a selection
// moves the selection as one action that undoes and redoes vertex by vertex.
#include "editor/model/testsupport/FragmentTestSupport.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/core/CaptionDescription.h"
#include "editor/model/selection/SelectedFragment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tevra::model::testing {
namespace {

class FragmentTransforms : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.createNetworkTables();
        host.canvas = &canvas;
        shape = makeNetworkShape(host);
        host.owner.shape = shape.get();
        drawNetwork(*shape);
        // Clearing with true keeps the drawn network in place and leaves no records of the drawing
        // behind, so the records a test checks come from its own steps.
        host.list.ClearAll(true);
    }
    void TearDown() override
    {
        // The history is cleared before the shape is reset, because records can still hold the
        // shape's entities.
        host.list.ClearAll(true);
        shape.reset();
        registerTestEntities();
    }

    // A source at (0, 0) with a caption at (500, 700), a chamber at (40000, 40000), a section
    // from one to the other through (20000, 0) and (40000, 0) carrying the line type's objects,
    // and a lone object at (-40000, 0).
    void drawNetwork(DShape& in)
    {
        source = &placeObject(in, 0, {0, 0});
        chamber = &placeObject(in, 4, {40000, 40000});
        lone = &placeObject(in, 0, {-40000, 0});
        // The section is joined at its ends to the source and the chamber and uses the first line
        // type. An ASSERT inside a helper only returns from the helper, so a missing section ends
        // drawNetwork but not the test.
        pipe = drawSection(in, *source, {{20000, 0}, {40000, 0}}, *chamber, &host.symbols.lineTypes().front());
        ASSERT_NE(pipe, nullptr);
        giveCaption(in, *source, {500, 700});
        in.RebuildIndexes();
        in.UpdateVisible();
    }
    static void giveCaption(DShape& in, DEntity& owner, WorldPoint at)
    {
        DResTextDescription description; // a result text on the objects' caption layer
        DTextParams text;
        text.lines = {"C"};
        owner.CreateCaptionEntity(in, description, makeParams(kKindResText, {at}), text, false);
        // The caption's layer number and its entry in layer 10 are set together, so the params and
        // the layer's list agree.
        owner.caption()->params().layer = 10;
        in.layer(10).AddEntity(owner.caption());
    }
    // Each call first clears the selection, so the returned copy covers only the entities given.
    // Calling it again, as a test below does, replaces the earlier selection.
    ShapeReference<DMovingShape> selectionOf(const std::vector<DEntity*>& entities)
    {
        shape->ClearSelection();
        for (DEntity* entity : entities)
            entity->SetSelected(*shape, true);
        return shape->selection()->fragment().GetShape();
    }

    FragmentHost host;
    NullCanvas canvas;
    std::unique_ptr<DShape> shape;
    DObject* source = nullptr;
    DObject* chamber = nullptr;
    DObject* lone = nullptr;
    DPipe* pipe = nullptr;
};

// Offset (1000, -3000): the source at (0, 0) lands on (1000, -3000) and its caption at (500, 700)
// on (1500, -2300). The chamber is not selected and stays put.
TEST_F(FragmentTransforms, SelectionOffsetMovesTheObjectAndThePipeEndFollowsItsKeyPoint)
{
    const PointArray pipeBefore = pipe->vertices();
    ShapeReference<DMovingShape> copy = selectionOf({source});
    ShapeOffset(*copy, 1000, -3000);

    EXPECT_EQ(source->vertices().front(), (WorldPoint{1000, -3000}));
    EXPECT_EQ(*source->keyPoints().front()->position, (WorldPoint{1000, -3000}));
    PointArray pipeAfter = pipeBefore;
    pipeAfter.front() = {1000, -3000};
    EXPECT_EQ(pipe->vertices(), pipeAfter) << "only the end at the object follows; the rest stays";
    EXPECT_EQ(chamber->vertices().front(), (WorldPoint{40000, 40000}));
    EXPECT_EQ(source->caption()->vertices().front(), (WorldPoint{1500, -2300})) << "the caption follows";
}

// Selecting an object that sits on the pipe leaves it where it is. The lone object beside it still
// moves: (-40000, 0) plus (500, 500) gives (-39500, 500).
TEST_F(FragmentTransforms, AnObjectOnAPipeStaysOnItsPipeAndTheJoinedPipeEndDoesNotMoveByItself)
{
    ASSERT_FALSE(pipe->inLineObjects().empty());
    DEntity* valve = pipe->inLineObjects().front();
    const WorldPoint valveBefore = valve->vertices().front();
    const PointArray pipeBefore = pipe->vertices();
    // The pipe's ends are joined to the objects: moving the pipe alone moves its middle vertices.
    ShapeReference<DMovingShape> copy = selectionOf({valve, lone});
    ShapeOffset(*copy, 500, 500);
    EXPECT_EQ(valve->vertices().front(), valveBefore);
    EXPECT_EQ(lone->vertices().front(), (WorldPoint{-39500, 500}));

    // Reselecting replaces the earlier selection. The pipe's middle vertices (20000, 0) and
    // (40000, 0) move by (500, 500), while the ends stay with the objects they are joined to.
    copy = selectionOf({pipe});
    ShapeOffset(*copy, 500, 500);
    EXPECT_EQ(pipe->vertices().front(), pipeBefore.front()) << "joined to the source";
    EXPECT_EQ(pipe->vertices().back(), pipeBefore.back()) << "joined to the chamber";
    EXPECT_EQ(pipe->vertices()[1], (WorldPoint{20500, 500}));
    EXPECT_EQ(pipe->vertices()[2], (WorldPoint{40500, 500}));
}

TEST_F(FragmentTransforms, SelectionQuarterTurnTurnsVerticesAndTheObjectsAngle)
{
    const float angleBefore = source->angle();
    ShapeReference<DMovingShape> copy = selectionOf({source});
    // Straight above the centre (within the straightening tolerance): a quarter turn.
    ShapeRotate(*copy, {-10003, 200000}, {-10000, 0});
    EXPECT_EQ(source->vertices().front(), (WorldPoint{-10000, 10000}));
    EXPECT_EQ(pipe->vertices().front(), (WorldPoint{-10000, 10000}));
    // The symbol's angle changes by a quarter turn as well (the angle is kept modulo a full turn).
    EXPECT_NEAR(std::abs(std::remainder(source->angle() - angleBefore, 2 * std::numbers::pi)), std::numbers::pi / 2,
                1e-6);
    EXPECT_EQ(source->caption()->vertices().front(), (WorldPoint{-10700, 10500}));
}

TEST_F(FragmentTransforms, FullShapeScaleMovesEveryEntityByTheHandWorkedDistances)
{
    FragmentHost other;
    other.createNetworkTables();
    auto fragmentSource = makeNetworkShape(other);
    other.owner.shape = fragmentSource.get();
    // drawNetwork sets source, chamber, lone and pipe to the entities of fragmentSource, so every
    // check below reads the fragment's entities and not the ones SetUp drew.
    drawNetwork(*fragmentSource);
    // The drawn shape becomes an inserted shape of the fixture's shape, and the reference adopts
    // it; ShapeScale and ShapeOffset then work on the whole fragment.
    auto own = ShapeReference<DMovingShape>::adopt(DInsertedShape::CreateFromShape(*shape, std::move(fragmentSource)));

    // Frame (0, 40000)-(40000, 0) widened by 4000 and raised by 2000 at its top right corner:
    // a vertex moves by its distance from the left edge / 40000 x 4000 and from the bottom edge
    // / 40000 x 2000.
    ShapeScaleArgs args;
    args.resize = {{0, 40000}, {40000, 0}, 4000, 2000, 3, 4 | 2};
    args.resizeOffset = {4000, 2000};
    args.frame = {{0, 40000}, {40000, 0}};
    args.newFirst = {0, 42000};
    args.newSecond = {44000, 0};
    ShapeScale(*own, args);
    // The chamber at (40000, 40000) is 40000 from both edges, so it gains 4000 and 2000. The lone
    // object at x -40000 loses 4000. The source sits on both edges and stays. The pipe vertex at x
    // 20000 gains 2000.
    EXPECT_EQ(source->vertices().front(), (WorldPoint{0, 0}));
    EXPECT_EQ(chamber->vertices().front(), (WorldPoint{44000, 42000}));
    EXPECT_EQ(lone->vertices().front(), (WorldPoint{-44000, 0}));
    EXPECT_EQ(pipe->vertices(), (PointArray{{0, 0}, {22000, 0}, {44000, 0}, {44000, 42000}}));
    EXPECT_EQ(source->caption()->vertices().front(), (WorldPoint{550, 735})) << "500 + 50, 700 + 35";

    // An offset of a full shape moves the captions too.
    ShapeOffset(*own, 100, 200);
    EXPECT_EQ(source->caption()->vertices().front(), (WorldPoint{650, 935}));
    EXPECT_EQ(chamber->vertices().front(), (WorldPoint{44100, 42200}));
    // The pointers belong to the fragment's shape now; the fixture's scheme has its own.
    source = chamber = lone = nullptr;
    pipe = nullptr;
}

TEST_F(FragmentTransforms, AFragmentNestedInAnInsertedFragmentMovesWithIt)
{
    auto innerSource = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    DObject& inner = placeObject(*innerSource, 0, {100, 100});
    auto nested = std::make_unique<DInsertedFragment>();
    nested->beginInsertion(*shape, DInsertedShape::CreateFromShape(*shape, std::move(innerSource)), "");
    auto outerSource = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    DObject& outerObject = placeObject(*outerSource, 0, {0, 0});
    // The inner object's shape is inserted as a fragment, and that fragment is added to the outer
    // shape, so inner sits two levels below the moving shape.
    outerSource->addEntity(std::move(nested));
    auto outer = ShapeReference<DMovingShape>::adopt(DInsertedShape::CreateFromShape(*shape, std::move(outerSource)));

    // Offset (10, 20): the outer object goes from (0, 0) to (10, 20) and inner from (100, 100) to
    // (110, 120).
    ShapeOffset(*outer, 10, 20);
    EXPECT_EQ(outerObject.vertices().front(), (WorldPoint{10, 20}));
    EXPECT_EQ(inner.vertices().front(), (WorldPoint{110, 120}));
    // The first point lies straight above the centre (10, 20). Inner is (100, 100) from the centre
    // and turns to (-100, 100), giving (-90, 120).
    ShapeRotate(*outer, {10, 100000}, {10, 20});
    EXPECT_EQ(inner.vertices().front(), (WorldPoint{-90, 120})) << "a quarter turn about (10, 20)";
    ShapeScaleArgs args;
    // The frame from x -100 to 100 is 200 wide and gains 200 on the right. Inner at x -90 is 10
    // from the left edge, so it gains 10 / 200 x 200 = 10, and y is left alone.
    args.resize = {{-100, 200}, {100, 0}, 200, 0, 1, 2};
    args.frame = {{-100, 200}, {100, 0}};
    args.newFirst = {-100, 200};
    args.newSecond = {300, 0};
    ShapeScale(*outer, args);
    EXPECT_EQ(inner.vertices().front(), (WorldPoint{-80, 120})) << "10 from the left edge of 200: +10";
}

TEST_F(FragmentTransforms, FragmentsNestedBeyondTheLimitAreRefusedWithoutExhaustingTheStack)
{
    // Builds an object wrapped in depth levels of inserted fragments, each level a new shape whose
    // only entry is the previous level, and returns the outermost shape's saved bytes.
    const auto nestedBody = [&](int depth) {
        auto current = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        placeObject(*current, 0, {0, 0});
        for (int i = 0; i < depth; ++i) {
            auto fragment = std::make_unique<DInsertedFragment>();
            fragment->beginInsertion(*shape, DInsertedShape::CreateFromShape(*shape, std::move(current)), "");
            current = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
            current->addEntity(std::move(fragment));
        }
        tevra::ByteWriter out;
        current->saveToStream(out);
        return out.bytes();
    };
    // Three levels read back as a shape whose insertions layer holds one entry, and that entry is
    // a fragment shape.
    const std::string shallow = nestedBody(3);
    tevra::ByteReader in(shallow);
    auto read = DShape::CreateFromStream(host, testScreen(), in, shape->colors());
    ASSERT_EQ(read->layer(kLayerInsertions).Count(), 1);
    ASSERT_NE(InsertedFragmentShape(*read->layer(kLayerInsertions).GetEntity(0)), nullptr);

    // Forty levels are past what the reader accepts, so reading stops with SilentAbort rather than
    // by running out of stack.
    const std::string deep = nestedBody(40);
    tevra::ByteReader hostile(deep);
    EXPECT_THROW(DShape::CreateFromStream(host, testScreen(), hostile, shape->colors()), SilentAbort);
}

TEST_F(FragmentTransforms, DraggingTheSelectionFrameMovesTheSelectionAsOneAction)
{
    // The source, the chamber and the pipe joining them are all selected. Both pipe ends therefore
    // move with their objects, while the unselected lone object stays.
    shape->ClearSelection();
    for (DEntity* entity : std::vector<DEntity*>{source, chamber, pipe})
        entity->SetSelected(*shape, true);
    DEntity* frame = shape->selection()->GetSelectionEntity();
    ASSERT_EQ(frame, &shape->selection()->fragment());
    // The geometry and the record count are taken before the drag, to compare after undo and to
    // find the records the drag adds.
    const std::string before = Geometry(*shape);
    const int32_t recordsBefore = host.list.Count();

    const PixelPoint press = shape->WorldToScreen(chamber->vertices().front());
    // The release is 40 pixels along x and 25 back along y from the press. The world distance is
    // read back from the chamber rather than worked out from the screen scale.
    const PixelPoint release{press.x + 40, press.y - 25};
    frame->editMouseDown(*shape, kButtonLeft, kShiftLeftButton, press.x, press.y);
    frame->editMouseMove(*shape, kShiftLeftButton, release.x, release.y);
    frame->editMouseUp(*shape, kButtonLeft, 0, release.x, release.y);

    const WorldPoint moved = chamber->vertices().front();
    const WorldPoint d{moved.x - 40000, moved.y - 40000};
    // A drag that moved nothing would let the source check pass at (0, 0), so the distance must
    // not be zero.
    ASSERT_NE(d, (WorldPoint{0, 0}));
    EXPECT_EQ(source->vertices().front(), d);
    // Every pipe vertex moves by d, the ends too, because both objects they are joined to are
    // selected.
    EXPECT_EQ(pipe->vertices(), (PointArray{d, {20000 + d.x, d.y}, {40000 + d.x, d.y}, moved}));
    EXPECT_EQ(lone->vertices().front(), (WorldPoint{-40000, 0}));
    ASSERT_EQ(host.list.Count(), recordsBefore + 2);
    EXPECT_EQ(host.list.At(recordsBefore).kind(), HistoryKind::ShapeOffset);
    EXPECT_EQ(host.list.At(recordsBefore + 1).kind(), HistoryKind::MoveEntity);
    const std::string after = Geometry(*shape);

    // A single undo takes back both records and restores the geometry taken before the drag.
    host.list.Undo();
    EXPECT_EQ(Geometry(*shape), before);
    EXPECT_FALSE(host.list.CanUndo() && host.list.Cursor() >= recordsBefore) << "both undone in one step";
    host.list.Redo();
    EXPECT_EQ(Geometry(*shape), after);
}

TEST_F(FragmentTransforms, MovingASelectionOutOfABuildingRecordsTheObjectsNewOwnerLinks)
{
    // The object at (-60000, 5000) lies inside the building's outline, which spans x -65000 to
    // -55000 and y 0 to 10000.
    DObject& inside = placeObject(*shape, 4, {-60000, 5000});
    auto building = std::make_unique<DConstruction>();
    building->createFromParams(
        *shape, makeParams(kKindConstruction, {{-65000, 0}, {-55000, 0}, {-55000, 10000}, {-65000, 10000}}));
    // The building gets its id before it is committed, and the object's owner field is then
    // checked against that id.
    building->params().EntityID = shape->generateId();
    DConstruction& house = *building;
    shape->creation().Begin(std::move(building));
    shape->CommitCreatedEntity(true);
    shape->RebuildIndexes();
    shape->UpdateVisible();
    const auto ownerOf = [&] {
        dbf::Table& table = host.table("tk");
        // A missing record gives a text that equals neither an owner id nor the empty owner, so a
        // lost record fails both checks.
        return inside.SeekRecord(*shape, &table) ? storage::TrimmedField(table, "Nomer2") : std::string("<no record>");
    };
    ASSERT_EQ(ownerOf(), std::to_string(house.entityId()));

    shape->ClearSelection();
    inside.SetSelected(*shape, true);
    lone->SetSelected(*shape, true);
    DEntity* frame = shape->selection()->GetSelectionEntity();
    // The press is on the lone object and the release is 120 pixels to the right, which must carry
    // the inside object past the building's right edge at -55000.
    const PixelPoint press = shape->WorldToScreen(lone->vertices().front());
    frame->editMouseDown(*shape, kButtonLeft, kShiftLeftButton, press.x, press.y);
    frame->editMouseMove(*shape, kShiftLeftButton, press.x + 120, press.y);
    frame->editMouseUp(*shape, kButtonLeft, 0, press.x + 120, press.y);
    ASSERT_GT(inside.vertices().front().x, -55000) << "moved out of the building";
    EXPECT_EQ(ownerOf(), "");
    // Undo puts back both the position and the owner link; redo clears the link again.
    host.list.Undo();
    EXPECT_EQ(inside.vertices().front(), (WorldPoint{-60000, 5000}));
    EXPECT_EQ(ownerOf(), std::to_string(house.entityId()));
    host.list.Redo();
    EXPECT_EQ(ownerOf(), "");
}

TEST_F(FragmentTransforms, ResizingTheSelectionFrameBySideHandleScalesOneWayAndRefusesTurningInsideOut)
{
    shape->ClearSelection();
    for (DEntity* entity : std::vector<DEntity*>{source, chamber, pipe})
        entity->SetSelected(*shape, true);
    auto& frame = shape->selection()->fragment();
    const PixelRect r = frame.FrameRect(*shape);
    // The handle is hit at the right side's vertical middle, two pixels outside the frame.
    const int32_t middle = (r.top + r.bottom) / 2;
    const std::string before = Geometry(*shape);
    const int32_t recordsBefore = host.list.Count();
    // Hovering first puts the frame into its handle state, and the press then grabs that handle.
    // The ASSERT inside the lambda only leaves the lambda.
    const auto dragRightEdgeTo = [&](int32_t x) {
        frame.editMouseMove(*shape, 0, r.right + 2, middle); // hover: the right side handle
        ASSERT_TRUE(frame.testState(kStateFrameHandle));
        frame.editMouseDown(*shape, kButtonLeft, kShiftLeftButton, r.right + 2, middle);
        frame.editMouseMove(*shape, kShiftLeftButton, x, middle);
        frame.editMouseUp(*shape, kButtonLeft, 0, x, middle);
    };

    // Past the left edge: the frame would turn inside out; nothing moves, nothing is recorded.
    dragRightEdgeTo(r.left - 60);
    EXPECT_EQ(Geometry(*shape), before);
    EXPECT_EQ(host.list.Count(), recordsBefore);

    // Dragging 80 pixels past the right edge is a real stretch: it adds a ShapeScale record plus
    // one more, and changes only x.
    dragRightEdgeTo(r.right + 80);
    ASSERT_EQ(host.list.Count(), recordsBefore + 2);
    EXPECT_EQ(host.list.At(recordsBefore).kind(), HistoryKind::ShapeScale);
    EXPECT_GT(chamber->vertices().front().x, 40000);
    EXPECT_EQ(chamber->vertices().front().y, 40000) << "a side handle stretches one way only";
    EXPECT_EQ(source->vertices().front().y, 0);
    EXPECT_EQ(pipe->vertices().back(), chamber->vertices().front()) << "the pipe end follows the chamber";
    const std::string after = Geometry(*shape);
    // One undo restores the geometry from before both drags, since the refused drag changed
    // nothing.
    host.list.Undo();
    EXPECT_EQ(Geometry(*shape), before);
    host.list.Redo();
    EXPECT_EQ(Geometry(*shape), after);
}

TEST_F(FragmentTransforms, ResizingAnInsertedFragmentPaintsTheOldAndTheNewPlaceAgain)
{
    auto parts = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    placeObject(*parts, 0, {-100000, -50000});
    placeObject(*parts, 4, {-40000, -20000});
    // The two objects are wrapped into an inserted fragment of the fixture's shape and committed
    // there.
    DInsertedFragment* fragment = DInsertedFragment::CreateFromShape(*shape, std::move(parts));
    ASSERT_NE(fragment, nullptr);
    fragment->Commit(*shape);
    const auto dragRightEdge = [&](DFragment& frame, int32_t by) {
        const PixelRect r = frame.FrameRect(*shape);
        const int32_t middle = (r.top + r.bottom) / 2;
        frame.editMouseMove(*shape, 0, r.right + 2, middle); // hover: the right side handle
        ASSERT_TRUE(frame.testState(kStateFrameHandle));
        frame.editMouseDown(*shape, kButtonLeft, kShiftLeftButton, r.right + 2, middle);
        frame.editMouseMove(*shape, kShiftLeftButton, r.right + by, middle);
        frame.editMouseUp(*shape, kButtonLeft, 0, r.right + by, middle);
    };

    shape->ClearSelection();
    fragment->SetSelected(*shape, true);
    // The invalidations are cleared just before the drag, so the single rectangle checked comes
    // from the resize.
    host.invalidated.clear();
    // The redraw rectangle is read before and after the drag. The expected repaint is their union,
    // which covers both the old and the new place.
    const PixelRect before = fragment->RedrawRect(*shape);
    dragRightEdge(*fragment, 90);
    const PixelRect after = fragment->RedrawRect(*shape);
    ASSERT_GE(after.right, before.right + 80) << "the frame grew to the right";
    ASSERT_EQ(host.invalidated.size(), 1u) << "one rectangle for the resize";
    // The union of where the fragment stood and where it stands now.
    EXPECT_EQ(host.invalidated.front(),
              (PixelRect{std::min(before.left, after.left), std::min(before.top, after.top),
                         std::max(before.right, after.right), std::max(before.bottom, after.bottom)}));

    // The selection's own frame repaints with the selection: it asks for no rectangle.
    shape->ClearSelection();
    for (DEntity* entity : std::vector<DEntity*>{source, chamber, pipe})
        entity->SetSelected(*shape, true);
    host.invalidated.clear();
    // The record count shows the resize took place, so the empty invalidation list below does not
    // come from a refused drag.
    const int32_t recordsBefore = host.list.Count();
    dragRightEdge(shape->selection()->fragment(), 80);
    ASSERT_GT(host.list.Count(), recordsBefore) << "the selection was resized";
    EXPECT_TRUE(host.invalidated.empty());
}

} // namespace
} // namespace tevra::model::testing
