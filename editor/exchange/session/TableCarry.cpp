// Tables carried to a scheme's new name or directory: copied, or merged into existing ones.
#include "editor/exchange/session/TableCarry.h"

#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableStructures.h"
#include "platform/ui/UiServices.h"
#include "tevra/dbf/table.h"

#include <filesystem>

namespace tevra::exchange {

namespace {

constexpr const char* kSaveCaption = "Сохранение схемы";

void copyTableFiles(const std::string& from, const std::string& to)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(from + ".dbf", to + ".dbf", fs::copy_options::overwrite_existing, error);
    if (fs::exists(from + ".cdx", error))
        fs::copy_file(from + ".cdx", to + ".cdx", fs::copy_options::overwrite_existing, error);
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

void mergeRecords(dbf::Table& oldTable, dbf::Table& newTable, const std::string& shapeId)
{
    const bool byEntity = oldTable.field_index("EntityID") >= 0 && newTable.field_index("EntityID") >= 0;
    for (dbf::SeekResult found = oldTable.seek(shapeId); found == dbf::SeekResult::Found;
         found = oldTable.seek_next(shapeId)) {
        if (storage::TrimmedField(oldTable, "ShapeID") != shapeId)
            continue;
        const bool there = byEntity ? seekExact(newTable, "EntityID", storage::TrimmedField(oldTable, "EntityID"),
                                                shapeId, true)
                                    : seekExact(newTable, "ShapeID", shapeId, shapeId, false);
        if (!there && newTable.append_blank() != dbf::ErrorCode::Ok)
            continue;
        storage::CopyRecordFields(oldTable, newTable);
        newTable.unlock();
    }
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

bool MergeSchemeRecords(storage::TableCache& cache, const std::string& oldDir, const std::string& oldName,
                        const std::string& newDir, const std::string& newName, int64_t shapeId)
{
    dbf::Table* oldTable = cache.FindOpenTable(oldDir + oldName);
    if (oldTable == nullptr)
        return false; // the scheme's own table did not open: there is nothing of it to merge
    dbf::Table* newTable = cache.FindOpenTable(newDir + newName);
    const bool wasOpen = newTable != nullptr;
    if (wasOpen && storage::CompareTableStructures(*oldTable, *newTable) == 1) {
        currentUiServices().showError(kSaveCaption, structureRefusedText(newDir + newName, oldDir + oldName));
        return false;
    }
    if (!wasOpen) {
        storage::CreateTableLike(cache, newDir, newName, *oldTable, true);
        newTable = cache.FindOpenTable(newDir + newName);
        if (newTable == nullptr)
            return false;
    }
    const std::string shapeText = std::to_string(shapeId);
    bool merged = false;
    const std::string oldTag = oldTable->selected_tag();
    const std::string newTag = newTable->selected_tag();
    const bool byEntity = oldTable->field_index("EntityID") >= 0 && newTable->field_index("EntityID") >= 0;
    if (oldTable->select_tag("shapeID") == dbf::ErrorCode::Ok &&
        newTable->select_tag(byEntity ? "entityID" : "shapeID") == dbf::ErrorCode::Ok) {
        oldTable->lock_file();
        newTable->lock_file();
        mergeRecords(*oldTable, *newTable, shapeText);
        oldTable->unlock();
        newTable->unlock();
        merged = true;
    }
    oldTable->select_tag(oldTag);
    newTable->select_tag(newTag);
    if (!wasOpen)
        cache.CloseSchemeTables(newDir, {newName});
    return merged;
}

void CarryTables(storage::TableCache& cache, const storage::SchemeTableSet& set, const std::string& oldDir,
                 const std::string& newDir, const std::vector<std::string>& newNames, int64_t shapeId)
{
    for (size_t i = 0; i < set.SchemeTableNames.size() && i < newNames.size(); ++i) {
        const std::string& oldName = set.SchemeTableNames[i];
        const std::string& newName = newNames[i];
        if (cache.storage().find(newDir + newName + ".dbf").empty())
            copyTableFiles(oldDir + oldName, newDir + newName);
        else
            MergeSchemeRecords(cache, oldDir, oldName, newDir, newName, shapeId);
    }
}

} // namespace tevra::exchange
