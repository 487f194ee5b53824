// Tables carried to a scheme's new name or directory: copied, or merged into existing ones.
#include "editor/exchange/session/TableCarry.h"

#include "editor/data/journal/JournalNames.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/RequiredStructure.h"
#include "editor/data/tables/StatusRules.h"
#include "editor/data/tables/TableRebuild.h"
#include "editor/data/tables/TableStructures.h"
#include "editor/model/document/Shape.h"
#include "editor/model/records/EntityTableUpdate.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <filesystem>

namespace tevra::exchange {

namespace {

constexpr const char* kSaveCaption = "Сохранение схемы";

// A staged table made final: an entity table brought in line with the scheme's named entities
// (so that the search and the unique names find them as soon as the table takes its name) with
// Status 0 in their records, as the save gives every record of the scheme, then the save's
// status rules on the scheme's records; everything written through `storage` (the save forces
// it to the disk before its commit). A refused write stops it and goes into `refused`, for the
// save to report.
bool finishStagedTable(dbf::Storage& storage, const std::string& temporary, int64_t shapeId,
                       model::DShape* entityTableOf, storage::FieldWrites& refused)
{
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    std::unique_ptr<dbf::Table> table = dbf::Table::open(temporary, {}, &error, storage);
    if (table == nullptr)
        return false;
    if (entityTableOf != nullptr)
        refused += model::BringEntityTableUpToDate(*entityTableOf, *table, 0);
    if (!refused.ok())
        return false;
    {
        storage::FieldWriteReportBatch statusWrites;
        storage::ApplyStatusRulesToTable(*table, std::to_string(shapeId), storage::kSaveStatusRules);
        refused += statusWrites.Take();
    }
    return refused.ok() && table->check_file() == dbf::ErrorCode::Ok;
}

std::string structureRefusedText(const std::string& newTable, const std::string& oldTable)
{
    return "База " + newTable + " в данный момент используется и имеет структуру не идентичную базе " + oldTable +
           ". Добавление записей невозможно";
}

// Positions `table` on the record of `key` in its selected tag whose `field` (trimmed) is the
// key exactly, and whose ShapeID is `shapeId` when `sameScheme` is asked; false when none.
bool seekExact(dbf::Table& table, const std::string& field, const std::string& key, const std::string& shapeId,
               bool sameScheme)
{
    for (dbf::SeekResult found = table.seek(key); found == dbf::SeekResult::Found; found = table.seek_next(key)) {
        if (storage::TrimmedField(table, field) != key)
            continue;
        if (!sameScheme || storage::UpperLatin(storage::TrimmedField(table, "ShapeID")) == shapeId)
            return true;
    }
    return false;
}

// The fields of `prototype` that the table stored at `fullName` lacks or holds with another
// type or width, named as the add-fields question names them; "" when it holds them all or
// cannot be read.
std::string fieldsNotHeld(dbf::Storage& storage, const std::string& fullName, const dbf::Table& prototype)
{
    std::unique_ptr<dbf::Table> table = storage::OpenTableShared(storage, fullName, false);
    if (table == nullptr)
        return {};
    return storage::JoinDifferenceNames(
        storage::CompareRequiredFields(storage::FieldsOf(prototype), table->structure().fields));
}

// The first refused write when a record could not be added (the others are still tried).
storage::FieldWrites mergeRecords(dbf::Table& oldTable, dbf::Table& newTable, const std::string& shapeId)
{
    storage::FieldWrites writes;
    const bool byEntity = oldTable.field_index("EntityID") >= 0 && newTable.field_index("EntityID") >= 0;
    for (dbf::SeekResult found = oldTable.seek(shapeId); found == dbf::SeekResult::Found;
         found = oldTable.seek_next(shapeId)) {
        if (storage::TrimmedField(oldTable, "ShapeID") != shapeId)
            continue;
        const bool there =
            byEntity ? seekExact(newTable, "EntityID", storage::TrimmedField(oldTable, "EntityID"), shapeId, true)
                     : seekExact(newTable, "ShapeID", shapeId, shapeId, false);
        // A record the copy refuses is not appended: no blank record stands in its place.
        writes += there ? storage::CopyRecordFields(oldTable, newTable) : storage::AppendRecordCopy(oldTable, newTable);
        newTable.unlock();
    }
    return writes;
}

} // namespace

std::vector<std::string> CarriedTableNames(const storage::SchemeTableSet& set, const std::string& newSchemeName)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < set.SchemeTableNames.size(); ++i) {
        const std::string& name = set.SchemeTableNames[i];
        const std::string& templateName = i < set.TemplateNames.size() ? set.TemplateNames[i] : name;
        names.push_back(name != templateName ? newSchemeName + templateName : name);
    }
    return names;
}

std::vector<std::string> LeftBehindTableNames(const storage::SchemeTableSet& set, const std::string& oldDir,
                                              const std::string& newDir, const std::vector<std::string>& newNames)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < set.SchemeTableNames.size() && i < newNames.size(); ++i)
        if (storage::UpperLatin(oldDir + set.SchemeTableNames[i]) != storage::UpperLatin(newDir + newNames[i]))
            names.push_back(set.SchemeTableNames[i]);
    return names;
}

MergeOutcome MergeSchemeRecords(storage::TableCache& cache, const std::string& oldDir, const std::string& oldName,
                                const std::string& newDir, const std::string& newName, int64_t shapeId,
                                storage::FieldWrites* refused, const std::string& newShownAs)
{
    dbf::Table* oldTable = cache.FindOpenTable(oldDir + oldName);
    if (oldTable == nullptr)
        return MergeOutcome::Merged; // the scheme's own table did not open: there is nothing of it to merge
    dbf::Table* newTable = cache.FindOpenTable(newDir + newName);
    const bool wasOpen = newTable != nullptr;
    if (wasOpen && storage::CompareTableStructures(*oldTable, *newTable) == 1) {
        currentUiServices().showError(kSaveCaption, structureRefusedText(newDir + newName, oldDir + oldName));
        return MergeOutcome::Failed;
    }
    if (!wasOpen) {
        storage::CreateTableLike(cache, newDir, newName, *oldTable, true, newShownAs);
        newTable = cache.FindOpenTable(newDir + newName);
        // A table left unopened for want of the old one's fields (the user declined to add
        // them) was not upgraded; any other open failure has been reported by the cache.
        if (newTable == nullptr)
            return fieldsNotHeld(cache.storage(), newDir + newName, *oldTable).empty() ? MergeOutcome::Failed
                                                                                       : MergeOutcome::NotUpgraded;
    }
    // An upgrade refused leaves the table as it was (the refusal has been shown).
    const bool upgraded = wasOpen || storage::HoldsFieldsOf(*newTable, *oldTable);
    const std::string shapeText = std::to_string(shapeId);
    const std::string oldTag = oldTable->selected_tag();
    const std::string newTag = newTable->selected_tag();
    const bool byEntity = oldTable->field_index("EntityID") >= 0 && newTable->field_index("EntityID") >= 0;
    // A table without the key fields has nothing to merge; records that are there but cannot be
    // sought would be taken for none: that is no merge.
    const bool sought =
        storage::RecordsCanBeSought(*oldTable, "ShapeID", "shapeID") &&
        storage::RecordsCanBeSought(*newTable, byEntity ? "EntityID" : "ShapeID", byEntity ? "entityID" : "shapeID");
    bool merged = sought;
    if (sought && oldTable->select_tag("shapeID") == dbf::ErrorCode::Ok &&
        newTable->select_tag(byEntity ? "entityID" : "shapeID") == dbf::ErrorCode::Ok) {
        // The records are merged with both tables locked; a table another program holds is not merged.
        const bool locked = oldTable->lock_file() == dbf::ErrorCode::Ok && newTable->lock_file() == dbf::ErrorCode::Ok;
        storage::FieldWrites writes;
        if (locked)
            writes = mergeRecords(*oldTable, *newTable, shapeText);
        merged = locked && writes.ok() && newTable->check_file() == dbf::ErrorCode::Ok;
        if (refused != nullptr)
            *refused += writes.failure();
        oldTable->unlock();
        newTable->unlock();
    }
    // The tags the tables stood in were there a moment ago.
    static_cast<void>(oldTable->select_tag(oldTag));
    static_cast<void>(newTable->select_tag(newTag));
    if (!wasOpen)
        cache.CloseSchemeTables(newDir, {newName});
    if (!upgraded)
        return MergeOutcome::NotUpgraded;
    return merged ? MergeOutcome::Merged : MergeOutcome::Failed;
}

CarriedTables StageCarriedTables(storage::TableCache& cache, const storage::SchemeTableSet& set,
                                 const std::string& oldDir, const std::string& newDir,
                                 const std::vector<std::string>& newNames, model::DShape& shape, dbf::Storage& storage)
{
    const int64_t shapeId = shape.GetShapeID();
    CarriedTables carried;
    const storage::StagedTableNames stagedNames;
    for (size_t i = 0; i < set.SchemeTableNames.size() && i < newNames.size(); ++i) {
        const std::string oldFull = oldDir + set.SchemeTableNames[i];
        const std::string newFull = newDir + newNames[i];
        if (storage::UpperLatin(oldFull) == storage::UpperLatin(newFull))
            continue; // a table without the scheme's prefix that stays where it is
        const std::string existing = storage.find(newFull + ".dbf");
        if (!existing.empty() && cache.FindOpenTable(newFull) != nullptr) {
            carried.mergedInPlace.push_back(i);
            continue;
        }
        if (!existing.empty()) {
            // The scheme's records go into the table there: they must be found in the scheme's
            // own table first. A table the scheme lacks has nothing to merge; one that is there
            // but was not opened (its upgrade declined), or is open without its index, holds
            // records the merge would not find.
            const dbf::Table* own = cache.FindOpenTable(oldFull);
            const std::string ownOnDisk = storage.find(oldFull + ".dbf");
            if (own == nullptr && ownOnDisk.empty())
                continue;
            carried.unreadable = storage::UnreadableRecordsReason(own, ownOnDisk.empty() ? oldFull + ".dbf" : ownOnDisk,
                                                                  "ShapeID", "shapeID");
            if (!carried.unreadable.empty())
                return carried;
        }
        if (existing.empty() && storage.find(oldFull + ".dbf").empty())
            continue; // a table the scheme lacks has nothing to carry
        StagedTable staged;
        const std::string temporaryName = stagedNames.Name(i);
        staged.temporary = newDir + temporaryName;
        staged.target = existing.empty() ? newFull + ".dbf" : existing;
        carried.staged.push_back(staged);
        storage::FieldWrites refused;
        MergeOutcome merged = MergeOutcome::Merged;
        bool ready = StageTableCopy(storage, existing.empty() ? oldFull : newFull, carried.staged.back());
        if (ready && !existing.empty()) {
            merged = MergeSchemeRecords(cache, oldDir, set.SchemeTableNames[i], newDir, temporaryName, shapeId,
                                        &refused, newFull);
            ready = merged == MergeOutcome::Merged;
        }
        if (merged == MergeOutcome::NotUpgraded) {
            // A target that cannot take the scheme's fields would lose them: nothing is replaced.
            carried.notUpgraded = existing;
            carried.notUpgradedFrom = oldFull + ".dbf";
            if (const dbf::Table* own = cache.FindOpenTable(oldFull))
                carried.notUpgradedFields = fieldsNotHeld(storage, staged.temporary, *own);
        }
        const bool entityTable = i < set.TemplateNames.size() && set.TemplateNames[i].empty();
        ready = ready && finishStagedTable(storage, staged.temporary, shapeId, entityTable ? &shape : nullptr, refused);
        if (!refused.ok())
            carried.refused = NamedAsTarget(refused.failure(), carried.staged);
        if (!ready)
            return carried;
        carried.staged.back().hasIndex = !storage.find(staged.temporary + ".cdx").empty();
    }
    carried.complete = true;
    return carried;
}

std::vector<storage::JournalRename> CarriedTableRenames(const CarriedTables& carried, dbf::Storage& storage)
{
    return StagedTableRenames(carried.staged, storage);
}

std::vector<std::string> MergeIntoOpenTargets(const CarriedTables& carried, storage::TableCache& cache,
                                              const storage::SchemeTableSet& set, const std::string& oldDir,
                                              const std::string& newDir, const std::vector<std::string>& newNames,
                                              int64_t shapeId, storage::FieldWrites& writes)
{
    std::vector<std::string> refused;
    for (size_t i : carried.mergedInPlace)
        if (MergeSchemeRecords(cache, oldDir, set.SchemeTableNames[i], newDir, newNames[i], shapeId, &writes) !=
            MergeOutcome::Merged)
            refused.push_back(newDir + newNames[i]);
    return refused;
}

std::string RecordsNotMergedText(const std::vector<std::string>& tables, const storage::FieldWriteResult& doesNotFit)
{
    std::string names;
    for (const std::string& table : tables)
        names += (names.empty() ? "" : ", ") + table + ".dbf";
    std::string text = "Записи схемы не перенесены полностью в базы " + names +
                       " (базы заняты другой программой, имеют другую структуру или отказали в записи). "
                       "Схема сохранена.";
    if (doesNotFit.status == storage::FieldWriteStatus::DoesNotFit)
        text += "\n" + storage::FieldWriteFailureText(doesNotFit);
    return text;
}

std::string StagingFailureText(const CarriedTables& carried)
{
    std::string text;
    if (!carried.notUpgraded.empty()) {
        text += "\nБаза " + carried.notUpgraded + " не приведена к структуре базы " + carried.notUpgradedFrom;
        // The fields it lacks are named as a value that does not fit names its field.
        if (!carried.notUpgradedFields.empty())
            text += std::string(carried.notUpgradedFields.find(',') == std::string::npos ? ": поле " : ": поля ") +
                    carried.notUpgradedFields;
        text += ".";
    }
    if (!carried.refused.ok())
        text += "\n" + storage::FieldWriteFailureText(carried.refused);
    if (!carried.unreadable.empty())
        text += "\n" + carried.unreadable;
    return text;
}

} // namespace tevra::exchange
