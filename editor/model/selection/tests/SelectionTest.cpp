// The selection: bound records for one and for several entities, the frame round two or more,
// copies, change times, bulk and frame selection, select-all, and the selection's own queries.
#include "editor/model/testsupport/RecordingCanvases.h"
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/model/document/FrameSelection.h"
#include "editor/model/document/Layer.h"
#include "editor/model/selection/SelectedFragment.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tevra::model::testing {
namespace {

// Each test starts from a freshly built sample scheme, so selections, zoom and origin changes made
// by one test never reach another.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override { sample = buildSampleScheme(host); }
    DShape& shape() { return *sample.shape; }
    DSelectedShape& selection() { return *shape().selection(); }
    // The selection's layer keeps bound records in four lists sorted by left, top, right and
    // bottom edge, plus a list of visible entries.
    DSelectedLayer& selectionLayer() { return selection().selectionLayer(); }
    DEntity& captionOf(DEntity& entity) { return *entity.caption(); }
    // Adds without clearing, in the order given, so this order becomes the order of the selected
    // list.
    void selectAll(std::initializer_list<DEntity*> entities)
    {
        for (DEntity* entity : entities)
            entity->SetSelected(shape(), true);
    }
    // The four sorted lists of the selection layer as sets of records.
    std::vector<std::set<const DBoundRecord*>> sortedListSets()
    {
        const DSelectedLayer& layer = selectionLayer();
        std::vector<std::set<const DBoundRecord*>> sets;
        // Sets rather than the lists themselves, so these checks test membership of each list; the
        // sort order of byLeft is checked on its own elsewhere.
        for (const auto* list : {&layer.byLeft(), &layer.byTop(), &layer.byRight(), &layer.byBottom()})
            sets.emplace_back(list->begin(), list->end());
        return sets;
    }
    // Copies a record's four edges so they can be compared with an entity's index bounds.
    static PixelRect rectOf(const DBoundRecord& r) { return {r.left, r.top, r.right, r.bottom}; }

    SelectionHost host;
    SampleScheme sample;
};

// The selection's record keeping as entities come and go: one entity, two, back to one, none, and
// a clear of three.
TEST_F(SelectionTest, OneEntityHasAPrivateRecordTwoShareTheirOwnAndTheLastOneLeavingEmptiesTheLists)
{
    DEntity& a = *sample.objectA;
    DEntity& b = *sample.objectB;

    a.SetSelected(shape(), true);
    ASSERT_EQ(shape().SelectedCount(), 1);
    // With exactly one entity selected, the selection layer holds a record of its own, separate
    // from the entity's record but with the same index bounds and list index.
    const DBoundRecord* single = selectionLayer().privateRecord();
    ASSERT_NE(single, nullptr);
    EXPECT_NE(single, a.boundRecord());
    EXPECT_EQ(rectOf(*single), a.getIndexBounds());
    EXPECT_EQ(single->entityIndex, a.ListIndex());
    for (const auto& set : sortedListSets())
        EXPECT_EQ(set, std::set<const DBoundRecord*>{single});

    // A second entity drops the private record; the sorted lists now hold the entities' own
    // records, stamped with their places in the selection, 0 and 1.
    b.SetSelected(shape(), true);
    ASSERT_EQ(shape().SelectedCount(), 2);
    EXPECT_EQ(selectionLayer().privateRecord(), nullptr);
    for (const auto& set : sortedListSets())
        EXPECT_EQ(set, (std::set<const DBoundRecord*>{a.boundRecord(), b.boundRecord()}));
    EXPECT_EQ(a.boundRecord()->selectionIndex, 0);
    EXPECT_EQ(b.boundRecord()->selectionIndex, 1);

    // When a removal leaves one entity, a private record built from the remaining entity's bounds
    // takes the shared records' place.
    a.SetSelected(shape(), false);
    ASSERT_EQ(selection().SelectedList(), std::vector<DEntity*>{&b});
    single = selectionLayer().privateRecord();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(rectOf(*single), b.getIndexBounds());
    for (const auto& set : sortedListSets())
        EXPECT_EQ(set, std::set<const DBoundRecord*>{single});

    b.SetSelected(shape(), false);
    EXPECT_EQ(shape().SelectedCount(), 0);
    // The last removal leaves no private record, empty sorted lists and an empty visible list.
    EXPECT_EQ(selectionLayer().privateRecord(), nullptr);
    for (const auto& set : sortedListSets())
        EXPECT_TRUE(set.empty());
    EXPECT_TRUE(selectionLayer().visibleList().empty());
    EXPECT_FALSE(a.testState(kStateSelected) || b.testState(kStateSelected));
    // The entities' own layers keep their records.
    EXPECT_EQ(shape().layer(kLayerObjects).byLeft().size(), 2u);

    // Emptying a selection of several leaves every record with its entity and its own layer.
    const DBoundRecord* ownA = a.boundRecord();
    // Clearing a selection of three must not take any record from its entity or from the entity's
    // own layer.
    selectAll({&a, &b, sample.pipe});
    shape().ClearSelection();
    EXPECT_EQ(a.boundRecord(), ownA);
    const auto& objectRecords = shape().layer(kLayerObjects).byLeft();
    EXPECT_NE(std::find(objectRecords.begin(), objectRecords.end(), ownA), objectRecords.end());
    for (const auto& set : sortedListSets())
        EXPECT_TRUE(set.empty());
}

// Removing the pipe from position 1 of three moves object B from position 2 to 1, so the stamps
// stay equal to the places in the list.
TEST_F(SelectionTest, RemovingFromTheMiddleRestampsTheLaterPositions)
{
    selectAll({sample.objectA, sample.pipe, sample.objectB});
    sample.pipe->SetSelected(shape(), false);
    EXPECT_EQ(selection().SelectedList(), (std::vector<DEntity*>{sample.objectA, sample.objectB}));
    EXPECT_EQ(sample.objectA->boundRecord()->selectionIndex, 0);
    EXPECT_EQ(sample.objectB->boundRecord()->selectionIndex, 1);
    for (const auto& set : sortedListSets())
        EXPECT_EQ(set, (std::set<const DBoundRecord*>{sample.objectA->boundRecord(), sample.objectB->boundRecord()}));
}

// One entity shows no frame of its own; two or more get an axis-parallel frame round the union of
// their index bounds.
TEST_F(SelectionTest, FrameOnlyFromTwoEntitiesAxisParallelRoundAllIndexBounds)
{
    struct Case {
        const char* name;
        std::vector<DEntity*> entities;
    };
    const std::vector<Case> cases{
        {"one object", {sample.objectA}},
        {"two objects", {sample.objectA, sample.objectB}},
        {"objects and pipe", {sample.objectB, sample.pipe, sample.objectA}},
        {"polygon and polyline", {shape().layer(1).GetEntity(0), shape().layer(3).GetEntity(0)}},
    };
    for (const Case& c : cases) {
        shape().ClearSelection();
        for (DEntity* entity : c.entities)
            entity->SetSelected(shape(), true);
        RectangleRecorder recorder;
        selection().UpdateFrame(recorder);
        DSelectedFragment& frame = selection().fragment();
        // With one entity the selection stands for that entity itself and UpdateFrame draws
        // nothing.
        if (c.entities.size() == 1) {
            EXPECT_EQ(selection().GetSelectionEntity(), c.entities.front()) << c.name;
            EXPECT_TRUE(recorder.rectangles.empty()) << c.name;
            continue;
        }
        // With two or more the fragment stands for the selection and UpdateFrame draws exactly one
        // rectangle, the fragment's FrameRect.
        EXPECT_EQ(selection().GetSelectionEntity(), &frame) << c.name;
        ASSERT_EQ(recorder.rectangles.size(), 1u) << c.name;
        EXPECT_EQ(recorder.rectangles.front(), frame.FrameRect(shape())) << c.name;

        // The union of the index bounds, converted to world units about the screen centre.
        PixelRect u = c.entities.front()->getIndexBounds();
        // Grows the union edge by edge: bounds {10,20,30,40} and {25,5,50,35} give {10,5,50,40}.
        for (DEntity* entity : c.entities) {
            const PixelRect r = entity->getIndexBounds();
            u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
                 std::max(u.bottom, r.bottom)};
        }
        const PixelPoint centre = shape().GetScreenCentre();
        // Pixels from the screen centre times world units per grid pixel step, rounded with
        // roundEven: with StepX 1000 and a grid step of 20 pixels, 10 pixels right of centre gives
        // 500.
        const auto worldX = [&](int32_t px) {
            return roundEven(static_cast<long double>(px - centre.x) * shape().view().scale().StepX /
                             shape().view().gridStepPixelsX());
        };
        // Measured centre minus pixel, because screen y grows downward while a world top lies
        // above its bottom.
        const auto worldY = [&](int32_t py) {
            return roundEven(static_cast<long double>(centre.y - py) * shape().view().scale().StepY /
                             shape().view().gridStepPixelsY());
        };
        const int32_t left = worldX(u.left), right = worldX(u.right), top = worldY(u.top), bottom = worldY(u.bottom);
        // Vertices run top-left, top-right, bottom-right, bottom-left, in world units.
        EXPECT_EQ(frame.vertices(), (PointArray{{left, top}, {right, top}, {right, bottom}, {left, bottom}})) << c.name;
        EXPECT_EQ(frame.screenRect(), u) << c.name;
        EXPECT_EQ(frame.getIndexBounds(), u) << c.name;
        // Each key point sits on the vertex with the same index.
        for (size_t i = 0; i < frame.keyPoints().size(); ++i)
            EXPECT_EQ(*frame.keyPoints()[i]->position, frame.vertices()[i]) << c.name;
        // Every entity's world bounds lie within the frame; since world y grows upward, the
        // top-left y is at most the frame's top.
        for (DEntity* entity : c.entities) {
            EXPECT_GE(entity->boundsTopLeft().x, left) << c.name;
            EXPECT_LE(entity->boundsTopLeft().y, top) << c.name;
            EXPECT_LE(entity->boundsBottomRight().x, right) << c.name;
            EXPECT_GE(entity->boundsBottomRight().y, bottom) << c.name;
        }
    }
}

// A caption selected with its owner is left out of a copy, in either order of selection; a caption
// selected alone, or without its owner, is copied.
TEST_F(SelectionTest, CopyLeavesOutACaptionSelectedWithItsOwner)
{
    DEntity& captionA = captionOf(*sample.objectA);
    DEntity& captionB = captionOf(*sample.objectB);
    struct Case {
        const char* name;
        std::vector<DEntity*> selected;
        std::vector<DEntity*> copied;
    };
    const std::vector<Case> cases{
        {"object and its caption", {sample.objectA, &captionA}, {sample.objectA}},
        {"caption before its object", {&captionA, sample.objectA}, {sample.objectA}},
        {"caption alone", {&captionA}, {&captionA}},
        {"object alone", {sample.objectA}, {sample.objectA}},
        {"pipe, object, other caption",
         {sample.pipe, sample.objectB, &captionA},
         {sample.pipe, sample.objectB, &captionA}},
        {"both pairs", {sample.objectA, &captionA, &captionB, sample.objectB}, {sample.objectA, sample.objectB}},
    };
    for (const Case& c : cases) {
        shape().ClearSelection();
        for (DEntity* entity : c.selected)
            entity->SetSelected(shape(), true);
        // A fresh copy is held only by this reference, belongs to the source shape and carries the
        // selection's change time.
        const ShapeReference<DSelectedShape> copy = selection().CreateCopy();
        EXPECT_EQ(copy->SelectedList(), c.copied) << c.name;
        EXPECT_EQ(copy->changeTime(), selection().changeTime()) << c.name;
        EXPECT_EQ(copy->referenceCount(), 1) << c.name;
        EXPECT_EQ(&copy->owner(), &shape()) << c.name;
        // Making the copy must not change the live selection or its order.
        EXPECT_EQ(selection().SelectedList(), c.selected) << c.name << ": the selection itself is unchanged";
    }
}

TEST_F(SelectionTest, EveryChangeGivesANewChangeTimeAndTheFrameRenewsItsCopy)
{
    // The starting time is kept too, so the first change must also be later than it.
    std::vector<uint64_t> times{selection().changeTime()};
    const auto note = [&] { times.push_back(selection().changeTime()); };
    sample.objectA->SetSelected(shape(), true);
    note();
    sample.objectB->SetSelected(shape(), true);
    note();
    // Without a change in between, both calls return the same cached copy; three references are
    // the fragment's cache and these two holders.
    ShapeReference<DSelectedShape> first = selection().fragment().GetSelectionCopy();
    ShapeReference<DSelectedShape> again = selection().fragment().GetSelectionCopy();
    EXPECT_EQ(first.get(), again.get()) << "unchanged selection: the cached copy is reused";
    EXPECT_EQ(first->referenceCount(), 3) << "the frame's reference and two callers";

    // After a change the fragment builds a new copy and drops its hold on the old one, which keeps
    // the two entities it had when it was made.
    sample.objectB->SetSelected(shape(), false);
    note();
    ShapeReference<DSelectedShape> renewed = selection().fragment().GetSelectionCopy();
    EXPECT_NE(renewed.get(), first.get());
    EXPECT_EQ(renewed->SelectedList(), std::vector<DEntity*>{sample.objectA});
    EXPECT_EQ(first->referenceCount(), 2) << "the frame let go of the old copy";
    EXPECT_EQ(first->SelectedList(), (std::vector<DEntity*>{sample.objectA, sample.objectB})) << "frozen";

    // AddList, ClearSelection and AddLayer each count as changes; after clearing, the fragment
    // holds no cached copy.
    selection().AddList({sample.pipe});
    note();
    shape().ClearSelection();
    note();
    EXPECT_FALSE(selection().fragment().hasCachedCopy());
    selection().AddLayer(shape().layer(kLayerObjects));
    note();
    // Strictly increasing: no two changes share a time.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i], times[i - 1]) << "change " << i;
}

TEST_F(SelectionTest, ShapeReferencesCountTheirHolders)
{
    ShapeReference<DSelectedShape> copy = selection().CreateCopy();
    EXPECT_EQ(copy->referenceCount(), 1);
    {
        ShapeReference<DSelectedShape> second = copy;
        EXPECT_EQ(copy->referenceCount(), 2);
        // Moving hands the hold over without changing the count and leaves the source empty.
        ShapeReference<DSelectedShape> moved = std::move(second);
        EXPECT_EQ(copy->referenceCount(), 2);
        EXPECT_FALSE(second);
    }
    EXPECT_EQ(copy->referenceCount(), 1);
    copy.reset(); // the last reference destroys the copy (the sanitizer build sees a leak or a double free)
    EXPECT_FALSE(copy);
}

// SelectInFrame applies frame catching to the selection; each case starts from an empty selection.
TEST_F(SelectionTest, FrameSelectionCases)
{
    struct Case {
        const char* name;
        WorldFrame frame;
        std::vector<DEntity*> selected;
    };
    const std::vector<Case> cases{
        {"pipe crossing the frame, polygon round it", {-10000, 30000, 10000, 20000}, {sample.pipe}},
        {"object on its bounds and the pipe ending there",
         {-105000, 5000, -95000, -5000},
         {sample.pipe, sample.objectA}},
        {"empty frame", {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        shape().ClearSelection();
        const WorldFrame& f = c.frame;
        // The view's frame gets the same world edges as the screen corners passed to
        // SelectInFrame, so both describe one frame.
        shape().view().setFrame(true, f.left, f.top, f.right, f.bottom);
        shape().SelectInFrame({shape().WorldToScreenX(f.left), shape().WorldToScreenY(f.top)},
                              {shape().WorldToScreenX(f.right), shape().WorldToScreenY(f.bottom)});
        // Entities are added in the order they are caught, the pipe before object A.
        EXPECT_EQ(selection().SelectedList(), c.selected) << c.name;
        for (DEntity* entity : c.selected)
            EXPECT_TRUE(entity->testState(kStateSelected)) << c.name;
        // Every entity selected here lies in the default view, so each also enters the visible
        // list.
        EXPECT_EQ(selection().selectionLayer().visibleList().size(), c.selected.size()) << c.name;
    }
}

TEST_F(SelectionTest, FrameSelectionAddsToWhatIsSelectedOnlyOnce)
{
    sample.objectA->SetSelected(shape(), true);
    const auto selectFrame = [&](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        shape().view().setFrame(true, left, top, right, bottom);
        shape().SelectInFrame({shape().WorldToScreenX(left), shape().WorldToScreenY(top)},
                              {shape().WorldToScreenX(right), shape().WorldToScreenY(bottom)});
    };
    // Object A is already selected: only the pipe is appended, and with two entities there is no
    // private record.
    selectFrame(-105000, 5000, -95000, -5000); // catches the pipe and object A again
    EXPECT_EQ(selection().SelectedList(), (std::vector<DEntity*>{sample.objectA, sample.pipe}));
    EXPECT_EQ(selectionLayer().privateRecord(), nullptr);
    // The same frame again adds nothing, since both entities it catches are already selected.
    selectFrame(-105000, 5000, -95000, -5000);
    EXPECT_EQ(shape().SelectedCount(), 2);
}

// SelectAllVisible must skip a removed polyline, the entities of a hidden layer, and captions and
// objects on the pipe.
TEST_F(SelectionTest, SelectAllTakesLiveEntitiesOfVisibleLayersThatAreNotDerived)
{
    DEntity& polyline = *shape().layer(3).GetEntity(0);
    polyline.setState(kStateRemoved, true);
    shape().layer(1).SetVisible(shape(), false);
    // Cleared so the cursor record shows only what SelectAllVisible sets.
    host.cursors.clear();

    shape().SelectAllVisible();

    const std::vector<DEntity*> expected{shape().layer(0).GetEntity(0), sample.pipe, sample.objectA, sample.objectB};
    EXPECT_EQ(selection().SelectedList(), expected);
    for (DEntity* entity : shape().allEntities())
        EXPECT_EQ(entity->testState(kStateSelected),
                  std::find(expected.begin(), expected.end(), entity) != expected.end());
    // The wait cursor comes first, and the default cursor is current once selecting is done.
    EXPECT_EQ(host.cursors.front(), CursorShape::Wait);
    EXPECT_EQ(host.current, CursorShape::Default);
    for (const auto& set : sortedListSets())
        EXPECT_EQ(set.size(), expected.size());
    // Bulk selection still leaves byLeft ascending by left edge.
    EXPECT_TRUE(std::is_sorted(selectionLayer().byLeft().begin(), selectionLayer().byLeft().end(),
                               [](const DBoundRecord* a, const DBoundRecord* b) { return a->left < b->left; }));
}

TEST_F(SelectionTest, SelectionQueriesByPositionForTheOwnersView)
{
    selectAll({sample.objectA, sample.pipe, sample.objectB, shape().layer(0).GetEntity(0)});
    sample.pipe->SetSelected(shape(), false);
    // The view in index coordinates runs from the origin offset to that offset plus the host's
    // view size; an entity counts as visible when its index bounds meet it, in selected-list
    // order.
    const auto expectedVisible = [&] {
        const PixelPoint o = shape().view().originOffset();
        const PixelRect view{o.x, o.y, o.x + host.viewWidth(), o.y + host.viewHeight()};
        std::vector<DEntity*> visible;
        for (DEntity* entity : selection().SelectedList())
            if (rectsMeet(entity->getIndexBounds(), view))
                visible.push_back(entity);
        return visible;
    };
    for (PixelPoint origin : {PixelPoint{0, 0}, PixelPoint{300, 0}, PixelPoint{-380, 0}, PixelPoint{5000, 5000}}) {
        // Grid step and visible lists are refreshed after each origin change, before the visible
        // list is compared.
        shape().view().setOriginOffset(origin);
        shape().UpdateGridStep();
        shape().UpdateVisible();
        EXPECT_EQ(selectionLayer().visibleList(), expectedVisible()) << origin.x << "," << origin.y;
    }
}

TEST_F(SelectionTest, ZoomKeepsTheSingleRecordInStep)
{
    sample.objectA->SetSelected(shape(), true);
    const PixelRect before = rectOf(*selectionLayer().privateRecord());
    // Doubling the zoom changes the index bounds; once grid step and visible layers are
    // recalculated, the private record must follow the entity's new bounds.
    shape().SetZoom(shape().view().scale().Zoom * 2, false);
    shape().UpdateGridStep();
    shape().RecalcVisibleLayers();
    EXPECT_EQ(rectOf(*selectionLayer().privateRecord()), sample.objectA->getIndexBounds());
    EXPECT_NE(rectOf(*selectionLayer().privateRecord()), before);
}

TEST_F(SelectionTest, HidingALayerTakesItsEntitiesOutOfTheSelection)
{
    DEntity& polygon = *shape().layer(1).GetEntity(0);
    selectAll({sample.objectA, &polygon, sample.objectB});
    // Only object-layer entities leave; the polygon stays alone and so gets a private record with
    // its own bounds.
    selection().RemoveLayerEntities(kLayerObjects);
    EXPECT_EQ(selection().SelectedList(), std::vector<DEntity*>{&polygon});
    ASSERT_NE(selectionLayer().privateRecord(), nullptr);
    EXPECT_EQ(rectOf(*selectionLayer().privateRecord()), polygon.getIndexBounds());
    EXPECT_FALSE(sample.objectA->testState(kStateSelected));
    // Selectable again as before.
    sample.objectA->SetSelected(shape(), true);
    EXPECT_EQ(selection().SelectedList(), (std::vector<DEntity*>{&polygon, sample.objectA}));
    EXPECT_EQ(sample.objectA->boundRecord()->selectionIndex, 1);
    EXPECT_EQ(polygon.boundRecord()->selectionIndex, 0);
}

// A moving shape of its own entities, shown in the sample scheme's view.
class TestMovingShape : public DMovingShape {
public:
    // Layers are created in the constructor, so entities can be added right after construction.
    explicit TestMovingShape(DShape& owner) : DMovingShape(owner) { createLayers(); }
};

TEST_F(SelectionTest, MovingShapeIndexesItsEntitiesForTheOwnersView)
{
    // Adopts the new object with a count of one, which the final check confirms.
    auto moving = ShapeReference<TestMovingShape>::adopt(new TestMovingShape(shape()));
    // One object at the world origin and one far to the right, at x 390000, outside the owner's
    // view.
    DEntity& near = moving->addEntity(makeEntity<TestObject>(*moving, makeParams(kKindObject, {{0, 0}}), kKindObject));
    DEntity& far =
        moving->addEntity(makeEntity<TestObject>(*moving, makeParams(kKindObject, {{390000, 0}}), kKindObject));
    host.current = CursorShape::Cross;
    host.cursors.clear();

    // Indexing shows the wait cursor, then restores the Cross cursor set above rather than the
    // default.
    moving->BuildIndexFor(shape());
    EXPECT_EQ(host.cursors, (std::vector<CursorShape>{CursorShape::Wait, CursorShape::Cross}))
        << "the hourglass, then the cursor that was shown before";
    // Each index box is ten pixels square about the owner's screen point, shifted by its origin
    // offset: a point at (400,300) with offset (0,0) gives {395,295,405,305}.
    for (DEntity* entity : {&near, &far}) {
        const PixelPoint at = shape().WorldToScreen(entity->vertices().front());
        const PixelPoint origin = shape().view().originOffset();
        // Index coordinates: the owner's pixels with its origin offset at zero.
        EXPECT_EQ(entity->getIndexBounds(),
                  (PixelRect{at.x + origin.x - 5, at.y + origin.y - 5, at.x + origin.x + 5, at.y + origin.y + 5}));
    }
    moving->UpdateVisible();
    EXPECT_EQ(moving->layer(kLayerObjects).visibleList(), std::vector<DEntity*>{&near}) << "the owner's view only";

    // Moving the far object into view is seen only after bounds, sort and visible list are
    // recalculated in this order.
    far.vertices().front() = {1000, 0};
    moving->RecalcBoundsFor(shape());
    moving->SortIndexes();
    moving->UpdateVisibleFor(shape());
    EXPECT_EQ(moving->layer(kLayerObjects).visibleList(), (std::vector<DEntity*>{&near, &far}));
    EXPECT_EQ(moving->referenceCount(), 1);
}

TEST_F(SelectionTest, ColouringTheSelectionSkipsEntitiesOfDerivedLayers)
{
    DEntity& onPipe = *sample.pipe->inLineObjects().front();
    DEntity& captionA = *sample.objectA->caption();
    // Returns false when nothing is selected.
    EXPECT_FALSE(shape().ColorSelection()) << "nothing selected";
    selectAll({&onPipe, &captionA});
    // Returns false when the selection holds only captions and objects on pipes.
    EXPECT_FALSE(shape().ColorSelection()) << "objects on pipes and captions change colour with their owners";
    selectAll({sample.objectA});
    // With object A added, its caption takes the drawing colour too, while the object on the pipe,
    // though selected, keeps its own.
    EXPECT_TRUE(shape().ColorSelection());
    EXPECT_EQ(sample.objectA->params().penColour, host.drawingColour);
    EXPECT_EQ(captionA.params().penColour, host.drawingColour) << "the caption follows its owner";
    EXPECT_NE(onPipe.params().penColour, host.drawingColour);
}

// Reindexing a single selected entity after its vertex moves must also update the selection's
// private record.
TEST_F(SelectionTest, ReindexedSingleEntityTakesItsPrivateRecordAlong)
{
    sample.objectA->SetSelected(shape(), true);
    sample.objectA->vertices().front() = {-60000, 20000};
    sample.objectA->reindex(shape());
    EXPECT_EQ(rectOf(*selectionLayer().privateRecord()), sample.objectA->getIndexBounds());
    EXPECT_EQ(rectOf(*selectionLayer().privateRecord()), rectOf(*sample.objectA->boundRecord()));
}

// RebuildIndexes empties the selection and clears each entity's selected state.
TEST_F(SelectionTest, NewIndexesClearTheSelection)
{
    selectAll({sample.objectA, sample.objectB});
    shape().RebuildIndexes();
    EXPECT_EQ(shape().SelectedCount(), 0);
    EXPECT_FALSE(sample.objectA->testState(kStateSelected));
    EXPECT_FALSE(sample.objectB->testState(kStateSelected));
}

TEST_F(SelectionTest, ReadDocumentHasRealFigureLayersAndAnEmptySelection)
{
    const std::string body = bodyOf(shape());
    tevra::ByteReader in(body);
    auto read = DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    for (int number = 0; number < kLayerCount; ++number)
        EXPECT_EQ(dynamic_cast<DRealLayer*>(&read->layer(number)) != nullptr, isFigureLayer(number)) << number;
    ASSERT_NE(read->selection(), nullptr);
    EXPECT_EQ(read->SelectedCount(), 0);
    // The selection exists but holds nothing, and its owner is the shape that was read.
    EXPECT_EQ(read->selection()->selection(), nullptr) << "a selection has no selection of its own";
    EXPECT_EQ(&read->selection()->owner(), read.get());
}

} // namespace
} // namespace tevra::model::testing
