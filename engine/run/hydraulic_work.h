// The state the topology and hydraulic modules keep in the run context
// between their calls in one pass: which numbering the next `RENUM` applies,
// the neighbour lists of the level numbering, the saved regulator flows by
// element number and the compact
// number of the source's return node.
#pragma once

#include "engine/calc/hydraulics/known_head_pumps.h"

#include <cstdint>
#include <vector>

namespace netcalc {

// The numberings `RENUM` applies in a pass, in the order the driver calls it.
enum class PendingRenum {
    none,
    compact,      // after `DYRA` of the pass: initial -> compact
    reduced,      // after `DYRA` of the reduced scheme: compact -> reduced
    band,         // after `OPTBAN`: reduced -> band
    backFromBand, // band -> reduced
    backToCompact // reduced -> compact
};

struct HydraulicWork {
    PendingRenum nextRenum = PendingRenum::none;
    std::vector<int16_t> starts;       // incidence list starts of `FORNIB` (n + 1)
    std::vector<int16_t> neighbours;   // incidence lists of `FORNIB`
    bool hydraulicIncidence = false;   // `FORNIB` built them for the next `OPTBAN`
    std::vector<float> savedByElement; // saved regulator flows, reset per subscheme
    int16_t sourceReturnCompact = 0;
    KnownHeadMerge knownHeads; // pump branches taken out as known head differences in this block
    int16_t worstNode = 0;     // of the last `FORM_YK`
    float worstResidual = 0;
};

} // namespace netcalc
