// Carrying a scheme's tables along when it is saved under another name or into another
// directory: each table is copied to its new name, or, where a table of that name already
// exists, the scheme's records are merged into it.
#pragma once

#include "editor/data/tables/TableCache.h"
#include "editor/data/tableset/SchemeTableSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tevra::exchange {

// The new table names: new scheme name + template name for a prefixed table (one whose name
// differs from its template name), the name unchanged otherwise.
std::vector<std::string> CarriedTableNames(const storage::SchemeTableSet& set, const std::string& newSchemeName);

// For each table in list order: the new ".dbf" missing, the old ".dbf" and ".cdx" are copied to
// the new names; present, the scheme's records are merged into it (MergeSchemeRecords).
void CarryTables(storage::TableCache& cache, const storage::SchemeTableSet& set, const std::string& oldDir,
                 const std::string& newDir, const std::vector<std::string>& newNames, int64_t shapeId);

// Writes every record of the scheme `shapeId` of the cached old table into the existing table
// newDir + newName: a record of the same EntityID (or, without EntityID, of the same ShapeID)
// belonging to the same scheme is overwritten, otherwise a record is appended; fields are copied
// by name. A new table open in the cache whose structure lacks a field of the old one is refused
// with a message; one not open is opened upgraded to the old table's structure and released
// afterwards. False when nothing could be merged.
bool MergeSchemeRecords(storage::TableCache& cache, const std::string& oldDir, const std::string& oldName,
                        const std::string& newDir, const std::string& newName, int64_t shapeId);

} // namespace tevra::exchange
