// The configuration table of the product directory ("config.dbf"): the limits of the cards'
// numeric fields and the defaults of new records. An editor window of a heat-network scheme keeps
// it open in the open-table cache.
#pragma once

#include "editor/data/tables/TableCache.h"

#include <optional>
#include <string>

namespace tevra::storage {

inline constexpr const char* kConfigTableName = "config";

// Opens the configuration table of the catalogue directory into the cache (one reference; the
// open's failures reported). True when it is cached afterwards.
bool OpenConfigTable(TableCache& cache, const std::string& catalogueDir);
// Releases the reference OpenConfigTable took.
void CloseConfigTable(TableCache& cache, const std::string& catalogueDir);

// The text of a field of the configuration table's first record (blanks removed); none when the
// table is not cached, holds no record or lacks the field.
std::optional<std::string> ReadConfigValue(TableCache& cache, const std::string& catalogueDir,
                                           const std::string& field);

// The ground level a new object starts with (field Gotm_Def).
std::optional<std::string> ReadGroundLevelDefault(TableCache& cache, const std::string& catalogueDir);

} // namespace tevra::storage
