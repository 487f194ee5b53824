// The four findings of a consumer's inlet (pot and obp alike) written into
// their fields, and counted in the run's statistics.
#pragma once

#include "engine/calc/consumers/consumer_inlet.h"
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/tables/dbf_field_access.h"

#include <cstdint>
#include <span>

namespace netcalc {

// Writes the four findings into `OPR_CIRK`, `UNLIM_PROC`, `OPOR_SYS` and
// `NEDOS_NAP` (located in this order) and adds them to the run's counters
// `MODE_OPR`, `MODE_UNLIM`, `MODE_OPOR` and `MODE_NEDOS`.
void writeConsumerFindings(ByteFile& channel, int64_t recordPosition, std::span<const FLD_LOC, 4> fields,
                           const ConsumerFindings& findings, RunStatistics& statistics);

} // namespace netcalc
