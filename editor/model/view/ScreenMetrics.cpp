// Pixels per millimetre from the screen metrics, safe for screens without a physical size.
#include "editor/model/view/ScreenMetrics.h"

#include <algorithm>
#include <cmath>

namespace tevra::model {

double pixelsPerMillimetre(int32_t pixels, double millimetres)
{
    constexpr double kFallbackPixelsPerMm = 96.0 / 25.4;
    double ratio = kFallbackPixelsPerMm;
    if (pixels > 0 && std::isfinite(millimetres) && millimetres > 0.0)
        ratio = pixels / millimetres;
    return std::max(1.0, std::nearbyint(ratio));
}

} // namespace tevra::model
