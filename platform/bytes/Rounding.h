// "Round" of the system: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4),
// not away from zero. "div" needs no helper: C++ integer division already
// truncates toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tevra {

// Nearest integer, halves to even (std::nearbyint in the default rounding
// mode, which the program never changes). NaN gives 0; values beyond the
// int64 range give its nearest end.
inline int64_t roundHalfEven(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::nearbyint(value);
    if (rounded >= 9223372036854775808.0) {
        return std::numeric_limits<int64_t>::max();
    }
    if (rounded < -9223372036854775808.0) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(rounded);
}

} // namespace tevra
