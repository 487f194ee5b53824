// Saving the selection as a fragment file: the chosen part written under new entity identifiers,
// and tables beside it holding copies of the chosen entities' records under those identifiers.
// The scheme itself keeps its identifiers, its file and its tables as they were. As a scheme's
// save does, the fragment's file and tables are made ready under temporary names named in a save
// journal and renamed into place together, so that a fragment saved over another one and killed
// at any moment leaves the old fragment or the new one (SaveTransaction). The records are copied
// into the staged tables, which the cache holds under the tables' own names meanwhile.
#include "editor/exchange/session/SchemeSession.h"

#include "editor/common/IdGenerator.h"
#include "editor/common/Paths.h"
#include "editor/data/tables/RecordOperations.h"
#include "editor/data/tables/TableMessages.h"
#include "editor/data/tables/TableStructures.h"
#include "editor/data/journal/JournalNames.h"
#include "editor/data/journal/SaveTransaction.h"
#include "editor/data/tableset/CreateMissingTables.h"
#include "editor/data/tableset/RequiredLists.h"
#include "editor/exchange/schemefile/SchemeFile.h"
#include "editor/exchange/session/StagedTables.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/selection/ChosenShape.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/ui/UiServices.h"

#include <algorithm>
#include <set>
#include <string_view>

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

// Makes the table `staged` (directory + name) through `files` for the fragment table of the
// description: with the structure of the scheme's open table of the same place in the lists (its
// tags when it has an index), or with the description's lists when the scheme's table is not open.
bool CreateFragmentTable(dbf::Storage& files, const std::string& staged, dbf::Table* schemeTable,
                         const storage::DDatabaseDescription& description)
{
    if (schemeTable == nullptr)
        return storage::CreateTableOfDescription(files, staged, description);
    const storage::RequiredTags tags =
        schemeTable->has_index() ? schemeTable->tags() : storage::RequiredTagsFor(description);
    dbf::ErrorCode error = dbf::ErrorCode::Ok;
    return dbf::Table::create(staged, storage::FieldsOf(*schemeTable), tags, &error, files) != nullptr;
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

// Holds the fragment's tables open in the cache under their own names, worked on in their staged
// copies, and lets them go (unlocked, one reference less) however the copying ends, together with
// the locks the copies left on the scheme's tables.
class OpenFragmentTables {
public:
    OpenFragmentTables(storage::TableCache& cache, const std::vector<StagedTable>& staged, std::string schemeDir,
                       std::vector<std::string> schemeNames)
        : cache_(cache), schemeDir_(std::move(schemeDir)), schemeNames_(std::move(schemeNames))
    {
        for (const StagedTable& table : staged) {
            directories_.push_back(GetFileDir(table.target));
            names_.push_back(FileNameWithoutExt(table.target));
            cache_.OpenSchemeTables(directories_.back(), {{names_.back(), nullptr, nullptr, "", table.temporary}},
                                    false, true);
        }
    }
    ~OpenFragmentTables()
    {
        for (size_t i = 0; i < names_.size(); ++i)
            if (dbf::Table* table = cache_.FindOpenTable(directories_[i] + names_[i]))
                table->unlock();
        for (const std::string& name : schemeNames_)
            if (dbf::Table* table = cache_.FindOpenTable(schemeDir_ + name))
                table->unlock();
        for (size_t i = 0; i < names_.size(); ++i)
            cache_.CloseSchemeTables(directories_[i], {names_[i]});
    }
    OpenFragmentTables(const OpenFragmentTables&) = delete;
    OpenFragmentTables& operator=(const OpenFragmentTables&) = delete;

private:
    storage::TableCache& cache_;
    std::vector<std::string> directories_;
    std::vector<std::string> names_;
    std::string schemeDir_;
    std::vector<std::string> schemeNames_;
};

// The fragment's tables made ready beside their targets in `newDir` under temporary names, each
// through `files` (named in the save's journal): a copy of the table of the fragment's name that is
// there, else one made with the structure of the scheme's table (CreateFragmentTable). False when
// any could not be made.
bool StageFragmentTables(storage::TableCache& cache, const storage::SchemeTableSet& set, const std::string& schemeDir,
                         dbf::Storage& files, const std::string& newDir, const std::string& newName,
                         std::vector<StagedTable>& staged)
{
    const storage::StagedTableNames stagedNames;
    std::vector<std::string> done;
    for (size_t i = 0; i < set.TableDescriptions.size(); ++i) {
        const storage::DDatabaseDescription& description = *set.TableDescriptions[i];
        const std::string target = newDir + storage::TableNameIn(description, newName);
        if (std::find(done.begin(), done.end(), target) != done.end())
            continue;
        done.push_back(target);
        StagedTable table;
        table.temporary = newDir + stagedNames.Name(staged.size());
        const std::string existing = files.find(target + ".dbf");
        table.target = existing.empty() ? target + ".dbf" : existing;
        bool made = false;
        if (existing.empty()) {
            dbf::Table* schemeTable =
                i < set.SchemeTableNames.size() ? cache.FindOpenTable(schemeDir + set.SchemeTableNames[i]) : nullptr;
            made = CreateFragmentTable(files, table.temporary, schemeTable, description);
            table.hasIndex = !files.find(table.temporary + ".cdx").empty();
        } else {
            made = StageTableCopy(files, target, table);
        }
        if (!made)
            return false;
        staged.push_back(table);
    }
    return true;
}

// The scheme's table `source` (directory + name), and whether its records can be sought by
// `field` through `tag`: why not, or "" when they can (or the scheme has no such table, which
// holds nothing to copy).
std::string unreadableTable(storage::TableCache& cache, dbf::Storage& files, const std::string& source,
                            std::string_view field, std::string_view tag)
{
    const dbf::Table* table = cache.FindOpenTable(source);
    const std::string onDisk = files.find(source + ".dbf");
    if (table == nullptr && onDisk.empty())
        return "";
    return storage::UnreadableRecordsReason(table, onDisk.empty() ? source + ".dbf" : onDisk, field, tag);
}

// Why the records the fragment is to hold cannot all be copied from the scheme's tables: a table
// the chosen entities' records lie in, or a scheme-level table, that is not open (its upgrade was
// declined) or open without the tag its records are sought by (no index could be made). A copy
// that found nothing there would leave the fragment's table without them and say nothing. Empty
// when every record can be sought.
std::string unreadableSourceTables(storage::TableCache& cache, dbf::Storage& files, const storage::SchemeTableSet& set,
                                   const model::DShape& chosen, const std::string& schemeDir,
                                   const std::string& schemeName)
{
    std::set<std::string> looked;
    for (int number = 0; number < model::kLayerCount; ++number)
        for (const model::DEntity* entity : chosen.layer(number).entities()) {
            const storage::DEntityDbDescription* tables =
                entity == nullptr ? nullptr : entity->TableDescription(chosen);
            if (tables == nullptr)
                continue;
            for (const storage::DDatabaseDescription& table : *tables) {
                const std::string source = schemeDir + storage::TableNameIn(table, schemeName);
                if (!looked.insert(source).second)
                    continue;
                if (std::string why = unreadableTable(cache, files, source, "EntityID", "entityID"); !why.empty())
                    return why;
            }
        }
    for (const storage::DEntityDbDescription* tables : set.SchemeLevelTableLists) {
        if (tables == nullptr)
            continue;
        for (const storage::DDatabaseDescription& table : *tables) {
            const std::string source = schemeDir + storage::TableNameIn(table, schemeName);
            if (std::string why = unreadableTable(cache, files, source, "ShapeID", "shapeID"); !why.empty())
                return why;
        }
    }
    return "";
}

std::string FragmentTableInUseText(const std::string& table)
{
    return "Сохранение фрагмента невозможно.\nБаза " + table + " открыта в другом окне редактора.";
}

} // namespace

FragmentSaveOutcome SchemeSession::SaveFragment(const std::string& requestedPath, SchemeWindowSteps& window)
{
    const std::string oldDir = GetSchemeDir();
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
    // A table another window works on cannot be replaced under it.
    for (const std::string& name : fragmentTables)
        if (cache_.FindOpenTable(newDir + name) != nullptr) {
            currentUiServices().showError(kSaveFragmentCaption, FragmentTableInUseText(newDir + name + ".dbf"));
            return FragmentSaveOutcome::Refused;
        }

    std::unique_ptr<model::DChosenShape> chosen = shape_->CreateChosenShape(path);
    if (const std::string why =
            unreadableSourceTables(cache_, *fileStorage_, tables_, *chosen, oldDir, GetSchemeName());
        !why.empty()) {
        currentUiServices().showError(kSaveFragmentCaption, "Сохранение фрагмента невозможно.\n" + why);
        return FragmentSaveOutcome::Refused;
    }

    // A save to this file, or a rebuild of one of its tables, that a kill interrupted is finished
    // or rolled back first, so that its journal never acts on what this save writes.
    storage::RecoverInterruptedSaves(*fileStorage_, path);
    std::vector<std::string> tableFiles;
    for (const std::string& name : fragmentTables)
        tableFiles.push_back(name + ".dbf");
    storage::RecoverInterruptedJournals(*fileStorage_, newDir, tableFiles);
    // Dropped before its push (any return below), the save is reverted: what it staged goes.
    std::unique_ptr<storage::SaveTransaction> save = storage::SaveTransaction::Begin(*fileStorage_, path);
    if (save == nullptr)
        return FragmentSaveOutcome::Failed;
    FragmentIdentifiers ids(*chosen);
    std::vector<model::DEntity*> ownerLinked; // objects and pipes whose owner links the fragment's tables get
    if (IsHeatNetwork())
        for (const FragmentIdentifiers::Entry& entry : ids.Entries())
            if (entry.entity->kind() == model::kKindObject || entry.entity->kind() == model::kKindPipe)
                ownerLinked.push_back(entry.entity);

    ids.UseFresh();
    dbf::Storage& files = save->Files();
    std::vector<StagedTable> staged;
    const std::string stagedFile = save->StageFile(path, schemeFileBytes(window, *chosen));
    if (stagedFile.empty() || !StageFragmentTables(cache_, tables_, oldDir, files, newDir, newName, staged))
        return FragmentSaveOutcome::Failed; // the identifiers go back as `ids` goes
    storage::FieldWriteResult refused;
    {
        // The records go into the staged copies, open under the tables' own names. A record a
        // table refuses stops the save: the fragment would lack it.
        storage::FieldWriteReportBatch copies;
        OpenFragmentTables open(cache_, staged, oldDir, tables_.SchemeTableNames);
        for (const FragmentIdentifiers::Entry& entry : ids.Entries()) {
            // The records are found under the entity's own identifier and copied under the new one.
            entry.entity->params().EntityID = entry.own;
            entry.entity->CopyRecords(*chosen, 0, newName, newDir, GetSchemeName(), oldDir, entry.fresh);
            entry.entity->params().EntityID = entry.fresh;
        }
        CopySchemeLevelRecords(oldDir, newDir, newName, chosen->GetShapeID());
        for (model::DEntity* entity : ownerLinked)
            entity->UpdateOwnerLink(*chosen);
        refused = copies.Take();
    }
    if (!refused.ok()) {
        // Told in the name of the fragment's table, not of its staged copy.
        storage::ReportFieldWriteFailure(storage::kTableErrorCaption, NamedAsTarget(refused, staged));
        save->Revert();
        return FragmentSaveOutcome::Failed;
    }

    // Only when every table is on the disk does the journal turn to committed and the files take
    // their names, the tables before the file that names them. Committed but not all renamed, the
    // journal stays, and the next open or save of the file finishes it.
    std::vector<storage::JournalRename> renames = StagedTableRenames(staged, *fileStorage_);
    renames.emplace_back(stagedFile, path);
    return save->Push(renames) ? FragmentSaveOutcome::Saved : FragmentSaveOutcome::Failed;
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
