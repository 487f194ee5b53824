// The centre of an entity for the search.
#include "editor/app/search/EntityCentre.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/EntityKinds.h"

#include <algorithm>

namespace tevra::app {

using namespace tevra::model;

namespace {

// The difference is taken in 64 bits so that ends far apart cannot overflow. The division
// truncates toward zero: from -10 to -3 gives 7 / 2 = 3, so -7. The result lies between the ends,
// so it fits back in 32 bits.
int32_t halfWay(int64_t from, int64_t to)
{
    return static_cast<int32_t>((to - from) / 2 + from);
}

} // namespace

WorldPoint EntityCentre(const DEntity& entity)
{
    const PointArray& v = entity.vertices();
    // The empty check comes before the kind switch, so v[0], front() and back() below always
    // exist.
    if (v.empty())
        return {0, 0};
    switch (entity.kind()) {
    case kKindPolygon:
    case kKindFilledPolygon:
    case kKindConstruction:
    case kKindProportionalConstruction: {
        // Bounds are seeded from the first vertex so that all-negative coordinates work.
        int32_t left = v[0].x, right = v[0].x, low = v[0].y, high = v[0].y;
        for (const WorldPoint& p : v) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            low = std::min(low, p.y);
            high = std::max(high, p.y);
        }
        return {halfWay(left, right), halfWay(low, high)};
    }
    case kKindPolyline:
    case kKindPipe:
        // Only the two ends count. Inner vertices never move the centre, even when they lie far
        // outside.
        return {halfWay(v.front().x, v.back().x), halfWay(v.front().y, v.back().y)};
    case kKindObject:
    case kKindInLineObject:
        return v.front();
    default:
        return {0, 0};
    }
}

} // namespace tevra::app
