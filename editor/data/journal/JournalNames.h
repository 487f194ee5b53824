// The names of a save's files: made here and recognised here, so that the recovery always knows
// the files a save makes for the save's own. A journal is read from a file anyone may have put
// beside a scheme, so each name in it is checked before anything is done with it: a plain file
// name of the journal's own directory, and of those only a file its subject's save touches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tevra::storage {

// Each name below holds a new identifier: random decimal digits that no other process can foresee,
// so nobody can make a file ready at a save's name before the save makes it there.

// A new journal's name: "~" + a new identifier + ".sav".
std::string NewJournalName();
// A new name for a file saved anew, staged before it takes its own name (a scheme file):
// a new identifier + ".tmp".
std::string NewStagedFileName();
// A new name for a table rebuilt beside its old files, without extension (its files add ".dbf"
// and ".cdx"): a new identifier + ".tmp".
std::string NewRebuiltTableName();

// The names of the tables one save stages beside their targets, without extension (their files
// add ".dbf" and ".cdx"): "~" + a new identifier, the same for all of the save's tables, + "_" +
// the table's position (0, 1, ...).
class StagedTableNames {
public:
    StagedTableNames();
    std::string Name(std::size_t position) const;

private:
    std::string prefix_;
};

// Not empty, not "." or "..", without '/', '\\' or a control character: a name that stays within
// the directory it is joined to.
bool IsPlainFileName(std::string_view name);

// A journal's own name (NewJournalName).
bool IsJournalName(std::string_view name);

// A name the makers above give: a file staged anew, a table rebuilt (".dbf" or ".cdx"), a table
// staged (".dbf" or ".cdx"), and a journal's name (a rebuild's journal made during a save).
bool IsStagingName(std::string_view name);

// A file of the subject's own set, letter case aside: for a table's ".dbf" that file and its
// ".cdx"; for a scheme file (".wgrf") that file and the tables of a heat-network scheme of its
// name (the name followed by each table suffix, ".dbf" and ".cdx"); for another file itself.
bool IsOwnFileOf(std::string_view subject, std::string_view name);

} // namespace tevra::storage
