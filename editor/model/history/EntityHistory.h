// History records of changes to entities: a move of vertices, a turn, deletion or restoration
// (which is also how a creation is recorded) and a colour change; and the helpers the editing code
// calls to record them.
#pragma once

#include "editor/model/core/Entity.h"
#include "editor/model/history/HistoryList.h"

#include <vector>

namespace tevra::model {

// An entity's vertices (and the key points on them) moved from the old to the new positions. A
// record with the follow flag moved along with another entity and leaves the sorting of its layers
// to that entity's record, which comes last in the group (undone last, redone last) and repaints.
class TMoveEntity : public THistoryRecord {
public:
    TMoveEntity(DEntity& entity, PointArray oldVertices, PointArray newVertices, bool follow);
    void apply(HistoryOwner& owner, bool undo) override;

    DEntity* entity;
    bool follow; // moved along with another entity: that one repaints
    PointArray oldVertices;
    PointArray newVertices;
};

// An object (angle in radians) or a text (tenths of a degree) turned.
class TRotateEntity : public THistoryRecord {
public:
    TRotateEntity(DEntity& entity, double oldAngle, double newAngle);
    void apply(HistoryOwner& owner, bool undo) override;

    DEntity* entity;
    double oldAngle;
    double newAngle;
};

// Entities removed (flag removed = true) or added (false): the removed state bit carries it, so
// the entities stay in their layers until the record lets them go. Disposing destroys those whose
// change ends up removing them: deleted ones kept for good, created ones thrown away as undone.
class TDeleteRestore : public THistoryRecord {
public:
    TDeleteRestore(std::vector<DEntity*> entities, bool removed);
    void apply(HistoryOwner& owner, bool undo) override;
    void dispose(HistoryOwner& owner, DisposeMode mode) override;
    EntityPresenceChange presenceChange() const override
    {
        return removed ? EntityPresenceChange::Removed : EntityPresenceChange::Restored;
    }

    std::vector<DEntity*> entities;
    std::vector<int32_t> listIndexes; // 1-based, as the layers numbered them when recorded
    std::vector<int> layers;          // layers to refresh
    bool removed;
    bool grouped = false; // part of a larger change whose last record refreshes
};

// Pen colours changed: each entity's old colour and the one new colour.
class TChangeColor : public THistoryRecord {
public:
    TChangeColor(std::vector<DEntity*> entities, Colour newColour);
    void apply(HistoryOwner& owner, bool undo) override;

    std::vector<DEntity*> entities;
    std::vector<Colour> oldColours;
    Colour newColour;
};

// --- recording the editing code's changes ----------------------------------------------------------

// Records a move already made: the entity's vertices now stand where `oldVertices` stood before.
void RecordMove(THistoryList& history, DEntity& entity, const PointArray& oldVertices);
// Records a turn already made from `oldAngle` to the entity's present angle.
void RecordRotate(THistoryList& history, DEntity& entity, double oldAngle);
// Sets the pen colour of the entities as one record; entities whose colour cannot change are left out.
void ChangeColor(THistoryList& history, DShape& shape, const std::vector<DEntity*>& entities, Colour colour);

// The angle a turn record keeps: an object's in radians, a text's in tenths of a degree; 0 else.
double EntityAngle(const DEntity& entity);

} // namespace tevra::model
