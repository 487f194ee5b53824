// Saving the selection as a fragment file: the chosen part written under new entity identifiers,
// and new tables beside it holding copies of the chosen entities' records under those
// identifiers. The scheme itself keeps its identifiers, its file and its tables as they were.
#include "editor/exchange/session/SchemeSession.h"

#include "editor/common/IdGenerator.h"
#include "editor/common/Paths.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/data/tableset/CreateMissingTables.h"
#include "editor/data/tableset/RequiredLists.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/selection/ChosenShape.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/ui/UiServices.h"

#include <algorithm>
#include <stdexcept>

namespace tevra::exchange {

namespace {

// The chosen entities with their own identifiers and the new ones they carry in the fragment.
// Whatever happens, the entities get their own identifiers back when this goes: they are the
// scheme's entities, shared by the chosen part.
class FragmentIdentifiers {
public:
    explicit FragmentIdentifiers(const model::DShape& chosen)
    {
        for (int number = 0; number < model::kLayerCount; ++number)
            for (model::DEntity* entity : chosen.layer(number).entities())
                if (entity != nullptr)
                    entries_.push_back({entity, entity->entityId(), tevra::GenerateID()});
    }
    ~FragmentIdentifiers() { UseOwn(); }
    FragmentIdentifiers(const FragmentIdentifiers&) = delete;
    FragmentIdentifiers& operator=(const FragmentIdentifiers&) = delete;

    struct Entry {
        model::DEntity* entity;
        int64_t own;
        int64_t fresh;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

    void UseOwn()
    {
        for (const Entry& entry : entries_)
            entry.entity->params().EntityID = entry.own;
    }
    void UseFresh()
    {
        for (const Entry& entry : entries_)
            entry.entity->params().EntityID = entry.fresh;
    }

private:
    std::vector<Entry> entries_;
};

// The field list of an open table, to make another table of the same structure.
storage::RequiredFields FieldsOf(const dbf::Table& table)
{
    storage::RequiredFields fields;
    for (int i = 0; i < table.field_count(); ++i) {
        const dbf::FieldInfo& field = table.field(i);
        fields.push_back({field.name, field.type, field.length, field.decimals});
    }
    return fields;
}

// Makes the fragment table `name` in `directory` unless it is there: with the structure of the
// scheme's open table of the same place in the lists (its tags when it has an index), or with
// the description's lists when the scheme's table is not open.
void CreateFragmentTable(storage::TableCache& cache, const std::string& directory, const std::string& name,
                         dbf::Table* schemeTable, const storage::DDatabaseDescription& description)
{
    if (cache.FindOpenTable(directory + name) != nullptr || !cache.storage().find(directory + name + ".dbf").empty())
        return;
    if (schemeTable == nullptr) {
        storage::CreateTableOfDescription(cache, directory, name, description);
        return;
    }
    const storage::RequiredTags tags =
        schemeTable->has_index() ? schemeTable->tags() : storage::RequiredTagsFor(description);
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    dbf::Table::create(directory + name, FieldsOf(*schemeTable), tags, &error, cache.storage());
}

void AppendUnique(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// True when one of the fragment's tables would be one of the scheme's own (a fragment named
// like "netpos" beside the scheme "net"): its records would go into the scheme's table.
bool SharesSchemeTable(const std::vector<std::string>& fragmentTables, const std::string& newDir,
                       const std::vector<std::string>& schemeTables, const std::string& oldDir)
{
    for (const std::string& fragment : fragmentTables)
        for (const std::string& own : schemeTables)
            if (storage::UpperLatin(newDir + fragment) == storage::UpperLatin(oldDir + own))
                return true;
    return false;
}

// Holds the fragment's tables open in the cache and lets them go (unlocked, one reference less)
// however the copying ends, together with the locks the copies left on the scheme's tables.
class OpenFragmentTables {
public:
    OpenFragmentTables(storage::TableCache& cache, std::string directory, std::vector<std::string> names,
                       std::string schemeDir, std::vector<std::string> schemeNames)
        : cache_(cache),
          directory_(std::move(directory)),
          names_(std::move(names)),
          schemeDir_(std::move(schemeDir)),
          schemeNames_(std::move(schemeNames))
    {
        std::vector<storage::SchemeTableRequest> requests;
        for (const std::string& name : names_)
            requests.push_back({name, nullptr, nullptr});
        cache_.OpenSchemeTables(directory_, requests, false, true);
    }
    ~OpenFragmentTables()
    {
        for (const std::string& name : names_)
            if (dbf::Table* table = cache_.FindOpenTable(directory_ + name))
                table->unlock();
        for (const std::string& name : schemeNames_)
            if (dbf::Table* table = cache_.FindOpenTable(schemeDir_ + name))
                table->unlock();
        cache_.CloseSchemeTables(directory_, names_);
    }
    OpenFragmentTables(const OpenFragmentTables&) = delete;
    OpenFragmentTables& operator=(const OpenFragmentTables&) = delete;

private:
    storage::TableCache& cache_;
    std::string directory_;
    std::vector<std::string> names_;
    std::string schemeDir_;
    std::vector<std::string> schemeNames_;
};

} // namespace

FragmentSaveOutcome SchemeSession::SaveFragment(const std::string& requestedPath, SchemeWindowSteps& window)
{
    const std::string oldDir = GetSchemeDir();
    const std::string oldName = GetSchemeName();
    const std::string path = ChangeExtToWgrf(requestedPath);
    const std::string newDir = GetFileDir(path);
    const std::string newName = FileNameWithoutExt(path);
    std::vector<std::string> fragmentTables;
    for (const storage::DDatabaseDescription* description : tables_.TableDescriptions)
        AppendUnique(fragmentTables, storage::TableNameIn(*description, newName));
    if (asciiToUpper(path) == asciiToUpper(ChangeExtToWgrf(FileName)) ||
        SharesSchemeTable(fragmentTables, newDir, tables_.SchemeTableNames, oldDir)) {
        currentUiServices().showError(kSaveFragmentCaption, kFragmentIsSchemeText);
        return FragmentSaveOutcome::Refused;
    }

    std::unique_ptr<model::DChosenShape> chosen = shape_->CreateChosenShape(path);
    FragmentIdentifiers ids(*chosen);
    std::vector<model::DEntity*> ownerLinked; // objects and pipes whose owner links the fragment's tables get
    if (IsHeatNetwork())
        for (const FragmentIdentifiers::Entry& entry : ids.Entries())
            if (entry.entity->kind() == model::kKindObject || entry.entity->kind() == model::kKindPipe)
                ownerLinked.push_back(entry.entity);

    ids.UseFresh();
    if (!WriteSchemeBody(path, window, *chosen))
        return FragmentSaveOutcome::Failed; // the identifiers go back as `ids` goes

    for (size_t i = 0; i < tables_.TableDescriptions.size(); ++i) {
        const storage::DDatabaseDescription& description = *tables_.TableDescriptions[i];
        dbf::Table* schemeTable =
            i < tables_.SchemeTableNames.size() ? cache_.FindOpenTable(oldDir + tables_.SchemeTableNames[i]) : nullptr;
        CreateFragmentTable(cache_, newDir, storage::TableNameIn(description, newName), schemeTable, description);
    }
    OpenFragmentTables open(cache_, newDir, fragmentTables, oldDir, tables_.SchemeTableNames);
    for (const FragmentIdentifiers::Entry& entry : ids.Entries()) {
        // The records are found under the entity's own identifier and copied under the new one.
        entry.entity->params().EntityID = entry.own;
        entry.entity->CopyRecords(*chosen, 0, newName, newDir, oldName, oldDir, entry.fresh);
        entry.entity->params().EntityID = entry.fresh;
    }
    CopySchemeLevelRecords(oldDir, newDir, newName, chosen->GetShapeID());
    for (model::DEntity* entity : ownerLinked)
        entity->UpdateOwnerLink(*chosen);
    return FragmentSaveOutcome::Saved;
}

void SchemeSession::CopySchemeLevelRecords(const std::string& oldDir, const std::string& newDir,
                                           const std::string& newName, int64_t fragmentShapeId)
{
    std::vector<std::string> done;
    for (const storage::DEntityDbDescription* tables : tables_.SchemeLevelTableLists) {
        if (tables == nullptr)
            continue;
        for (const storage::DDatabaseDescription& description : *tables) {
            const std::string fragmentName = storage::TableNameIn(description, newName);
            if (std::find(done.begin(), done.end(), fragmentName) != done.end())
                continue;
            done.push_back(fragmentName);
            dbf::Table* source = cache_.FindOpenTable(oldDir + storage::TableNameIn(description, tables_.schemeName));
            dbf::Table* destination = cache_.FindOpenTable(newDir + fragmentName);
            if (source == nullptr || destination == nullptr)
                continue;
            bool found = false;
            try {
                found = source->select_tag("shapeID") == dbf::ErrorCode::Ok &&
                        storage::SeekEntityID(*source, "ShapeID", shape_->GetShapeID());
            } catch (const storage::FieldValueError&) {
                found = false; // a record whose ShapeID is no number is not the scheme's
            }
            if (!found)
                continue;
            storage::FieldWriteResult appended = storage::AppendRecordCopy(*source, *destination);
            if (!appended.ok()) {
                storage::ReportFieldWriteFailure(storage::kTableErrorCaption, appended);
                continue;
            }
            storage::FieldWrites writes;
            writes += storage::SetFieldText(*destination, "ShapeID", std::to_string(fragmentShapeId));
            destination->unlock();
            storage::ReportFieldWriteFailure(storage::kTableErrorCaption, writes.failure());
        }
    }
}

} // namespace tevra::exchange
