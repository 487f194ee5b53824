// The program's one open-table cache. The editor's application object owns it and installs it
// for the run (ProgramTables::Scope); freed with the application object at exit, it closes every
// table still open. The editor windows open their schemes' tables in it; tests make caches of
// their own, and one that makes editor windows without the application gets a default one.
#pragma once

#include "editor/common/ProgramOwned.h"
#include "editor/data/tables/TableCache.h"

namespace tevra::storage {

using ProgramTables = ProgramOwned<TableCache>;

// The installed cache (or the default one).
inline TableCache& ProgramTableCache()
{
    return ProgramTables::Current();
}

} // namespace tevra::storage
