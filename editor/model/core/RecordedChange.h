// What an entity writes into a recorded (undoable) change: the states of the table records the
// change touches. The history's records answer it; the entity fills it without knowing them.
#pragma once

#include "editor/data/record/DRecord.h"

#include <cstdint>

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::model {

// One table record a change touched: its number and a DRecord with the changed fields' new and
// old values. Undo writes the old values back, redo the new ones.
struct DRecordState {
    dbf::Table* table = nullptr; // an open scheme table (the window keeps it open)
    int64_t recordNumber = 0;
    storage::DRecord record;
};

// Whether a change takes entities out of use or brings them back.
enum class EntityPresenceChange { None, Removed, Restored };

class RecordedChange {
public:
    virtual ~RecordedChange() = default;

    // Keeps the state of a table record with the change.
    virtual void addState(DRecordState state) = 0;
    // What the change does to the presence of its entities (owner links follow it).
    virtual EntityPresenceChange presenceChange() const { return EntityPresenceChange::None; }

protected:
    RecordedChange() = default;
    RecordedChange(const RecordedChange&) = default;
    RecordedChange& operator=(const RecordedChange&) = default;
};

} // namespace tevra::model
