// Writing recorded field values back into the scheme's tables.
#include "editor/model/history/RecordStates.h"

#include "editor/data/tables/TableMessages.h"

namespace tevra::model {

void ApplyRecordStates(const DBaseStates* states, bool undo)
{
    if (!states)
        return;
    // Every state is written; the first refusal (a record another program holds locked) is told
    // once, so an undo that could not reach the tables does not pass for one that did.
    storage::FieldWrites writes;
    for (const DRecordState& state : *states) {
        // A record number the table no longer has (packed away) has nothing left to write.
        if (!state.table || state.table->go(state.recordNumber) != dbf::ErrorCode::Ok)
            continue;
        writes += state.record.WriteValues(*state.table, undo);
    }
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
}

} // namespace tevra::model
