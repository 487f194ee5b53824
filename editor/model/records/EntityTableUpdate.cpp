// Bringing the scheme's entity table in line with the document's named entities when a scheme
// window opens and when a scheme is saved.
#include "editor/model/records/EntityTableUpdate.h"

#include "editor/model/document/Shape.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

#include "editor/data/tables/RecordAppend.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "tevra/dbf/table.h"

namespace tevra::model {

namespace {

constexpr const char* kEntityIdTag = "entityID";

bool keepsEntityRecord(const DEntity& entity)
{
    const int kind = entity.kind();
    return !entity.testState(kStateRemoved) &&
           (kind == kKindObject || kind == kKindConstruction || kind == kKindProportionalConstruction);
}

// The found record gets the entity's list index and, when it differs, its name. The first
// refused write.
storage::FieldWriteResult renewRecord(DShape& shape, DEntity& entity, dbf::Table& table)
{
    storage::FieldWrites writes;
    writes += storage::SetFieldText(table, "Memory", std::to_string(entity.ListIndex()));
    table.unlock();
    const std::string* name = entity.GetName(shape);
    if (name != nullptr && storage::TrimBlanks(*name) != storage::TrimmedField(table, "Add1")) {
        writes += storage::SetFieldText(table, "Add1", *name);
        table.unlock();
    }
    return writes.failure();
}

// A record for an entity that has none: its identifier, and its fields when its other records
// are all there. The first refused write (a refused append among them).
storage::FieldWriteResult appendRecord(DShape& shape, DEntity& entity, dbf::Table& table)
{
    storage::FieldWriteResult appended = storage::AppendBlankRecord(table);
    if (!appended.ok()) {
        table.unlock();
        return appended;
    }
    storage::FieldWriteResult written = storage::SetFieldText(table, "EntityID", std::to_string(entity.entityId()));
    table.unlock();
    const int64_t record = table.record_number();
    if (written.ok() && entity.HasAllRecords(shape) && table.go(record) == dbf::ErrorCode::Ok) {
        try {
            entity.FillRecord(shape, table, "");
        } catch (const storage::FieldWriteError& refused) {
            written = refused.result;
        }
        table.unlock();
    }
    return written;
}

} // namespace

storage::FieldWriteResult BringEntityTableUpToDate(DShape& shape, dbf::Table& table, std::optional<int> status)
{
    // Without its identifier tag the table cannot tell which entities have records: appending
    // would double them.
    const dbf::ErrorCode tagged = table.select_tag(kEntityIdTag);
    if (tagged != dbf::ErrorCode::Ok)
        return storage::EngineWriteResult(table.file_name(), "", tagged);
    storage::FieldWrites writes;
    for (int number : {kLayerObjects, kLayerConstructions}) {
        for (DEntity* entity : std::vector<DEntity*>(shape.layer(number).entities())) {
            if (entity == nullptr || !keepsEntityRecord(*entity))
                continue;
            // The tag is there (selected above); a fill may have left the table in another.
            static_cast<void>(table.select_tag(kEntityIdTag));
            const bool found = storage::SeekEntityID(table, "EntityID", entity->entityId());
            writes += found ? renewRecord(shape, *entity, table) : appendRecord(shape, *entity, table);
            if (status && storage::TrimmedField(table, "Status") != std::to_string(*status)) {
                writes += storage::SetFieldText(table, "Status", std::to_string(*status));
                table.unlock();
            }
        }
    }
    static_cast<void>(table.select_tag(kEntityIdTag));
    return writes.failure();
}

void UpdateEntityTable(DShape& shape)
{
    dbf::Table* table = shape.host().FindOpenTable(SchemeTableName(shape, std::string()));
    if (table == nullptr)
        return;
    storage::ReportFieldWriteFailure(storage::kTableErrorCaption, BringEntityTableUpToDate(shape, *table));
}

} // namespace tevra::model
