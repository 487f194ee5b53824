// The network readers as the driver calls them: each gets a view of the
// network description over the work pools and the allocated name array,
// and hands the running numbers and its counts back to the run.
#pragma once

#include "engine/run/run_context.h"
#include "engine/table_io/read/network_description.h"
#include "engine/table_io/read/object_record_readers.h"

namespace netcalc {

// The description over the table-data slices of the pools: romc entries
// 1 .. NOBJ are the objects; behind them come the side names of the booster
// stations (4 per station), those of the regulators (4 per regulator) and
// the regulators' type letters (2 per regulator).
NetworkDescription describeNetwork(RunContext& context);

// The consumer records of the run, with the consumer branches behind the
// `NB` rows of the regular branches.
ConsumerArrays consumerArrays(RunContext& context);

} // namespace netcalc
