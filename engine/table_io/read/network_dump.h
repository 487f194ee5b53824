// A plain-text dump of the network description as the readers leave it:
// objects, running numbers, branches with their ends, characteristic values
// and element numbers, consumer branches, pump and regulator rows, side
// slots and regulator links, source records and the consumer records. For
// tests and for looking into a scheme that calculates wrongly. Names stand
// as the tables hold them (code page 866); numbers have six significant digits.
#pragma once

#include "engine/table_io/read/network_description.h"
#include "engine/table_io/read/object_record_readers.h"

#include <string>

namespace netcalc {

struct NetworkDumpInput {
    const NetworkDescription& network;
    const ReadingResults& results;
    std::span<const SourceRecord> ist;
    const ConsumerArrays& consumers;
    size_t potCount = 0; // consumers of pot; the generalised consumers follow
};

std::string dumpNetwork(const NetworkDumpInput& input);

} // namespace netcalc
