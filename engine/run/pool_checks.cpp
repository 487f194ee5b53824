// Pool and allocation checks, and the record initialisers.
#include "engine/run/pool_checks.h"

#include "engine/tables/engine_messages.h"

namespace netcalc {

// A next free position equal to its pool size already fails; all three pools must pass together,
// and the first failing check stops at the headline plus three length lines.
int CHK_POOLS(TableContext& context, const PoolPositions& next)
{
    if (next.IROM < kIromSize && next.ROM < kRomSize && next.ROM2 < kRom2Size)
        return 0;
    // The three next free positions are logged whichever pool overflowed; ROM2 shows 0 when the
    // caller's positions left it out.
    context.log.line({text::kPoolsExceeded.view()});
    context.log.line({text::kPoolLengthIrom.view(), next.IROM});
    context.log.line({text::kPoolLengthRom.view(), next.ROM});
    context.log.line({text::kPoolLengthRom2.view(), next.ROM2});
    context.IERR = error_code::kPoolsTooSmall;
    return 1;
}

int CHK_ALLOC(TableContext& context, int status, std::string_view name, int64_t count, bool& allocated)
{
    // `allocated` is set only on success and is left as it was after a failure.
    if (status == 0) {
        allocated = true;
        return 0;
    }
    // `count` is the length asked for, after `allocateArray` raised it to its minimum.
    context.log.line({text::kAllocationFailed.view(), name, text::kAllocationLength.view(), count});
    context.IERR = error_code::kPoolsTooSmall;
    return 1;
}

void INIT_PAB(RunArray<ConsumerRecord>& pab)
{
    // Each record is reset to a default record; the array's length and its allocated flag stay.
    for (ConsumerRecord& record : pab.records)
        record = ConsumerRecord{};
}

void INIT_INFOT(RunArray<HeatingRecord>& infot)
{
    for (HeatingRecord& record : infot.records)
        record = HeatingRecord{};
}

void INIT_INFGVS(RunArray<HotWaterRecord>& infgvs)
{
    for (HotWaterRecord& record : infgvs.records)
        record = HotWaterRecord{};
}

} // namespace netcalc
