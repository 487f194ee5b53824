// Rebuilding a table's fields or its production index.
#include "editor/data/tables/TableRebuild.h"

#include "editor/common/IdGenerator.h"
#include "editor/data/tables/CopyTableRecords.h"
#include "editor/data/tables/TableMessages.h"

namespace tevra::storage {

namespace {

std::unique_ptr<dbf::Table> openDenyWrite(dbf::Storage& storage, const std::string& fullName, bool withIndex)
{
    dbf::OpenOptions options;
    options.access = dbf::AccessMode::DenyWrite;
    options.open_index = withIndex;
    return dbf::Table::open(fullName, options, nullptr, storage);
}

// Writes the bytes of `from` over `to` (created when missing).
bool copyFileOver(dbf::Storage& storage, const std::string& from, const std::string& to)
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

void removeIfPresent(dbf::Storage& storage, const std::string& path)
{
    if (!path.empty() && !storage.find(path).empty())
        storage.remove(path);
}

// Copies the old records into the temporary table and, when all were copied, the temporary files
// over the old ones. The old table must be closed.
bool fillAndReplace(dbf::Storage& storage, const std::string& oldName, const std::string& oldData,
                    const std::string& oldIndex, const std::string& temporaryName, const std::string& temporaryData,
                    const std::string& temporaryIndex, bool withIndex)
{
    if (!CopyTableRecords(oldName, temporaryName, false, storage))
        return false;
    if (!copyFileOver(storage, temporaryData, oldData))
        return false;
    return !withIndex || copyFileOver(storage, temporaryIndex, oldIndex);
}

// After a rebuild the index is made to match the records once more, with others kept from
// writing meanwhile.
void reindexDenyingWrites(dbf::Storage& storage, const std::string& fullName)
{
    if (auto table = openDenyWrite(storage, fullName, true); table && table->has_index())
        if (table->reindex() != dbf::ErrorCode::Ok)
            ShowReindexFailedMessage(fullName);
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
                                               const std::vector<dbf::TagInfo>& tags)
{
    const std::string fullName = directory + name;
    const std::string oldData = table->file_name();
    const std::string oldIndex = existingOrGiven(storage, table->index_file_name());
    const std::string temporaryName = directory + std::to_string(GenerateID()) + ".tmp";

    auto temporary = dbf::Table::create(temporaryName, fields, tags, nullptr, storage);
    std::string temporaryData;
    std::string temporaryIndex;
    if (temporary) {
        temporaryData = temporary->file_name();
        temporaryIndex = temporary->index_file_name();
    }
    temporary.reset();
    table.reset();
    const bool replaced = !temporaryData.empty() && fillAndReplace(storage, fullName, oldData, oldIndex, temporaryName,
                                                                   temporaryData, temporaryIndex, !tags.empty());
    removeIfPresent(storage, temporaryData);
    removeIfPresent(storage, temporaryIndex);

    if (replaced)
        reindexDenyingWrites(storage, fullName);
    return reopenShared(storage, fullName);
}

std::unique_ptr<dbf::Table> RecreateTableIndex(dbf::Storage& storage, const std::string& fullName,
                                               std::unique_ptr<dbf::Table> table, const std::vector<dbf::TagInfo>& tags)
{
    table.reset();
    if (!tags.empty()) {
        auto building = openDenyWrite(storage, fullName, false);
        if (!building)
            return nullptr;
        if (building->create_index(tags) != dbf::ErrorCode::Ok)
            ShowReindexFailedMessage(fullName);
    }
    return reopenShared(storage, fullName);
}

} // namespace tevra::storage
