// The one record per scheme of the scheme-level tables (the common data): made when the scheme
// has none, from the template's first record, which holds the defaults of a new scheme.
#pragma once

#include "editor/data/tableset/SchemeTablePaths.h"
#include "editor/data/tableset/SchemeTableSet.h"
#include "editor/data/tables/TableCache.h"

#include <cstdint>

namespace tevra::storage {

// For each scheme-level table that is cached: when no record carries the scheme's ShapeID, a
// record is appended with the fields of the cached template's first record and the ShapeID.
void EnsureSchemeLevelRecords(const SchemeTableSet& set, TableCache& cache, const SchemeTablePaths& paths,
                              int64_t shapeId);

} // namespace tevra::storage
