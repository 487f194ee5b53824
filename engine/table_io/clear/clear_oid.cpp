// Clearing of the common-data table oid (`CLEAR_OID`): it fills the
// error-code cell first, then clears the 23 outputs of every record through
// the oid channel that stays open for the whole run.
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/table_io/clear/output_clearing.h"
#include "engine/tables/field_locators.h"

namespace netcalc {
namespace {

// `CLEAR_OID` locates in this order (the mode counters first).
constexpr std::array<size_t, kOidOutputCount> kLocateOrder = {0, 14, 15, 16, 17, 18, 19, 20, 21, 22, 1, 2,
                                                              3, 4,  5,  6,  7,  8,  9,  10, 11, 12, 13};

} // namespace

int CLEAR_OID(TableContext& context)
{
    OID_ERRLOC(context);
    const TableHeader& header = context.table(TableId::oid).header;
    std::array<FLD_LOC, kOidOutputCount> located{}; // in write order
    for (size_t index : kLocateOrder)
        if (DBF_LOCOUT(context, kOidOutputNames[index], FieldKind::I, header, located[index]) != 0)
            return 1;
    for (int64_t r = 1; r <= header.recordCount; ++r) {
        const int64_t position = header.recordPosition(r);
        for (const FLD_LOC& field : located)
            DBF_PUTBUF(*context.oidChannel, position, field);
    }
    // The oid channel stays open for the whole run; the clearing is on disk
    // when the step ends, like every other table's.
    context.oidChannel->flush();
    return 0;
}

} // namespace netcalc
