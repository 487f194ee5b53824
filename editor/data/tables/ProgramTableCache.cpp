// The program's open-table cache.
#include "editor/data/tables/ProgramTableCache.h"

namespace tevra::storage {

TableCache& ProgramTableCache()
{
    // Made at the first use (start-up of the first window) and freed, closing every table still
    // open, when the program ends.
    static TableCache cache;
    return cache;
}

} // namespace tevra::storage
