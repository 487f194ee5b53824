// The names a save journal may hold. A journal is read from a file anyone may have put beside a
// scheme, so each name in it is checked before anything is done with it: a plain file name of the
// journal's own directory, and of those only a file its subject's save touches.
#pragma once

#include <string_view>

namespace tevra::storage {

// Not empty, not "." or "..", without '/', '\\' or a control character: a name that stays within
// the directory it is joined to.
bool IsPlainFileName(std::string_view name);

// A journal's own name: "~" + an identifier + ".sav".
bool IsJournalName(std::string_view name);

// A name saves make their files under before the renames: "<id>.tmp" (a scheme file),
// "<id>.tmp.dbf" and "<id>.tmp.cdx" (a table rebuilt), "~<id>_<n>.dbf" and "~<id>_<n>.cdx" (a table
// carried along), and a journal's name (a rebuild's journal made during a save).
bool IsStagingName(std::string_view name);

// A file of the subject's own set, letter case aside: for a table's ".dbf" that file and its
// ".cdx"; for a scheme file (".wgrf") that file and the tables of a heat-network scheme of its
// name (the name followed by each table suffix, ".dbf" and ".cdx"); for another file itself.
bool IsOwnFileOf(std::string_view subject, std::string_view name);

} // namespace tevra::storage
