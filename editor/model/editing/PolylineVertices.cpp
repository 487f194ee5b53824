// The insertion and deletion of a polyline's vertices with their records in the window's history
// (the polyline tool's vertex edits).
#include "editor/model/editing/PolylineEditing.h"

#include "editor/model/history/PolylineHistory.h"
#include "editor/model/polylines/Polyline.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/core/KeyPoint.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

namespace {

// A user action's record of an inserted or deleted vertex, with the objects' places before it.
std::unique_ptr<TAddDeletePoint> NewPointRecord(DPolyline& line, WorldPoint point, int index, bool inserted)
{
    // The placements are saved as soon as the record exists, before the caller changes any vertex,
    // so the record keeps the in-line objects' places as they were before the edit.
    auto record = std::make_unique<TAddDeletePoint>(line, point, index, inserted);
    record->savePlacements();
    return record;
}

// Adds a user action's record to the window's history with the owner-link changes.
void AddPointRecord(DShape& shape, DPolyline& line, std::unique_ptr<TAddDeletePoint> record)
{
    // Without a history the record is freed on return and nothing is recorded, but the edit itself
    // still stands.
    THistoryList* history = shape.host().history();
    if (history == nullptr)
        return;
    // The owner-link state goes into the record just before the history takes ownership of it.
    line.SaveOwnerLinkState(shape, *record);
    history->Add(std::move(record));
}

} // namespace

void PolylineEditing::InsertPoint(DPolyline& line, DShape& shape, WorldPoint point, int index, TAddDeletePoint* record)
{
    // The index is the vertex the new one follows: -1 puts it first and n-1 appends it; any other
    // value outside that range makes the call do nothing.
    const int n = static_cast<int>(line.keyPoints().size());
    if (index < -1 || index >= n)
        return;
    // A null record means a user action, so a new record is made here and added at the end. A
    // record given by the caller means a replay from history, so no new record is made.
    std::unique_ptr<TAddDeletePoint> userRecord;
    if (record == nullptr)
        userRecord = NewPointRecord(line, point, index, true);
    Canvas* canvas = shape.host().paintCanvas();
    const bool selected = line.testState(kStateSelected);
    // The marks are drawn here with the old vertices and again at the end with the new ones, only
    // while the polyline is selected and a canvas exists.
    if (canvas && selected)
        line.drawSelectionMarks(shape, *canvas);
    auto added = std::make_unique<DKeyPoint>();
    added->owner = &line;
    added->position = std::make_shared<WorldPoint>(point);
    auto& points = line.keyPoints();
    // With n = 3 and index 1, the new key point lands at position 2, between old vertices 1 and 2.
    points.insert(points.begin() + (index + 1), std::move(added));
    // Chain it in between its neighbours; a ring closes over it.
    ChainKeyPoints(points, line.isClosedFigure());
    line.storeKeyPoints();
    std::vector<DEntity*> placed = line.inLineObjects();
    if (line.caption())
        placed.push_back(line.caption());
    // The new vertex splits segment index, so objects on later segments move up by one. With index
    // 1, an object on segment 2 goes to segment 3, and one on segment 1 stays where it is.
    for (DEntity* entity : placed) {
        if (auto* placement = entity->inLinePlacement(); placement && placement->segment > index)
            ++placement->segment;
    }
    // On a replay the saved placements replace the shifted ones.
    if (record != nullptr)
        record->restorePlacements();
    line.StoreAndPlace(shape);
    line.calcScreenBounds(shape);
    if (canvas && selected)
        line.drawSelectionMarks(shape, *canvas);
    if (userRecord)
        AddPointRecord(shape, line, std::move(userRecord));
}

void PolylineEditing::DeletePoint(DPolyline& line, DShape& shape, int index, TAddDeletePoint* record)
{
    const int n = static_cast<int>(line.keyPoints().size());
    // Only an existing vertex (0 to n-1) can go, and nothing is deleted when HasEnoughPoints
    // returns false.
    if (index < 0 || index >= n || !line.HasEnoughPoints())
        return;
    std::unique_ptr<TAddDeletePoint> userRecord;
    if (record == nullptr)
        userRecord = NewPointRecord(line, line.vertices()[static_cast<size_t>(index)], index, false);
    Canvas* canvas = shape.host().paintCanvas();
    const bool selected = line.testState(kStateSelected);
    if (canvas && selected)
        line.drawSelectionMarks(shape, *canvas);
    auto& points = line.keyPoints();
    std::vector<std::unique_ptr<DKeyPoint>> before;
    std::vector<std::unique_ptr<DKeyPoint>> after;
    // The key points are split around index; the one being removed stays in its slot until the
    // next step takes it.
    for (int i = 0; i < n; ++i) {
        if (i < index)
            before.push_back(std::move(points[static_cast<size_t>(i)]));
        else if (i > index)
            after.push_back(std::move(points[static_cast<size_t>(i)]));
    }
    // The removed key point is destroyed at the end of the function, after its links are cut.
    std::unique_ptr<DKeyPoint> removed = std::move(points[static_cast<size_t>(index)]);
    if (removed->connected)
        DEntity::DisconnectKeyPoint(*removed->connected, *removed);
    // The loop ends only if each call takes an entry off attached.
    while (!removed->attached.empty())
        DEntity::DisconnectKeyPoint(*removed, *removed->attached.front());
    // The list is rebuilt from the two halves, without the removed point.
    line.JoinKeyPointLists(std::move(before), std::move(after));
    ChainKeyPoints(points, line.isClosedFigure());
    line.storeKeyPoints();
    std::vector<DEntity*> placed = line.inLineObjects();
    if (line.caption())
        placed.push_back(line.caption());
    // Objects on segments after index move down one. Deleting vertex 2 moves an object on segment
    // 3 to segment 2.
    for (DEntity* entity : placed) {
        if (auto* placement = entity->inLinePlacement(); placement && placement->segment > index)
            --placement->segment;
    }
    if (record != nullptr)
        record->restorePlacements();
    line.StoreAndPlace(shape);
    line.calcScreenBounds(shape);
    if (canvas && selected)
        line.drawSelectionMarks(shape, *canvas);
    if (userRecord)
        AddPointRecord(shape, line, std::move(userRecord));
}

} // namespace tevra::model
