// Making the tables a scheme lacks: a copy of the table's template (with its index) when there is
// one, else a table of the built-in structure.
#pragma once

#include "editor/data/tableset/SchemeTablePaths.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/data/tables/TableCache.h"

namespace tevra::storage {

// For each table of the set that is neither cached nor on disk in the scheme directory: its
// template's ".dbf" and ".cdx" are copied in when the template directory holds the ".dbf";
// otherwise it is created with the default fields and tags (the entity table with its own).
// CreatedTableFlags tell which tables were made.
void CreateMissingTables(SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths);

// Creates the table `fullName` (directory + name) through `storage` with the description's
// required fields and tags and closes it. False when the engine refuses.
bool CreateTableOfDescription(dbf::Storage& storage, const std::string& fullName,
                              const DDatabaseDescription& description);

} // namespace tevra::storage
