// The whole-document operations on the scheme's tables: each goes through the record
// operations of every entity, layer by layer.
#include "editor/model/document/Shape.h"

#include "editor/model/document/CardServices.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/records/EntityTables.h"
#include "editor/model/records/RecordStatusPass.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

#include "editor/common/CodePageText.h"
#include "editor/common/RestoreScope.h"
#include "editor/data/tables/ObjectNames.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/data/tables/RecordOperations.h"
#include "tevra/dbf/table.h"

#include <algorithm>
#include <cstdlib>

namespace tevra::model {

void DShape::SetRecordsStatus(const std::vector<int>& layerNumbers, int status)
{
    // Every table is read once and the records found in memory: a save marks tens of thousands
    // of records, and an index seek for each entity and table cost most of the save.
    storage::FieldWriteReportBatch oneReport; // a refused Status is shown once for the pass
    RecordStatusPass pass(*this, status);
    const bool allLayers = layerNumbers.size() == 1 && layerNumbers.front() == -1;
    for (int number = 0; number < kLayerCount; ++number) {
        const bool listed =
            allLayers || std::find(layerNumbers.begin(), layerNumbers.end(), number) != layerNumbers.end();
        if (!listed)
            continue;
        const std::vector<DEntity*> entities = layer(number).entities(); // a copy, as the layer's own visit
        for (const DEntity* entity : entities)
            if (entity != nullptr)
                pass.Mark(*entity);
    }
    pass.Finish();
}

void DShape::RenewEntityIDs()
{
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).RenewEntityIDs(*this);
}

void DShape::WriteAllRecords(bool update)
{
    storage::FieldWriteReportBatch oneReport;
    for (int number = 0; number < kLayerCount; ++number)
        if (number != kLayerPipes && number != kLayerInLineObjects)
            layer(number).WriteRecords(*this, update);
    layer(kLayerPipes).WriteRecords(*this, true);
    layer(kLayerPipes).UpdateOwnerLinks(*this);
    layer(kLayerObjects).UpdateOwnerLinks(*this);
}

void DShape::UpdateCaptions()
{
    documentState_ = kStateUpdatingCaptions;
    RestoreScope updated([this] { documentState_ = 0; });
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).UpdateCaptions(*this);
}

void RefreshInLineObjectStates(DShape& shape)
{
    shape.layer(kLayerInLineObjects).RefreshRecordStates(shape);
}

void DShape::RefreshRecordStates()
{
    for (int number : {kLayerPipes, kLayerInLineObjects, kLayerObjects, kLayerConstructions})
        layer(number).RefreshRecordStates(*this);
}

std::string DShape::DefaultObjectName(const DEntity& entity) const
{
    std::string base;
    switch (entity.kind()) {
    case kKindObject:
        base = host().objectNamePrefix(std::abs(entity.Subtype()));
        break;
    case kKindConstruction:
        base = "\xc4\xee\xec-";
        break; // "Дом-" in the ANSI code page
    case kKindProportionalConstruction:
        base = host().constructionNamePrefix(entity.params().perKindByte);
        break;
    default:
        break;
    }
    return tevra::AnsiToOemStr(base);
}

void DShape::ValidateObjectNames()
{
    dbf::Table* entityTable = host().FindOpenTable(SchemeTableName(*this, std::string()));
    // As IsObjectNameUnique: without the name tag no name can be told to clash.
    if (entityTable == nullptr || entityTable->select_tag("NaimByObj") != dbf::ErrorCode::Ok)
        return;
    for (int number : {kLayerObjects, kLayerConstructions}) {
        for (DEntity* entity : std::vector<DEntity*>(layer(number).entities())) {
            if (entity == nullptr)
                continue;
            const std::string suffix = NameTableSuffix(entity->kind(), entity->Subtype());
            if (suffix.empty())
                continue;
            const std::string* name = entity->GetName(*this);
            if (name == nullptr)
                continue;
            if (!storage::TrimBlanks(*name).empty() &&
                storage::IsObjectNameUniqueIn(*entityTable, *name, entity->kind(), entity->entityId()))
                continue;
            askForObjectName(*entity, *entityTable, suffix);
            static_cast<void>(entityTable->select_tag("NaimByObj")); // there a moment ago
        }
    }
}

void DShape::askForObjectName(DEntity& entity, dbf::Table& entityTable, const std::string& suffix)
{
    CardServices* cards = host().cardServices();
    if (cards == nullptr)
        return;
    host().CentreEntity(entity);
    const std::string proposal =
        tevra::OemToAnsiStr(storage::MakeUniqueObjectNameIn(entityTable, DefaultObjectName(entity), entity.kind()));
    const std::string answer = cards->changeObjectName(*this, entity, 0, proposal);
    if (answer.empty())
        return;
    const std::string name = tevra::AnsiToOemStr(answer);
    // A name the kind's table refused is not given to the entity table and the references either.
    const storage::FieldWriteResult written =
        entity.WriteField(*this, true, host().FindOpenTable(SchemeTableName(*this, suffix)), "Naim", name);
    if (!written.ok()) {
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption, written);
        return;
    }
    entity.SetName(*this, name, true);
}

} // namespace tevra::model
