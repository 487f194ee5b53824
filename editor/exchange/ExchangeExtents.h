// The drawing extents an imported scheme gets: the bounds of what was imported widened on each
// side by a tenth of their width, the vertical pair turned over as the trackbars count it.
// None when the widened bounds leave the 32-bit world.
#pragma once

#include "editor/model/document/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tevra::exchange {

struct ImportBounds {
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    void widen(model::WorldPoint p)
    {
        minX = std::min<int64_t>(minX, p.x);
        maxX = std::max<int64_t>(maxX, p.x);
        minY = std::min<int64_t>(minY, p.y);
        maxY = std::max<int64_t>(maxY, p.y);
    }
};

inline std::optional<model::DShapeExtents> ExtentsWithMargin(const ImportBounds& b)
{
    const int64_t m = static_cast<int64_t>(std::nearbyint(0.1L * static_cast<long double>(b.maxX - b.minX)));
    const int64_t values[4] = {b.maxX + m, b.minX - m, -(b.maxY + m), m - b.minY};
    for (int64_t v : values)
        if (v > INT32_MAX || v < INT32_MIN)
            return std::nullopt;
    model::DShapeExtents e;
    e.horizontalMax = static_cast<int32_t>(values[0]);
    e.horizontalMin = static_cast<int32_t>(values[1]);
    e.verticalMin = static_cast<int32_t>(values[2]);
    e.verticalMax = static_cast<int32_t>(values[3]);
    return e;
}

} // namespace tevra::exchange
