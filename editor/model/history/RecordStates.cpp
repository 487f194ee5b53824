// Writing recorded field values back into the scheme's tables.
#include "editor/model/history/RecordStates.h"

#include "editor/common/SilentAbort.h"

namespace tevra::model {

void ApplyRecordStates(const DBaseStates* states, bool undo)
{
    if (!states)
        return;
    for (const DRecordState& state : *states) {
        if (!state.table || state.table->go(state.recordNumber) != dbf::ErrorCode::Ok)
            continue;
        state.record.WriteValues(*state.table, undo);
    }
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
    state.record.WriteValues(table, false);
    return state;
}

} // namespace tevra::model
