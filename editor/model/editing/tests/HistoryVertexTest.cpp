// Records of vertices and pipe ends: a vertex inserted or deleted by the user is one record whose
// undo gives every object on the polyline its own place back; a pipe end moved to another object
// is one record whose undo puts the attachment and the section's end fields back (real tables).
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/NetworkHistoryFixture.h"

#include "editor/model/document/Layer.h"
#include "editor/model/history/PolylineHistory.h"
#include "editor/model/objects/InLineObjects.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

// Helpers over NetworkHistoryFixture, whose shape and host the tests use; host.list is the history
// whose records the tests count, undo and redo.
class VertexHistory : public NetworkHistoryFixture {
protected:
    // The reference is taken before the unique_ptr is moved into the shape, because line is empty
    // after the move. Indexes and visibility are rebuilt so the new polyline takes part in later
    // lookups.
    DPolyline& addLine(PointArray points)
    {
        auto line = std::make_unique<DPolyline>();
        line->createFromParams(*shape, makeParams(kKindPolyline, std::move(points)));
        DPolyline& made = *line;
        shape->addEntity(std::move(line));
        shape->RebuildIndexes();
        shape->UpdateVisible();
        return made;
    }
    // Seeks the pipe's own record in the "uch" table and returns the trimmed field. If the seek
    // fails, the result is "<no record>", so a lost record fails a comparison instead of reading
    // whatever record is current.
    std::string sectionField(const DPipe& pipe, const char* field)
    {
        dbf::Table& table = host.table("uch");
        return pipe.SeekRecord(*shape, &table) ? storage::TrimmedField(table, field) : std::string("<no record>");
    }
};

TEST_F(VertexHistory, AnInsertedVertexUndoesAndRedoesWithTheObjectsOwnPlaces)
{
    DPolyline& line = addLine({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}});
    // Objects on segments 1, 3 and 2 (0-based), each at its own place.
    DInLineObject& a = AddInLineObject(kValve, line, *shape, 0.5f, 2);
    // The expectations below show segment 2 being split by the insertion: b, on segment 3, moves
    // to 4, and c stays on 2 but gets a new point on the shorter half.
    DInLineObject& b = AddInLineObject(kValve, line, *shape, 0.5f, 4);
    DInLineObject& c = AddInLineObject(kValve, line, *shape, 0.25f, 3);
    // Snapshots taken before the edit; undo must bring back exactly these and not recompute
    // placements from the restored line.
    const PointArray before = line.vertices();
    const DInLinePlacement placeA = a.placement();
    const DInLinePlacement placeB = b.placement();
    const DInLinePlacement placeC = c.placement();
    const WorldPoint whereC = c.vertices().front();

    line.InsertPoint(*shape, {250, 50}, 2);
    // Three objects change placement, yet the insertion is a single record.
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_EQ(host.list.At(0).kind(), HistoryKind::AddDeletePoint);
    EXPECT_EQ(b.placement().segment, 4);
    EXPECT_EQ(c.placement().segment, 2);
    EXPECT_NE(c.vertices().front(), whereC) << "on the shorter first half now";
    const PointArray after = line.vertices();

    host.list.Undo();
    EXPECT_EQ(line.vertices(), before);
    EXPECT_EQ(a.placement().segment, placeA.segment);
    EXPECT_EQ(b.placement().segment, placeB.segment);
    EXPECT_EQ(c.placement().segment, placeC.segment);
    EXPECT_FLOAT_EQ(c.placement().position, placeC.position);
    EXPECT_EQ(c.vertices().front(), whereC);
    // Undo replays the record without appending a new one, so the count stays at 1.
    EXPECT_EQ(host.list.Count(), 1) << "replaying records nothing";

    host.list.Redo();
    EXPECT_EQ(line.vertices(), after);
    EXPECT_EQ(b.placement().segment, 4);
    // Redo rebuilds the key points as well as the vertices, one per vertex.
    EXPECT_EQ(line.keyPoints().size(), after.size());
    // Every entry of the in-line objects' layer is emptied before the test ends.
    for (int i = 0; i < shape->layer(kLayerInLineObjects).Count(); ++i)
        shape->layer(kLayerInLineObjects).EmptyEntry(i);
}

TEST_F(VertexHistory, ADeletedVertexComesBackAtItsPlaceWithTheObjectsPlaces)
{
    DPolyline& line = addLine({{0, 0}, {100, 0}, {200, 100}, {300, 0}});
    DInLineObject& onMerged = AddInLineObject(kValve, line, *shape, 0.5f, 3); // segment 2
    DInLineObject& onFirst = AddInLineObject(kValve, line, *shape, 0.5f, 1);  // segment 0
    const PointArray before = line.vertices();
    const DInLinePlacement placeMerged = onMerged.placement();
    const WorldPoint whereMerged = onMerged.vertices().front();
    const WorldPoint whereFirst = onFirst.vertices().front();

    // Removing vertex 2, which is (200, 100), joins segments 1 and 2 into one. The straight result
    // is {0,0}, {100,0}, {300,0}.
    line.DeletePoint(*shape, 2);
    ASSERT_EQ(host.list.Count(), 1);
    EXPECT_EQ(line.vertices(), (PointArray{{0, 0}, {100, 0}, {300, 0}}));
    host.list.Undo();
    EXPECT_EQ(line.vertices(), before);
    EXPECT_EQ(onMerged.placement().segment, placeMerged.segment);
    EXPECT_EQ(onMerged.vertices().front(), whereMerged);
    // onFirst lies before the deleted vertex, but its world point is checked too.
    EXPECT_EQ(onFirst.vertices().front(), whereFirst);
    host.list.Redo();
    EXPECT_EQ(line.vertices(), (PointArray{{0, 0}, {100, 0}, {300, 0}}));
    for (int i = 0; i < shape->layer(kLayerInLineObjects).Count(); ++i)
        shape->layer(kLayerInLineObjects).EmptyEntry(i);
}

TEST_F(VertexHistory, AReattachedPipeEndUndoesItsAttachmentAndItsEndFields)
{
    DObject& source = placeObject(*shape, 0, {0, 0});
    DObject& chamber = placeObject(*shape, 4, {40000, 0});
    DObject& other = placeObject(*shape, 4, {40000, 30000});
    // The section gets one middle vertex at (20000, 0) and ends on chamber at (40000, 0).
    DPipe* pipe = drawSection(*shape, source, {{20000, 0}}, chamber);
    ASSERT_NE(pipe, nullptr);
    // Drawing the section has already added records, so the reattach record is looked for at this
    // index.
    const int32_t before = host.list.Count();
    const std::string nomerBefore = sectionField(*pipe, "Nomer2");
    const std::string naimBefore = sectionField(*pipe, "Naim2");
    // Nomer2 holds the end object's entity id as text, and that is the field the reattach must
    // rewrite.
    ASSERT_EQ(nomerBefore, std::to_string(chamber.entityId()));

    // End index 1 is the far end: its last vertex moves onto other at (40000, 30000).
    pipe->ReattachEnd(*shape, 1, other);
    ASSERT_EQ(host.list.Count(), before + 1);
    EXPECT_EQ(host.list.At(before).kind(), HistoryKind::ReattachPipeEnd);
    EXPECT_EQ(pipe->endObject(), &other);
    EXPECT_EQ(pipe->vertices().back(), (WorldPoint{40000, 30000}));
    EXPECT_EQ(sectionField(*pipe, "Nomer2"), std::to_string(other.entityId()));

    host.list.Undo();
    EXPECT_EQ(pipe->endObject(), &chamber);
    EXPECT_EQ(pipe->vertices().back(), (WorldPoint{40000, 0}));
    // Undo also relinks the end key point to chamber's first key point, not just its coordinates.
    EXPECT_EQ(pipe->keyPoints().back()->connected, chamber.keyPoints().front().get());
    EXPECT_EQ(sectionField(*pipe, "Nomer2"), nomerBefore);
    EXPECT_EQ(sectionField(*pipe, "Naim2"), naimBefore);
    // The old end object carries the section again: moving it moves the end.
    EXPECT_EQ(pipe->keyPoints().back()->position, chamber.keyPoints().front()->position);

    host.list.Redo();
    EXPECT_EQ(pipe->endObject(), &other);
    EXPECT_EQ(sectionField(*pipe, "Nomer2"), std::to_string(other.entityId()));
}

} // namespace
} // namespace tevra::model::testing
