// The common-data results and the run's error code (`WRITE_OID`), the last
// table access of a run.
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/tables/field_locators.h"

namespace netcalc {

std::array<int16_t, kOidOutputCount - 1> RunStatistics::inWriteOrder() const
{
    return {O_KAM_TK,   O_KAM_POS, O_KAM_PK,   O_KAM_POT, O_KAM_CTP,  O_KAM_ZDV, O_KAM_NAS, O_KAM_KRD,
            O_KAM_OBP,  O_KOL_U_F, O_KOL_U_B,  O_KOL_Z_F, O_KOL_Z_B,  MODE_NAS,  MODE_RD,   MODE_OPR,
            MODE_UNLIM, MODE_OPOR, MODE_PROCH, MODE_PODS, MODE_SCKIP, MODE_NEDOS};
}

void WRITE_OID(TableContext& context, int16_t errorCode, const RunStatistics& statistics)
{
    const TableHeader& header = context.table(TableId::oid).header;
    std::array<FLD_LOC, kOidOutputCount> located{};
    for (size_t k = 0; k < located.size(); ++k)
        if (DBF_LOCOUT(context, kOidOutputNames[k], FieldKind::I, header, located[k]) != 0)
            return;
    ByteFile& channel = *context.oidChannel;
    int64_t position = 0;
    for (int64_t r = 1; r <= header.recordCount && position == 0; ++r)
        if (isLiveRecord(channel, header.recordPosition(r)))
            position = header.recordPosition(r);
    if (position == 0)
        return; // cannot happen: the clearing step stopped the run without a live record
    DBF_PUTI(channel, errorCode, position, located[0]);
    if (errorCode == 0) {
        const auto values = statistics.inWriteOrder();
        for (size_t k = 0; k < values.size(); ++k)
            DBF_PUTI(channel, values[k], position, located[k + 1]);
    }
    channel.flush();
}

} // namespace netcalc
