// Bringing the scheme's entity table in line with the document's named entities when a scheme
// window opens and when a scheme is saved.
#include "editor/model/document/Shape.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/records/EntityTables.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

#include "editor/data/tables/RecordOperations.h"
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

// The found record gets the entity's list index and, when it differs, its name.
void renewRecord(DShape& shape, DEntity& entity, dbf::Table& table)
{
    storage::SetFieldText(table, "Memory", std::to_string(entity.ListIndex()));
    table.unlock();
    const std::string* name = entity.GetName(shape);
    if (name != nullptr && storage::TrimBlanks(*name) != storage::TrimmedField(table, "Add1")) {
        storage::SetFieldText(table, "Add1", *name);
        table.unlock();
    }
}

// A record for an entity that has none: its identifier, and its fields when its other records
// are all there.
void appendRecord(DShape& shape, DEntity& entity, dbf::Table& table)
{
    if (table.append_blank() != dbf::ErrorCode::Ok) {
        table.unlock();
        return;
    }
    storage::SetFieldText(table, "EntityID", std::to_string(entity.entityId()));
    table.unlock();
    const int64_t appended = table.record_number();
    if (entity.HasAllRecords(shape) && table.go(appended) == dbf::ErrorCode::Ok) {
        entity.FillRecord(shape, table, "");
        table.unlock();
    }
}

} // namespace

void DShape::UpdateEntityTable()
{
    dbf::Table* table = host().FindOpenTable(SchemeTableName(*this, std::string()));
    if (table == nullptr)
        return;
    for (int number : {kLayerObjects, kLayerConstructions}) {
        for (DEntity* entity : std::vector<DEntity*>(layer(number).entities())) {
            if (entity == nullptr || !keepsEntityRecord(*entity))
                continue;
            table->select_tag(kEntityIdTag);
            if (storage::SeekEntityID(*table, "EntityID", entity->entityId()))
                renewRecord(*this, *entity, *table);
            else
                appendRecord(*this, *entity, *table);
        }
    }
    table->select_tag(kEntityIdTag);
}

} // namespace tevra::model
