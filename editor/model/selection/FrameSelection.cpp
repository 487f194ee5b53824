// The geometry of frame selection and the document's collection of the entities a frame catches.
#include "editor/model/selection/FrameSelection.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"

#include <algorithm>

namespace tevra::model {

namespace {

// The bounds are inclusive and may come in either order: within(5, 9, 5) is true.
bool within(int64_t value, int64_t a, int64_t b)
{
    return std::min(a, b) <= value && value <= std::max(a, b);
}

// Closed ranges in any order; touching counts, so [0,5] and [5,9] overlap.
bool rangesOverlap(int64_t a1, int64_t a2, int64_t b1, int64_t b2)
{
    return std::min(a1, a2) <= std::max(b1, b2) && std::min(b1, b2) <= std::max(a1, a2);
}

} // namespace

// Vertical and horizontal segments are settled first, because only for those would the slope, or
// the division by it in the second loop, be infinite or zero. Other segments are tested where
// their line crosses each frame edge.
bool segmentMeetsFrame(WorldPoint a, WorldPoint b, const WorldFrame& f)
{
    if (a.x == b.x)
        return within(a.x, f.left, f.right) && rangesOverlap(a.y, b.y, f.bottom, f.top);
    if (a.y == b.y)
        return within(a.y, f.bottom, f.top) && rangesOverlap(a.x, b.x, f.left, f.right);

    const long double slope = static_cast<long double>(b.y - a.y) / static_cast<long double>(b.x - a.x);
    const auto insideSegment = [&](int64_t x, int64_t y) { return within(x, a.x, b.x) && within(y, a.y, b.y); };
    for (int32_t edgeX : {f.left, f.right}) {
        // Example: a=(0,0), b=(10,5) and edge x=4 give y=2, which is a hit if 2 lies between the
        // frame's bottom and top.
        const int64_t y = roundEven(a.y + (static_cast<long double>(edgeX) - a.x) * slope);
        if (within(y, f.bottom, f.top) && insideSegment(edgeX, y))
            return true;
    }
    for (int32_t edgeY : {f.bottom, f.top}) {
        const int64_t x = roundEven(a.x + (static_cast<long double>(edgeY) - a.y) / slope);
        if (within(x, f.left, f.right) && insideSegment(x, edgeY))
            return true;
    }
    return false;
}

bool frameCatchesOutline(const DEntity& entity, const WorldFrame& f)
{
    const WorldPoint topLeft = entity.boundsTopLeft();
    const WorldPoint bottomRight = entity.boundsBottomRight();
    // World y grows upward here: the bounds' top-left y must be at most the frame top, and the
    // bottom-right y at least the frame bottom.
    if (topLeft.x >= f.left && bottomRight.x <= f.right && topLeft.y <= f.top && bottomRight.y >= f.bottom)
        return true;
    // Otherwise the entity is caught by any segment from a key point to its next one that meets
    // the frame.
    for (const auto& keyPoint : entity.keyPoints())
        if (keyPoint->next && segmentMeetsFrame(*keyPoint->position, *keyPoint->next->position, f))
            return true;
    return false;
}

std::vector<DEntity*> EntitiesInFrame(DShape& shape, PixelPoint p1, PixelPoint p2)
{
    std::vector<DEntity*> caught;
    const WorldPoint start = shape.view().frameStart();
    const WorldPoint end = shape.view().frameEnd();
    // A frame of no extent catches nothing.
    if (start.x == end.x && start.y == end.y)
        return caught;
    // Order is left, top, right, bottom, with top the larger y: start (10,50) and end (30,20) give
    // {10, 50, 30, 20}.
    const WorldFrame frame{std::min(start.x, end.x), std::max(start.y, end.y), std::max(start.x, end.x),
                           std::min(start.y, end.y)};
    const PixelPoint origin = shape.view().originOffset();
    // The pixel corners are shifted by the origin offset before the layer index is queried.
    const PixelPoint a{p1.x + origin.x, p1.y + origin.y};
    const PixelPoint b{p2.x + origin.x, p2.y + origin.y};
    for (int number = 0; number < kLayerCount; ++number) {
        if (isDerivedLayer(number))
            continue;
        std::vector<DEntity*> candidates;
        shape.layer(number).QueryRect(a, b, candidates);
        for (DEntity* entity : candidates) {
            // Entities already selected are not caught again.
            if (entity->testState(kStateSelected))
                continue;
            const uint8_t kind = entity->kind();
            // Figure layers, and polylines and polygons on layer 3, must meet the frame by
            // outline; any other candidate from the index query is caught as it is.
            const bool testOutline =
                isFigureLayer(number) ||
                (number == 3 && (kind == kKindPolyline || kind == kKindPolygon || kind == kKindFilledPolygon));
            if (!testOutline || frameCatchesOutline(*entity, frame))
                caught.push_back(entity);
        }
    }
    return caught;
}

} // namespace tevra::model
