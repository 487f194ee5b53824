// An entity's table changes kept in a recorded change: the general record state and the Status
// change of a deletion or restoration.
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/core/RecordedChange.h"

#include "editor/common/SilentAbort.h"
#include "editor/data/tables/RecordOperations.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

bool DEntity::AddRecordState(RecordedChange& record, dbf::Table& table, const std::vector<std::string>& newValues,
                             const std::vector<std::string>& oldValues, const std::vector<std::string>& fieldNames)
{
    const std::vector<storage::FieldVariant> next(newValues.begin(), newValues.end());
    const std::vector<storage::FieldVariant> previous(oldValues.begin(), oldValues.end());
    DRecordState state;
    try {
        state.record = storage::DRecord::CreateChanges(table, fieldNames, previous, next);
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception&) {
        return false; // a record that cannot be read leaves the change without its state
    }
    state.table = &table;
    state.recordNumber = table.record_number();
    record.addState(std::move(state));
    return true;
}

void DEntity::SaveDeletionState(EntityDocument& document, RecordedChange& record, bool outOfUse)
{
    const DEntityDbDescription* description = TableDescription(document);
    if (description == nullptr)
        return;
    for (const DDatabaseDescription& tableDescription : *description) {
        dbf::Table* table = document.FindOpenTable(SchemeTableName(document, tableDescription));
        if (table == nullptr || !SeekRecord(document, table))
            continue;
        if (outOfUse)
            AddRecordState(record, *table, {"3"}, {}, {"Status"});
        else
            AddRecordState(record, *table, {"1"}, {"3"}, {"Status"});
    }
}

} // namespace tevra::model
