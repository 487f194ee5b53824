// The zoom a rubber band asks for: the view centred on the band and the scale denominator
// chosen so the band fills the view on its longer side.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>

namespace tevra::model {

struct BandZoom {
    int32_t horizontal = 0; // the trackbar positions of the band's centre
    int32_t vertical = 0;   // (the vertical trackbar runs against world y)
    double zoom = 0.0;
};

// The band from `start` to `end` (world units) in a view `viewWidth` x `viewHeight` world units
// large at `oldZoom`: positions of the band's centre and a zoom of 1 / m, m being the larger of
// the rounded band-to-view ratios times the scale denominator (1 when that is 0).
BandZoom ComputeBandZoom(WorldPoint start, WorldPoint end, double oldZoom, int64_t viewWidth, int64_t viewHeight);

} // namespace tevra::model
