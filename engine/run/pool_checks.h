// The pool check (`CHK_POOLS`), the allocation check (`CHK_ALLOC`), the
// allocation of the run-time arrays and the record initialisers
// (`INIT_PAB`, `INIT_INFOT`, `INIT_INFGVS`). A failing check logs its lines,
// sets `IERR` to 8 and returns 1.
#pragma once

#include "engine/calc/network/run_records.h"
#include "engine/run/pool_layout.h"
#include "engine/tables/table_context.h"

#include <new>
#include <string_view>

namespace netcalc {

// 0 when every next free position lies below its pool size.
int CHK_POOLS(TableContext& context, const PoolPositions& next);

// `status` 0: the array is marked allocated. Otherwise the failure is logged
// with the array's name and element count.
int CHK_ALLOC(TableContext& context, int status, std::string_view name, int64_t count, bool& allocated);

// Allocates `count` default records (at least `minimum`) and checks the result.
template <typename Record>
int allocateArray(TableContext& context, RunArray<Record>& array, std::string_view name, int64_t count,
                  int64_t minimum = 0)
{
    const int64_t wanted = count < minimum ? minimum : count;
    int status = 0;
    try {
        array.records.assign(static_cast<size_t>(wanted), Record{});
    } catch (const std::bad_alloc&) {
        status = 1;
    } catch (const std::length_error&) {
        status = 1;
    }
    return CHK_ALLOC(context, status, name, wanted, array.allocated);
}

void INIT_PAB(RunArray<ConsumerRecord>& pab);
void INIT_INFOT(RunArray<HeatingRecord>& infot);
void INIT_INFGVS(RunArray<HotWaterRecord>& infgvs);

} // namespace netcalc
