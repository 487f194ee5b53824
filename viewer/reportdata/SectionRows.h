// What the section and orifice readers share: opening the sections table,
// the equivalent roughness of a pipe, a node's gauge heads, and the ordered,
// filtered visit of the whole table for the scheme-wide reports.
#pragma once

#include "ReportReaders.h"

#include <cstdint>
#include <string>
#include <vector>

namespace viewer {

// Opens "UCH.DBF"; the failed file name when it does not open.
ReadResult OpenSectionsTable(TData& data);

// ABS_SHER + (GOD_RAC - year laid) x growth per year, for the supply ("F_")
// or return ("B_") pipe of the current record.
double EquivalentRoughness(TTable& t, const SchemeValues& scheme, const char* pipe);

// PRESS_F - GEO_OTM or PRESS_B - GEO_OTM of a node.
double SupplyGauge(const TNode& node);
double ReturnGauge(const TNode& node);

// The record numbers the key orders and the filter admits, read without
// changing any file. A key or filter the table cannot evaluate gives none.
std::vector<std::int64_t> OrderedRecords(TData& data, const char* key, const char* filter);

// The section's start and end as the scheme-wide reports name them: from
// NAIM1 when the supply water runs from it, from NAIM2 when it runs the other
// way or the section has no flow.
struct SectionEnds {
    std::string start, end;
    bool startIsFirstEnd = false; // the start is NAIM1
};
SectionEnds EndsOf(TTable& t);

} // namespace viewer
