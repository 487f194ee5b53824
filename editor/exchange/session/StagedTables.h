// Tables a save makes ready beside their targets under temporary names, named in the save's
// journal, so that either all of them take their targets' names or none does: the tables of a
// scheme carried to a new name or directory, and the tables of a fragment.
#pragma once

#include "editor/data/journal/SaveJournal.h"
#include "editor/data/tables/FieldWrite.h"
#include "tevra/dbf/file_io.h"

#include <string>
#include <vector>

namespace tevra::exchange {

struct StagedTable {
    std::string temporary; // directory + temporary table name, without extension
    std::string target;    // the ".dbf" path it replaces or becomes
    bool hasIndex = false; // a ".cdx" was staged beside it
};

// Stages the table `from` (directory + name, without extension) as `staged.temporary`: copies of
// its ".dbf" and, when there is one, its ".cdx", written through `storage` and forced to the
// disk. False when the ".dbf" is missing or any byte did not arrive.
bool StageTableCopy(dbf::Storage& storage, const std::string& from, StagedTable& staged);

// The renames that put the staged tables in place: each ".dbf" over its target, each ".cdx" over
// the target's index (of whatever letter case it has).
std::vector<storage::JournalRename> StagedTableRenames(const std::vector<StagedTable>& staged, dbf::Storage& storage);

// `refused` with the staged table it names (by its ".dbf") named as the target that table stands
// for, the file the user knows: a record refused by a staged copy is told in the target's name.
// A result naming any other table comes back as it is.
storage::FieldWriteResult NamedAsTarget(storage::FieldWriteResult refused, const std::vector<StagedTable>& staged);

} // namespace tevra::exchange
