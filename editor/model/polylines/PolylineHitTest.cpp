// Hit tests of a polyline: a vertex within 3 pixels in each axis, a segment within 5 pixels
// measured vertically or horizontally (not perpendicularly), the outline segment by segment.
#include "editor/model/polylines/Polyline.h"

#include "editor/model/document/Shape.h"

#include <cmath>
#include <cstdlib>

namespace tevra::model {

namespace {

// True when v lies strictly between a and b (in either order).
bool strictlyBetween(int64_t v, int64_t a, int64_t b)
{
    return (a < v && v < b) || (b < v && v < a);
}

// True when the key points of two vertices are both attached, and to the same entity: such a
// side of a closed figure lies along that entity and cannot be hit.
bool sideAlongOneEntity(const DEntity& entity, int32_t i, int32_t j)
{
    const auto& keyPoints = entity.keyPoints();
    if (static_cast<size_t>(std::max(i, j)) >= keyPoints.size())
        return false;
    const DKeyPoint* a = keyPoints[static_cast<size_t>(i)]->connected;
    const DKeyPoint* b = keyPoints[static_cast<size_t>(j)]->connected;
    return a && b && a->owner == b->owner;
}

// True when the point lies within 3 pixels of the vertex in each axis.
bool nearVertex(const DShape& shape, WorldPoint vertex, WorldPoint point)
{
    const int64_t ex = roundEven(3.0L / shape.view().scale().PixelsPerUnitX);
    const int64_t ey = roundEven(3.0L / shape.view().scale().PixelsPerUnitY);
    return vertex.x - ex <= point.x && point.x <= vertex.x + ex && vertex.y - ey <= point.y && point.y <= vertex.y + ey;
}

} // namespace

bool DPolyline::HitSegment(const DShape& shape, int32_t i, WorldPoint point, int32_t j) const
{
    const int32_t n = static_cast<int32_t>(vertices().size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        return false;
    const long double sx = shape.view().scale().PixelsPerUnitX;
    const long double sy = shape.view().scale().PixelsPerUnitY;
    const WorldPoint a = vertices()[static_cast<size_t>(i)];
    const WorldPoint b = vertices()[static_cast<size_t>(j)];
    const int64_t x = point.x;
    const int64_t y = point.y;

    if (nearVertex(shape, a, point))
        return true;

    if (IsClosed() && sideAlongOneEntity(*this, i, j))
        return false;

    const auto remember = [&] {
        HitSegmentIndex = i;
        HitSegmentRatio = static_cast<double>(
            std::hypot(static_cast<long double>(x - a.x), static_cast<long double>(y - a.y)) /
            std::hypot(static_cast<long double>(int64_t{b.x} - a.x), static_cast<long double>(int64_t{b.y} - a.y)));
        return true;
    };
    if (strictlyBetween(x, a.x, b.x)) {
        const int64_t yl =
            a.y + int64_t{roundEven(static_cast<long double>(x - a.x) * (int64_t{b.y} - a.y) / (int64_t{b.x} - a.x))};
        if (std::llabs(y - yl) * sy <= 5)
            return remember();
    }
    if (strictlyBetween(y, a.y, b.y)) {
        const int64_t xl =
            a.x + int64_t{roundEven(static_cast<long double>(y - a.y) * (int64_t{b.x} - a.x) / (int64_t{b.y} - a.y))};
        if (std::llabs(x - xl) * sx <= 5)
            return remember();
    }
    return false;
}

bool DPolyline::HitOutline(const DShape& shape, WorldPoint point) const
{
    const int32_t n = static_cast<int32_t>(vertices().size());
    for (int32_t i = 0; i + 1 < n; ++i)
        if (HitSegment(shape, i, point, i + 1))
            return true;
    // Each segment test checks only its first vertex, so the last vertex, where a line ends and
    // where one clicks on it, is checked on its own.
    return n >= 2 && nearVertex(shape, vertices().back(), point);
}

bool DPolyline::hitTest(const EntityDocument& document, WorldPoint point) const
{
    const DShape& shape = ShapeOf(document);
    return DEntity::hitTest(shape, point) && HitOutline(shape, point);
}

} // namespace tevra::model
