// Value axis rounding (see AxisStep.h).
#include "AxisStep.h"

#include <cmath>

namespace viewer {

void WidenEmptyRange(float& min, float& max)
{
    if (min != max)
        return;
    const float v = min;
    if (v != 0) {
        min = v - std::fabs(v) / 2;
        max = v + std::fabs(v) / 2;
    } else {
        min = -0.5f;
        max = 0.5f;
    }
}

AxisRange CalcAxisStep(float min, float max)
{
    // Values that are not numbers would make the stepping below endless.
    if (!std::isfinite(min) || !std::isfinite(max))
        return {0, 1, 0.1f};
    WidenEmptyRange(min, max);
    if (max < min) {
        const float t = min;
        min = max;
        max = t;
    }
    const double a = std::log10(static_cast<double>(max) - static_cast<double>(min));
    const double k = std::floor(a);
    const double f = a - k;
    const double p = std::pow(10.0, k);

    double step = p;
    if (f == 0) {
        step = p * 0.1;
    } else if (f <= 0.301) {
        step = p * 0.2;
    } else if (f <= 0.698) {
        step = p * 0.5;
    }

    // Whole steps are counted rather than added up, and compared with a
    // tolerance far below the step, so that sums like -0.6 + 0.1 meet -0.5.
    const double tolerance = step * 1e-6;
    double start = min >= 0 ? min : min - p;
    start = std::trunc(start / p) * p;
    int up = 0;
    while (start + (up + 1) * step < min - tolerance)
        ++up;
    const double low = start + up * step;

    int count = 0;
    while (low + count * step <= max + tolerance)
        ++count;
    const double high = low + count * step;

    return {static_cast<float>(low), static_cast<float>(high), static_cast<float>(step)};
}

} // namespace viewer
