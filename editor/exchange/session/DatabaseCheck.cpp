// The database check: records without an entity marked deleted, one scheme-level record kept.
// Its command (question, history, reopened tables, rewritten records, the report) is
// SchemeSession::CheckDatabase.
#include "editor/exchange/session/DatabaseCheck.h"

#include "editor/common/Paths.h"
#include "editor/data/library/SymbolLibrary.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tableset/SchemeDatabase.h"
#include "editor/data/tableset/CreateMissingTables.h"
#include "editor/exchange/session/SchemeSession.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"

#include <charconv>

namespace tevra::exchange {

namespace {

// The default layer of each entity kind 0..11.
constexpr int kKindDefaultLayers[12] = {3, 3, 1, 6, 5, 4, 7, 7, 3, 8, 8, 12};

// A field of a record read as a 64-bit integer; 0 when the table has no such field or its text is
// not a number.
int64_t fieldNumber(const dbf::Record& record, int field)
{
    if (field < 0)
        return 0;
    // Blanks are trimmed before parsing, so a padded field such as " 42 " reads as 42.
    const std::string text = storage::TrimBlanks(record.field(field));
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number followed by other text, such as "12abc", gives 0 rather than 12, and so does a
    // value out of the 64-bit range.
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return value;
}

void markDeleted(dbf::Table& table)
{
    // Both the operation's result and the record's deleted flag are checked, so a mark reported as
    // done that left the record live still ends the check.
    if (!storage::MarkRecordDeleted(table).ok() || !table.deleted())
        throw DatabaseCheckError("запись " + std::to_string(table.record_number()) + " файла " + table.file_name() +
                                 " не помечена к удалению");
    table.unlock();
}

// A move or a tag selection the table refused ends the check.
void require(dbf::Table& table, dbf::ErrorCode code)
{
    if (code != dbf::ErrorCode::Ok)
        throw DatabaseCheckError("файл " + table.file_name() + " не читается");
}

// Every record of the table in record order, deleted ones included, read a block of records at a
// time. `visit` tells whether the record is to be marked deleted; the table goes to such a record
// and marks it (the mark reads the record anew under its lock). A file cut under the walk ends the
// check rather than leave the records after the cut unchecked.
template <typename MarkIt>
void markRecordsWhere(dbf::Table& table, MarkIt markIt)
{
    // The empty tag drops the index order, so the scan follows record numbers; the table stays on
    // no tag afterwards.
    require(table, table.select_tag(""));
    dbf::RecordScan scan(table);
    for (; scan.record(); scan.next()) {
        if (!markIt(*scan.record()))
            continue;
        // The scan reads records in blocks, so the table itself is moved to the record before the
        // mark.
        require(table, table.go(scan.record()->record_number()));
        markDeleted(table);
    }
    // A scan that stopped on a read failure becomes a thrown error here, after the records already
    // visited were marked.
    require(table, scan.failed() ? dbf::ErrorCode::ReadFailed : dbf::ErrorCode::Ok);
}

// The entity table's records of the identifier, marked deleted too.
void markEntityRecords(dbf::Table* entityTable, int64_t id)
{
    if (entityTable == nullptr)
        return;
    const std::string key = std::to_string(id);
    // The record numbers are gathered first and marked afterwards, so moving the table to mark a
    // record does not break the seek_next chain.
    std::vector<int64_t> found;
    for (dbf::SeekResult at = entityTable->seek(key); at == dbf::SeekResult::Found; at = entityTable->seek_next(key))
        if (storage::TrimmedField(*entityTable, "EntityID") == key)
            found.push_back(entityTable->record_number());
    for (int64_t record : found) {
        require(*entityTable, entityTable->go(record));
        markDeleted(*entityTable);
    }
}

void checkKindRecords(const model::DShape& shape, const storage::DEntityDbDescription* list, int layer,
                      storage::TableCache& cache, const std::string& schemeDir, const std::string& schemeName,
                      dbf::Table* entityTable)
{
    if (list == nullptr)
        return;
    for (const storage::DDatabaseDescription& description : *list) {
        if (description.suffix.empty())
            continue;
        dbf::Table* table = cache.FindOpenTable(schemeDir + storage::TableNameIn(description, schemeName));
        if (table == nullptr)
            continue;
        const int entityId = table->field_index("EntityID");
        std::vector<int64_t> orphans;
        // Each record whose EntityID no live entity of `layer` carries is marked, and its
        // identifier is kept so the entity table's rows of it go too.
        markRecordsWhere(*table, [&](const dbf::Record& record) {
            const int64_t id = fieldNumber(record, entityId);
            if (LayerHasEntityID(shape, layer, id))
                return false;
            orphans.push_back(id);
            return true;
        });
        for (int64_t id : orphans)
            markEntityRecords(entityTable, id);
    }
}

void checkEntityTable(const model::DShape& shape, dbf::Table* entityTable)
{
    if (entityTable == nullptr)
        return;
    const int entityId = entityTable->field_index("EntityID");
    const int layerNumber = entityTable->field_index("LNumber");
    markRecordsWhere(*entityTable, [&](const dbf::Record& record) {
        const int64_t layer = fieldNumber(record, layerNumber);
        // For example, a record with LNumber 3 and EntityID 57 stays only when layer 3 holds a
        // live entity 57; a layer outside 0..kLayerCount-1 always marks it.
        return layer < 0 || layer >= model::kLayerCount ||
               !LayerHasEntityID(shape, static_cast<int>(layer), fieldNumber(record, entityId));
    });
}

void checkSchemeLevelTables(int64_t shapeId, const storage::DEntityDbDescription* list, storage::TableCache& cache,
                            const std::string& schemeDir, const std::string& schemeName)
{
    if (list == nullptr)
        return;
    for (const storage::DDatabaseDescription& description : *list) {
        dbf::Table* table = cache.FindOpenTable(schemeDir + storage::TableNameIn(description, schemeName));
        if (table == nullptr)
            continue;
        const int shapeIdField = table->field_index("ShapeID");
        bool kept = false;
        markRecordsWhere(*table, [&](const dbf::Record& record) {
            // Only the first record whose ShapeID is the scheme's stays; every later one and every
            // record of another shape is marked. For example, ShapeIDs 5, 9, 5 with shapeId 5 keep
            // the first and mark the other two.
            if (kept || fieldNumber(record, shapeIdField) != shapeId)
                return true;
            kept = true;
            return false;
        });
        // The pack removes the marked records from the file; a table that cannot be packed ends
        // the check.
        if (table->pack() != dbf::ErrorCode::Ok)
            throw DatabaseCheckError("файл " + table->file_name() + " не сжат");
    }
}

} // namespace

bool LayerHasEntityID(const model::DShape& shape, int layer, int64_t id)
{
    if (layer < 0 || layer >= model::kLayerCount)
        return false;
    for (const model::DEntity* entity : shape.layer(layer).entities())
        if (entity != nullptr && !entity->testState(model::kStateRemoved) && entity->entityId() == id)
            return true;
    return false;
}

void CheckSchemeDatabase(const model::DShape& shape, const storage::SchemeTableSet& set, storage::TableCache& cache,
                         const std::string& schemeDir, int networkObjectSymbols)
{
    const std::string& schemeName = set.schemeName;
    // The entity table carries the scheme's bare name. Without its "entityID" tag it is treated as
    // absent, so no entity rows are sought and checkEntityTable does nothing.
    dbf::Table* entityTable = cache.FindOpenTable(schemeDir + schemeName);
    if (entityTable != nullptr && entityTable->select_tag("entityID") != dbf::ErrorCode::Ok)
        entityTable = nullptr;
    auto check = [&](const storage::DEntityDbDescription* list, int layer) {
        checkKindRecords(shape, list, layer, cache, schemeDir, schemeName, entityTable);
        // The tag is selected again after each list because markEntityRecords seeks by it; a table
        // that refuses it ends the check.
        if (entityTable != nullptr)
            require(*entityTable, entityTable->select_tag("entityID"));
    };
    // Kind k's records are looked for on the layer kKindDefaultLayers[k]; for example, kind 3 uses
    // layer 6.
    for (int kind = 0; kind < 12; ++kind)
        check(set.KindTableLists[static_cast<size_t>(kind)], kKindDefaultLayers[kind]);
    for (size_t i = 0; i < set.SymbolTableLists.size(); ++i)
        check(set.SymbolTableLists[i],
              static_cast<int>(i) < networkObjectSymbols ? model::kLayerObjects : model::kLayerInLineObjects);
    for (const storage::DEntityDbDescription* list : set.ConstructionTableLists)
        check(list, model::kLayerConstructions);
    // The entity table is walked after every kind, symbol and construction list, so the rows of
    // orphans already found there are marked before this pass.
    checkEntityTable(shape, entityTable);
    for (const storage::DEntityDbDescription* list : set.SchemeLevelTableLists)
        checkSchemeLevelTables(shape.GetShapeID(), list, cache, schemeDir, schemeName);
}

void SchemeSession::CheckDatabase(SchemeWindowSteps& window)
{
    if (!tables_.HasTables() || shape_ == nullptr)
        return;
    UiServices& ui = currentUiServices();
    // Any answer but Yes leaves the scheme and its tables untouched.
    if (ui.showMessage(MessageKind::Warning, kDatabaseCheckCaption, "Откат назад будет невозможен.\r\nПродолжить?",
                       MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The window's unsaved changes are recorded in Changed before the history that held them is
    // cleared.
    if (window.IsModified())
        Changed = true;
    // The history goes because records marked and packed away cannot be restored by an undo.
    window.ClearHistory(true);
    shape_->packLayers();
    shape_->RebuildIndexes();
    shape_->UpdateVisible();
    try {
        // Missing tables are made and the scheme's tables reopened, then every record is written,
        // so each live entity has its records before orphans are sought.
        storage::CreateMissingTables(tables_, cache_, Paths());
        cache_.CloseSchemeTables(GetSchemeDir(), tables_.SchemeTableNames);
        OpenSchemeDatabase(true);
        shape_->WriteAllRecords(true);
        // Without a library the count is 0, so every symbol list is checked against the in-line
        // objects layer.
        CheckSchemeDatabase(*shape_, tables_, cache_, GetSchemeDir(),
                            library_ != nullptr ? library_->networkObjectCount() : 0);
        // Names, selection, captions and record states are refreshed from the checked tables
        // before the window is repainted.
        shape_->ValidateObjectNames();
        shape_->ClearSelection();
        shape_->UpdateCaptions();
        shape_->RefreshRecordStates();
        window.Repaint();
    } catch (const std::exception& failure) {
        // A check that stopped half-way must not be reported as done.
        ui.showError(kDatabaseCheckDoneCaption, std::string(kDatabaseCheckFailedText) + failure.what());
        return;
    }
    // Reached only when no step above threw.
    ui.showMessage(MessageKind::Information, kDatabaseCheckDoneCaption, kDatabaseCheckDoneText, MessageButtons::Ok);
}

} // namespace tevra::exchange
