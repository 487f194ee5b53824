// Staged copies of tables and the renames that put staged tables in place.
#include "editor/exchange/session/StagedTables.h"

namespace tevra::exchange {

namespace {

// Copies a file through `storage`, forced to the disk; false when any byte did not arrive.
bool copyStagedFile(dbf::Storage& storage, const std::string& from, const std::string& to)
{
    std::unique_ptr<dbf::FileIo> source = storage.open(from, false);
    if (source == nullptr)
        return false;
    // The whole file is read into one buffer sized by `size()` before anything is created, so a
    // failed read never leaves a partial target behind.
    std::string bytes(static_cast<size_t>(source->size()), '\0');
    if (!source->read_exact(0, bytes.data(), bytes.size()))
        return false;
    std::unique_ptr<dbf::FileIo> copy = storage.create(to);
    // `sync` forces the copy to the disk, so the journal's later renames never move a file whose
    // bytes are still only in memory.
    return copy != nullptr && copy->write_at(0, bytes.data(), bytes.size()) && copy->sync();
}

} // namespace

bool StageTableCopy(dbf::Storage& storage, const std::string& from, StagedTable& staged)
{
    const std::string dbf = storage.find(from + ".dbf");
    const std::string cdx = storage.find(from + ".cdx");
    // Set before copying, so `hasIndex` tells whether a ".cdx" exists even when the copy fails.
    staged.hasIndex = !cdx.empty();
    return !dbf.empty() && copyStagedFile(storage, dbf, staged.temporary + ".dbf") &&
           (!staged.hasIndex || copyStagedFile(storage, cdx, staged.temporary + ".cdx"));
}

std::vector<storage::JournalRename> StagedTableRenames(const std::vector<StagedTable>& staged, dbf::Storage& storage)
{
    std::vector<storage::JournalRename> renames;
    for (const StagedTable& table : staged) {
        renames.emplace_back(table.temporary + ".dbf", table.target);
        if (table.hasIndex) {
            // Drops the four characters of ".dbf": "S/ABC.dbf" gives "S/ABC".
            const std::string targetBase = table.target.substr(0, table.target.size() - 4);
            const std::string existingIndex = storage.find(targetBase + ".cdx");
            // Renames over the index already stored, in its own letter case, so no second ".cdx"
            // is left beside it.
            renames.emplace_back(table.temporary + ".cdx", existingIndex.empty() ? targetBase + ".cdx" : existingIndex);
        }
    }
    return renames;
}

storage::FieldWriteResult NamedAsTarget(storage::FieldWriteResult refused, const std::vector<StagedTable>& staged)
{
    for (const StagedTable& table : staged)
        if (refused.tableFile == table.temporary + ".dbf")
            refused.tableFile = table.target;
    return refused;
}

} // namespace tevra::exchange
