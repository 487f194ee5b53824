// The pump groups of sources and pump stations: locating their fields
// (`LOC_PUMPIN`), reading them (`READ_PUMPS`) and turning a group with
// working pumps into a branch with its pump row. Group g (one digit) has
// the fields "X" g "_KOL_R", "KAVIT_" g, "W_PRESS_" g and the two points of
// one pump's characteristic "X" g "_G1", "_H1", "_G2", "_H2".
#pragma once

#include "engine/table_io/clear/output_clearing.h"
#include "engine/table_io/read/reader_support.h"
#include "engine/tables/field_locators.h"

#include <array>

namespace netcalc {

struct PumpGroupLocators {
    std::array<FLD_LOC, kMaxPumpGroups> working{};
    std::array<FLD_LOC, kMaxPumpGroups> KAVIT{};
    std::array<FLD_LOC, kMaxPumpGroups> W_PRESS{};
    std::array<std::array<FLD_LOC, 4>, kMaxPumpGroups> points{}; // G1, H1, G2, H2
};

// The pump-group work arrays: entry g - 1 holds group g.
struct PumpGroupInputs {
    std::array<int16_t, kMaxPumpGroups> working{};
    std::array<float, kMaxPumpGroups> G1{}, H1{}, G2{}, H2{}, KAVIT{}, W_PRESS{};
};

// Locates groups o + 1 .. o + n; the first failure returns 1.
int LOC_PUMPIN(TableContext& context, const TableHeader& header, int n, int o, PumpGroupLocators& located);

// Reads groups o + 1 .. o + n of one record.
void READ_PUMPS(const RecordFields& record, int n, int o, const PumpGroupLocators& located, PumpGroupInputs& inputs);

// Where a group's branch and pump row go.
struct PumpGroupPlacement {
    int16_t branchBegin, branchEnd;
    float C1, C3;
    int element;
    int16_t pumpBegin, pumpEnd;
};

// The branch of group g (working pumps not 0) with its pump row from
// `NAS_HAR`; advances the branch and pump numbers. A characteristic that
// cannot be computed leaves everything as it was and returns its fault.
ElementFault addPumpGroup(NetworkDescription& network, const PumpGroupInputs& inputs, int g,
                          const PumpGroupPlacement& placement);

// Refuses the run for a pump group whose characteristic cannot be computed
// (the group's digit follows the reason for equal flows); returns 1.
int refusePumpGroup(TableContext& context, TableId table, const std::string& name, ElementFault fault, int g);

// Writes one pump row at the next pump number and advances it.
int16_t addPumpRow(NetworkDescription& network, float S, float H0, float G1, float G2, float KAVIT, float W_PRESS,
                   int16_t begin, int16_t end, int16_t working);

} // namespace netcalc
