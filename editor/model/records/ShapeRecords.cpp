// The whole-document operations on the scheme's tables that need the tables' own knowledge: the
// status pass over every record and the names checked against the entity table. Each goes through
// the record operations of every entity, layer by layer. The document's own members of these names
// reach them through its tool set.
#include "editor/model/records/ShapeRecords.h"

#include "editor/model/document/Shape.h"

#include "editor/model/document/CardServices.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/records/RecordStatusPass.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

#include "editor/common/CodePageText.h"
#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/data/tables/RecordOperations.h"
#include "tevra/dbf/table.h"

#include <algorithm>

namespace tevra::model {

namespace {

// Asks the user, through the object card's name dialog, for a unique name of the entity and
// writes it into the kind's table, the entity table and the records that refer to the entity.
void askForObjectName(DShape& shape, DEntity& entity, dbf::Table& entityTable, const std::string& suffix)
{
    CardServices* cards = shape.host().cardServices();
    if (cards == nullptr)
        return;
    shape.host().CentreEntity(entity);
    const std::string proposal = tevra::OemToAnsiStr(
        storage::MakeUniqueObjectNameIn(entityTable, shape.DefaultObjectName(entity), entity.kind()));
    const std::string answer = cards->changeObjectName(shape, entity, 0, proposal);
    if (answer.empty())
        return;
    const std::string name = tevra::AnsiToOemStr(answer);
    // A name the kind's table refused is not given to the entity table and the references either.
    const storage::FieldWriteResult written =
        entity.WriteField(shape, true, shape.host().FindOpenTable(SchemeTableName(shape, suffix)), "Naim", name);
    if (!written.ok()) {
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
        return;
    }
    entity.SetName(shape, name, true);
}

} // namespace

void MarkRecordsStatus(DShape& shape, const std::vector<int>& layerNumbers, int status)
{
    // Every table is read once and the records found in memory: a save marks tens of thousands
    // of records, and an index seek for each entity and table cost most of the save.
    storage::FieldWriteReportBatch oneReport; // a refused Status is shown once for the pass
    RecordStatusPass pass(shape, status);
    const bool allLayers = layerNumbers.size() == 1 && layerNumbers.front() == -1;
    for (int number = 0; number < kLayerCount; ++number) {
        const bool listed =
            allLayers || std::find(layerNumbers.begin(), layerNumbers.end(), number) != layerNumbers.end();
        if (!listed)
            continue;
        const std::vector<DEntity*> entities = shape.layer(number).entities(); // a copy, as the layer's own visit
        for (const DEntity* entity : entities)
            if (entity != nullptr)
                pass.Mark(*entity);
    }
    pass.Finish();
}

void ValidateNamesOf(DShape& shape)
{
    dbf::Table* entityTable = shape.host().FindOpenTable(SchemeTableName(shape, std::string()));
    // As MakeUniqueObjectName: without the name tag no name can be told to clash.
    if (entityTable == nullptr || entityTable->select_tag("NaimByObj") != dbf::ErrorCode::Ok)
        return;
    for (int number : {kLayerObjects, kLayerConstructions}) {
        for (DEntity* entity : std::vector<DEntity*>(shape.layer(number).entities())) {
            if (entity == nullptr)
                continue;
            const std::string suffix = NameTableSuffix(entity->kind(), entity->Subtype());
            if (suffix.empty())
                continue;
            const std::string* name = entity->GetName(shape);
            if (name == nullptr)
                continue;
            if (!storage::TrimBlanks(*name).empty() &&
                storage::IsObjectNameUniqueIn(*entityTable, *name, entity->kind(), entity->entityId()))
                continue;
            askForObjectName(shape, *entity, *entityTable, suffix);
            static_cast<void>(entityTable->select_tag("NaimByObj")); // there a moment ago
        }
    }
}

} // namespace tevra::model
