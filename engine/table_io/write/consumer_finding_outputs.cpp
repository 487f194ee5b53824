// Writing a consumer's four findings.
#include "engine/table_io/write/consumer_finding_outputs.h"

namespace netcalc {

// Each finding goes to the field at the same place in `fields`, so the caller must pass the four
// located cells in the order `OPR_CIRK`, `UNLIM_PROC`, `OPOR_SYS`, `NEDOS_NAP`.
void writeConsumerFindings(ByteFile& channel, int64_t recordPosition, std::span<const FLD_LOC, 4> fields,
                           const ConsumerFindings& f, RunStatistics& s)
{
    DBF_PUTI(channel, f.OPR_CIRK, recordPosition, fields[0]);
    DBF_PUTI(channel, f.UNLIM_PROC, recordPosition, fields[1]);
    DBF_PUTI(channel, f.OPOR_SYS, recordPosition, fields[2]);
    DBF_PUTI(channel, f.NEDOS_NAP, recordPosition, fields[3]);
    // The counters are 16-bit: each sum is computed as int and narrowed back to int16_t, and they
    // keep accumulating over every consumer written.
    s.MODE_OPR = static_cast<int16_t>(s.MODE_OPR + f.OPR_CIRK);
    s.MODE_UNLIM = static_cast<int16_t>(s.MODE_UNLIM + f.UNLIM_PROC);
    s.MODE_OPOR = static_cast<int16_t>(s.MODE_OPOR + f.OPOR_SYS);
    s.MODE_NEDOS = static_cast<int16_t>(s.MODE_NEDOS + f.NEDOS_NAP);
}

} // namespace netcalc
