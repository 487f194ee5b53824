// Throttle orifices of a consumer's circuit (`DROSSEL`): the head that the
// circuit does not use is taken up by n equal orifices in series, each of
// diameter d = 10 sqrt(G / sqrt(h)) mm for its share h = (H1 - H2) / n; n is
// the least count whose orifice is wider than the least diameter allowed.
#pragma once

#include "engine/tables/dbf_field_access.h"

#include <cstdint>

namespace netcalc {

struct OrificeSet {
    bool needed = false; // false: nothing to throttle (no excess head or no flow)
    double count = 0;    // orifices in series; whole, but may exceed any field
    float diameter = 0;  // mm
    float loss = 0;      // head one orifice takes, m
};

// The orifices for flow G (t/h), available head H1 and the circuit's own loss
// H2 (m), least diameter `leastDiameter` (mm). The count comes in closed form,
// with the same result as adding one orifice at a time.
OrificeSet sizeOrifices(float G, float H1, float H2, float leastDiameter);

// The located output fields of one circuit's orifices.
struct OrificeFields {
    const FLD_LOC& diameter;
    const FLD_LOC& count;
    const FLD_LOC& loss;
};

// `DROSSEL`: sizes the orifices and writes them into the record; writes
// nothing when there is nothing to throttle. A count too wide for its field
// is written as asterisks.
void DROSSEL(ByteFile& channel, int64_t recordPosition, float G, float H1, float H2, const OrificeFields& fields,
             float leastDiameter);

} // namespace netcalc
