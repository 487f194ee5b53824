// The vertex and pipe-end records.
#include "editor/model/history/PolylineHistory.h"

#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/Polyline.h"

#include <stdexcept>

namespace tevra::model {

namespace {

DShape& DocumentOf(HistoryOwner& owner)
{
    // Records act on whatever document the owner has at replay time; having none is an error here,
    // thrown as std::logic_error, rather than a step that is skipped.
    DShape* shape = owner.historyDocument();
    if (!shape)
        throw std::logic_error("history record applied without a document");
    return *shape;
}

} // namespace

TAddDeletePoint::TAddDeletePoint(DPolyline& line, WorldPoint at, int32_t vertexIndex, bool insertedFlag)
    : THistoryRecord(HistoryKind::AddDeletePoint),
      polyline(&line),
      point(at),
      index(vertexIndex),
      inserted(insertedFlag)
{}

void TAddDeletePoint::savePlacements()
{
    std::vector<DEntity*> placed = polyline->inLineObjects();
    if (polyline->caption())
        placed.push_back(polyline->caption());
    // Entities without an in-line placement are skipped, and only segments up to the index are
    // noted: with index 2, objects on segments 0, 1 and 2 are kept and one on segment 3 is not.
    for (DEntity* entity : placed)
        if (const DInLinePlacement* placement = entity->inLinePlacement(); placement && placement->segment <= index)
            placements.push_back({entity, *placement});
}

void TAddDeletePoint::restorePlacements() const
{
    // Placements are written back by value; an entity that has lost its placement is passed over.
    for (const SavedPlacement& saved : placements)
        if (DInLinePlacement* placement = saved.entity->inLinePlacement())
            *placement = saved.placement;
}

void TAddDeletePoint::apply(HistoryOwner& owner, bool undo)
{
    DShape& shape = DocumentOf(owner);
    // An insert is made on redo of an insertion or undo of a deletion. With index 3: inserting
    // redoes at 3 and undoes by deleting vertex 4; deleting redoes by deleting vertex 3 and undoes
    // by inserting after vertex 2, so the point returns to 3.
    if (inserted != undo)
        polyline->InsertPoint(shape, point, inserted ? index : index - 1, this);
    else
        polyline->DeletePoint(shape, inserted ? index + 1 : index, this);
    // Runs after either branch, so the polyline's index follows its new vertices.
    polyline->reindex(shape);
    owner.repaintScheme();
}

TReattachPipeEnd::TReattachPipeEnd(DPipe& section, int32_t keyPoint, DObject& afterObject, DObject& beforeObject)
    : THistoryRecord(HistoryKind::ReattachPipeEnd),
      keyPointIndex(keyPoint),
      pipe(&section),
      after(&afterObject),
      before(&beforeObject)
{}

void TReattachPipeEnd::apply(HistoryOwner& owner, bool undo)
{
    // Key point 0 means end 0 and any other value end 1; undo puts the end back on `before`, redo
    // on `after`. The section's table fields are not written here but through the record's states.
    pipe->MoveEnd(DocumentOf(owner), keyPointIndex == 0 ? 0 : 1, undo ? *before : *after);
    owner.repaintScheme();
}

} // namespace tevra::model
