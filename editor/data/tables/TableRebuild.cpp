// Rebuilding a table's fields or its production index beside the old files, then renaming.
#include "editor/data/tables/TableRebuild.h"

#include "editor/common/Paths.h"
#include "editor/data/journal/JournalNames.h"
#include "editor/data/journal/SaveTransaction.h"
#include "editor/data/tables/CopyTableRecords.h"
#include "editor/data/tables/TableMessages.h"

#include <functional>

namespace tevra::storage {

namespace {

// Makes the new files of a table under the temporary table name it is given (directory + name,
// without extension), through the storage it is given; answers the renames of those files over
// the old ones, none when they could not be made.
using StageNewFiles = std::function<std::vector<JournalRename>(dbf::Storage& files, const std::string& temporary)>;

std::unique_ptr<dbf::Table> openDenyWrite(dbf::Storage& storage, const std::string& fullName, bool withIndex)
{
    dbf::OpenOptions options;
    options.access = dbf::AccessMode::DenyWrite;
    options.open_index = withIndex;
    return dbf::Table::open(fullName, options, nullptr, storage);
}

// Writes the bytes of `from` into the new file `to`.
bool copyFile(dbf::Storage& storage, const std::string& from, const std::string& to)
{
    auto source = storage.open(from, false);
    if (!source)
        return false;
    std::string bytes(static_cast<size_t>(source->size()), '\0');
    if (!source->read_exact(0, bytes.data(), bytes.size()))
        return false;
    auto destination = storage.create(to);
    return destination && destination->write_at(0, bytes.data(), bytes.size());
}

// The existing file of a path (letter case looked up), or the path itself.
std::string existingOrGiven(dbf::Storage& storage, const std::string& path)
{
    const std::string found = storage.find(path);
    return found.empty() ? path : found;
}

// Replaces the files of the table whose ".dbf" is `oldData` with the ones `stage` makes beside
// them, as one save transaction. False when the old files stand: anything staged is removed then.
// Committed but not all renamed (the journal stays), the next open of the table finishes the
// renames.
bool replaceWithStaged(dbf::Storage& storage, const std::string& oldData, const StageNewFiles& stage)
{
    std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(storage, oldData);
    if (save == nullptr)
        return false;
    const std::vector<JournalRename> renames = stage(save->Files(), GetFileDir(oldData) + NewRebuiltTableName());
    return !renames.empty() && save->Push(renames); // nothing staged to rename: reverted as it goes
}

// The table opened again after a rebuild: with its index, or without it when the index does not
// open (a damaged index that nothing was asked to replace), as the first open took it.
std::unique_ptr<dbf::Table> reopenShared(dbf::Storage& storage, const std::string& fullName)
{
    if (auto table = OpenTableShared(storage, fullName, true))
        return table;
    return OpenTableShared(storage, fullName, false);
}

} // namespace

std::unique_ptr<dbf::Table> OpenTableShared(dbf::Storage& storage, const std::string& fullName, bool withIndex,
                                            dbf::ErrorCode* error)
{
    dbf::OpenOptions options;
    options.open_index = withIndex;
    return dbf::Table::open(fullName, options, error, storage);
}

std::unique_ptr<dbf::Table> RebuildTableFields(dbf::Storage& storage, const std::string& directory,
                                               const std::string& name, std::unique_ptr<dbf::Table> table,
                                               const std::vector<dbf::FieldSpec>& fields,
                                               const std::vector<dbf::TagInfo>& tags, const std::string& shownData)
{
    const std::string fullName = directory + name;
    const std::string oldData = table->file_name();
    const std::string oldIndex = existingOrGiven(storage, table->index_file_name());
    table.reset();
    replaceWithStaged(storage, oldData, [&](dbf::Storage& files, const std::string& temporary) {
        std::vector<JournalRename> renames;
        auto made = dbf::Table::create(temporary, fields, tags, nullptr, files);
        if (!made)
            return renames;
        const std::string newData = made->file_name();
        const std::string newIndex = made->index_file_name();
        made.reset();
        if (!CopyTableRecords(fullName, temporary, false, files, shownData))
            return renames;
        renames.emplace_back(newData, oldData);
        if (!tags.empty())
            renames.emplace_back(newIndex, oldIndex);
        return renames;
    });
    return reopenShared(storage, fullName);
}

std::unique_ptr<dbf::Table> RecreateTableIndex(dbf::Storage& storage, const std::string& fullName,
                                               std::unique_ptr<dbf::Table> table, const std::vector<dbf::TagInfo>& tags)
{
    const std::string oldData = table->file_name();
    const std::string oldIndex = existingOrGiven(storage, table->index_file_name());
    table.reset();
    if (!tags.empty()) {
        // Nobody writes to the table while its index is built from a copy of its records.
        auto holding = openDenyWrite(storage, fullName, false);
        if (!holding)
            return nullptr;
        replaceWithStaged(storage, oldData, [&](dbf::Storage& files, const std::string& temporary) {
            std::vector<JournalRename> renames;
            if (!copyFile(files, oldData, temporary + ".dbf"))
                return renames;
            auto copy = openDenyWrite(files, temporary, false);
            if (!copy)
                return renames;
            if (copy->create_index(tags) != dbf::ErrorCode::Ok) {
                ShowReindexFailedMessage(fullName);
                return renames;
            }
            renames.emplace_back(copy->index_file_name(), oldIndex);
            return renames;
        });
    }
    return reopenShared(storage, fullName);
}

} // namespace tevra::storage
