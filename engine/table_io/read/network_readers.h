// Readers of the network objects and pipe sections. The driver calls them
// in this order: pos, ctp, zdv, tk, pot, obp, nas, krd, uch; each one takes
// its table's live records in `LIVE_LIST` order and continues the running
// numbers of the network description. Each returns 0 when read and 1 when a
// field is missing or mistyped (error code 3 already in oid) or an input
// value is refused (error code `kInvalidInput`, logged).
#pragma once

#include "engine/table_io/read/network_description.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/table_context.h"

namespace netcalc {

// `READ_CTP`: mixing pump stations, one node pair each; every group with
// working pumps is a branch from the supply to the return node. Writes each
// station's name on the console.
int readMixingStations(TableContext& context, NetworkDescription& network);

// `READ_NAS`: booster pump stations, two node pairs each; groups 1-3 work
// on the supply line, 4-6 on the return line, from the first pair to the
// second. Fills the booster side slots.
int readBoosterStations(TableContext& context, NetworkDescription& network);

// `READ_ZDV`: nodes with a jumper; an open jumper is a pipe branch between
// the node's supply and return node.
int readJumperNodes(TableContext& context, const CommonData& common, NetworkDescription& network);

// `READ_KRD`: pressure regulators, two node pairs each, one regulator branch
// per installed side. Fills the regulator side slots and the row count.
int readRegulators(TableContext& context, NetworkDescription& network);

// `READ_UCH`: the pipe sections after the duplicate-name check, bound to
// their end objects by name, then the closure branch. Fills the closed-pipe
// counts and the regulator link list.
int readSections(TableContext& context, const CommonData& common, NetworkDescription& network);

} // namespace netcalc
