// Writing recorded field values back into the scheme's tables.
#include "editor/model/history/RecordStates.h"

#include "editor/common/SilentAbort.h"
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

std::optional<DRecordState> ChangeCurrentRecord(dbf::Table& table, const std::vector<std::string>& names,
                                                const std::vector<std::string>& newTexts)
{
    std::vector<storage::FieldVariant> values(newTexts.begin(), newTexts.end());
    DRecordState state;
    try {
        state.record = storage::DRecord::CreateChanges(table, names, {}, values);
    } catch (const SilentAbort&) {
        return std::nullopt; // nothing changes
    }
    state.table = &table;
    state.recordNumber = table.record_number();
    // The state is kept even when a field was refused (told here): undo then writes back what
    // was there.
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, state.record.WriteValues(table, false));
    return state;
}

} // namespace tevra::model
