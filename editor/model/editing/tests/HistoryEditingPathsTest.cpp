// The editing paths that record themselves in the window's history: a polyline vertex dragged
// with the mouse, an entity committed by a drawing tool, and a deletion's status in the tables.
#include "editor/model/testsupport/HistoryEditing.h"

#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tevra::model::testing {
namespace {

// Lists the vertices of each object on the line in the line's order, so a comparison notices any
// of them moving or the count changing.
std::vector<PointArray> objectPositions(const DEntity& entity)
{
    std::vector<PointArray> positions;
    for (const DEntity* object : entity.inLineObjects())
        positions.push_back(object->vertices());
    return positions;
}

TEST_F(HistoryEditing, DraggedVertexIsOneRecordAndTheObjectsOnTheLineFollowUndo)
{
    DPolyline& line = *scheme.line;
    const PointArray before = line.vertices();
    const auto objectsBefore = objectPositions(line);
    const PixelPoint vertex = shape().WorldToScreen({40000, 0});
    // The pointer first hovers over the screen point of (40000, 0) with no button pressed, then
    // presses there, drags to (60000, -20000) and releases.
    line.editMouseMove(shape(), 0, vertex.x, vertex.y);
    line.editMouseDown(shape(), kButtonLeft, kShiftLeftButton, vertex.x, vertex.y);
    const PixelPoint to = shape().WorldToScreen({60000, -20000});
    line.editMouseMove(shape(), kShiftLeftButton, to.x, to.y);
    line.editMouseUp(shape(), kButtonLeft, kShiftLeftButton, to.x, to.y);
    const PointArray after = line.vertices();
    const auto objectsAfter = objectPositions(line);
    ASSERT_NE(after, before);
    ASSERT_NE(objectsAfter, objectsBefore);
    // The whole drag, line and objects together, is one MoveEntity record, so one undo and one
    // redo move them all.
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_EQ(host.list.At(0).kind(), HistoryKind::MoveEntity);

    host.list.Undo();
    EXPECT_EQ(line.vertices(), before);
    EXPECT_EQ(objectPositions(line), objectsBefore);
    host.list.Redo();
    EXPECT_EQ(line.vertices(), after);
    EXPECT_EQ(objectPositions(line), objectsAfter);
}

TEST_F(HistoryEditing, CommittedCreationIsUndoneAndFreedWhenANewChangeComes)
{
    auto created = makePolyline<DPolyline>(shape(), makeParams(kKindPolyline, {{1000, 1000}, {9000, 1000}}));
    DPolyline* raw = created.get();
    shape().creation().Begin(std::move(created));
    // Committing through creation adds one record for the new polyline.
    shape().CommitCreatedEntity(true);
    ASSERT_EQ(host.list.Count(), 1);
    DLayer& layer = shape().layer(raw->layerNumber());
    // The layer slot is one less than listIndex, as the next check confirms.
    const int32_t entry = raw->listIndex() - 1;
    ASSERT_EQ(layer.GetEntity(entry), raw);

    host.list.Undo();
    EXPECT_TRUE(raw->testState(kStateRemoved));
    std::vector<DEntity*> found;
    layer.QueryRect({-100000, -100000}, {100000, 100000}, found);
    EXPECT_EQ(std::count(found.begin(), found.end(), raw), 0) << "a removed entity is not found";
    host.list.Redo();
    EXPECT_FALSE(raw->testState(kStateRemoved));
    // The creation is left undone, so the next change drops it from the redo tail.
    host.list.Undo();

    // A color change on another entity drops the undone creation: its layer slot is emptied and
    // only the color record remains.
    ChangeColor(host.list, shape(), {scheme.outline}, 0x00FF00);
    EXPECT_EQ(layer.GetEntity(entry), nullptr) << "the undone creation is let go";
    EXPECT_EQ(host.list.Count(), 1);
}

} // namespace
} // namespace tevra::model::testing

#include "editor/model/testsupport/RecordTestEntities.h"

namespace tevra::model::testing {
namespace {

// A window with real scheme tables and a history.
class TablesHistoryHost : public TablesHost {
public:
    // The history returned is this host's list, so deletions made through the shape are recorded
    // there.
    THistoryList* history() override { return &list; }
    RecordingOwner owner;
    // owner is declared before list, so it is built first and the list can take it.
    THistoryList list{owner};
};

TEST(HistoryRecords, DeletionSetsStatusThreeAndUndoPutsBackTheStatusItHad)
{
    registerTestEntities();
    TablesHistoryHost host;
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    host.owner.shape = shape.get();
    auto& chamber = addNewEntity<RecordObject>(*shape, makeParams(kKindObject, {{0, 0}}), 4);
    for (const char* suffix : {"tk", ""})
        host.createTable(suffix);
    // The entity is added before the tables exist, and WriteAllRecords then writes its rows into
    // them.
    shape->WriteAllRecords(false);
    shape->SetRecordsStatus({-1}, 0);
    dbf::Table& tk = host.table("tk");
    ASSERT_EQ(fieldAt(tk, 1, "Status"), "0");

    ASSERT_TRUE(shape->DeleteEntities(true, {&chamber}));
    EXPECT_TRUE(chamber.testState(kStateRemoved));
    // A deletion marks the row with status 3 in both tables, and undo writes back the 0 it had
    // before.
    EXPECT_EQ(fieldAt(tk, 1, "Status"), "3");
    EXPECT_EQ(fieldAt(host.table(""), 1, "Status"), "3");
    host.list.Undo();
    EXPECT_FALSE(chamber.testState(kStateRemoved));
    EXPECT_EQ(fieldAt(tk, 1, "Status"), "0");
    EXPECT_EQ(fieldAt(host.table(""), 1, "Status"), "0");
    host.list.Redo();
    EXPECT_EQ(fieldAt(tk, 1, "Status"), "3");
    host.list.ClearAll(false);
    EXPECT_EQ(fieldAt(tk, 1, "Status"), "0") << "closing without saving rolls the deletion back";
}

} // namespace
} // namespace tevra::model::testing
