// An entity's table changes kept in a history record: the general record state, the Status
// change of a deletion or restoration, and the owner links (Tip2, Nomer2; the objects a
// construction binds) a deletion or another change of an object or a construction alters.
#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/HistoryRecord.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Object.h"
#include "editor/model/records/EntityTables.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/common/SilentAbort.h"

namespace tevra::model {

bool DEntity::AddRecordState(THistoryRecord& record, dbf::Table& table, const std::vector<std::string>& newValues,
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

void DEntity::SaveDeletionState(DShape& shape, THistoryRecord& record, bool outOfUse)
{
    const DEntityDbDescription* description = TableDescription(shape);
    if (description == nullptr)
        return;
    for (const DDatabaseDescription& tableDescription : *description) {
        dbf::Table* table = shape.host().FindOpenTable(SchemeTableName(shape, tableDescription));
        if (table == nullptr || !SeekRecord(shape, table))
            continue;
        if (outOfUse)
            AddRecordState(record, *table, {"3"}, {}, {"Status"});
        else
            AddRecordState(record, *table, {"1"}, {"3"}, {"Status"});
    }
}

// --- the owner links objects and constructions add to a recorded change ---------------------------

void DObject::SaveOwnerLinkState(DShape& shape, THistoryRecord& record)
{
    if (!HasSchemeTables(shape) || !HasOwnerLink(AbsoluteSubtype()) || vertices().empty())
        return;
    dbf::Table* table = shape.host().FindOpenTable(SchemeTableName(shape, ObjectTableSuffix(AbsoluteSubtype())));
    if (table == nullptr || !SeekRecord(shape, table))
        return;
    const auto* deletion = dynamic_cast<const TDeleteRestore*>(&record);
    const DEntity* container =
        deletion && deletion->removed ? nullptr : ContainingConstruction(shape, vertices().front());
    AddRecordState(record, *table,
                   {container ? std::to_string(container->TipCode()) : std::string(),
                    container ? std::to_string(container->entityId()) : std::string()},
                   {}, {"Tip2", "Nomer2"});
    table->unlock();
}

void DConstruction::SaveOwnerLinkState(DShape& shape, THistoryRecord& record)
{
    bool removing = false;
    bool adding = false;
    if (record.kind() == HistoryKind::DeleteRestore) {
        removing = static_cast<const TDeleteRestore&>(record).removed;
        adding = !removing;
    }
    BindObjectsInside(shape, removing, adding, &record);
}

} // namespace tevra::model
