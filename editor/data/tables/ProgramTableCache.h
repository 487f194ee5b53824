// The program's one open-table cache: made empty at start, freed at exit. The editor windows
// open their schemes' tables in it; tests make caches of their own.
#pragma once

#include "editor/data/tables/TableCache.h"

namespace tevra::storage {

TableCache& ProgramTableCache();

} // namespace tevra::storage
