// DPolygon: the closing segment in the outline hit test, the inside test, the closed body.
#include "editor/model/polylines/Polygon.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/Shape.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tevra::model {

bool DPolygon::HitOutline(const DShape& shape, WorldPoint point) const
{
    if (DPolyline::HitOutline(shape, point))
        return true;
    const int32_t n = static_cast<int32_t>(vertices().size());
    return n >= 2 && HitSegment(shape, 0, point, n - 1);
}

bool DPolygon::ContainsPoint(WorldPoint point) const
{
    // The ring of key points when they are built (their positions are the vertices), else the
    // vertices themselves.
    std::vector<WorldPoint> ring;
    if (!keyPoints().empty()) {
        for (const auto& keyPoint : keyPoints())
            ring.push_back(*keyPoint->position);
    } else {
        ring = vertices();
    }
    const size_t n = ring.size();
    const int64_t x = point.x;
    std::vector<int64_t> crossings;
    for (size_t k = 0; k < n; ++k) {
        const WorldPoint& a = ring[k];
        const WorldPoint& b = ring[(k + 1) % n];
        const bool between = (a.x < x && x < b.x) || (b.x < x && x < a.x);
        if (!between)
            continue;
        crossings.push_back(
            a.y + int64_t{roundEven(static_cast<long double>(x - a.x) * (int64_t{b.y} - a.y) / (int64_t{b.x} - a.x))});
    }
    std::sort(crossings.begin(), crossings.end(), std::greater<>());
    for (size_t k = 1; k < crossings.size(); k += 2)
        if (crossings[k - 1] >= point.y && point.y >= crossings[k])
            return true;
    return false;
}

void DPolygon::drawBody(DShape& shape, Canvas& canvas)
{
    canvas.brush.style = BrushStyle::Clear;
    canvas.pen.width = bodyPenWidth(shape);
    canvas.polygon(screenPoints(shape));
}

} // namespace tevra::model
