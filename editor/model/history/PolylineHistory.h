// History records of polyline vertices and pipe ends: a vertex inserted or deleted (with the
// places of the objects on the polyline before the change), and a pipe section's end attached
// to another object.
#pragma once

#include "editor/model/history/HistoryList.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/document/TextParams.h"

#include <vector>

namespace tevra::model {

class DEntity;
class DObject;
class DPipe;
class DPolyline;

// A vertex inserted after `index` (inserted) or vertex `index` deleted (not inserted). The
// objects on the polyline (and an in-line caption) whose segment was at or before the index
// keep their places as they were, which replaying gives back to them.
class TAddDeletePoint : public THistoryRecord {
public:
    struct SavedPlacement {
        DEntity* entity;
        DInLinePlacement placement;
    };
    TAddDeletePoint(DPolyline& polyline, WorldPoint point, int32_t index, bool inserted);
    void apply(HistoryOwner& owner, bool undo) override;
    // Notes the places of the objects (and in-line caption) on segments up to the index.
    void savePlacements();
    // Gives the noted objects their noted places back.
    void restorePlacements() const;

    DPolyline* polyline;
    WorldPoint point;
    int32_t index;
    bool inserted;
    std::vector<SavedPlacement> placements;
};

// A pipe section's end (key point 0: the first end, else the last) moved from one object to
// another; the section's end fields change with it as record states.
class TReattachPipeEnd : public THistoryRecord {
public:
    TReattachPipeEnd(DPipe& pipe, int32_t keyPointIndex, DObject& after, DObject& before);
    void apply(HistoryOwner& owner, bool undo) override;

    int32_t keyPointIndex;
    DPipe* pipe;
    DObject* after;
    DObject* before;
};

} // namespace tevra::model
