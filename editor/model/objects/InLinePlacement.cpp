// Placing an object on its owner polyline or pipe: the point at the relative position of the
// placement's segment, and the angle of that segment as the symbol shows it.
#include "editor/model/document/InLinePlacement.h"
#include "editor/model/objects/Object.h"

#include "editor/model/polylines/Polyline.h"
#include "editor/model/document/Shape.h"

#include "editor/data/library/SymbolLibrary.h"

#include <algorithm>

namespace tevra::model {

namespace {

// Positions on a segment are kept away from its ends.
constexpr double kLowestPosition = 0.1;
constexpr double kHighestPosition = 0.9;

WorldPoint pointBetween(WorldPoint from, WorldPoint to, double t)
{
    return {from.x + roundEven((static_cast<long double>(to.x) - from.x) * t),
            from.y + roundEven((static_cast<long double>(to.y) - from.y) * t)};
}

} // namespace

void DInLineObject::attachToOwner(DShape& shape, DEntity& owner)
{
    owner_ = dynamic_cast<DPolyline*>(&owner);
    placeOnOwner(shape);
}

double DInLineObject::SegmentAngle(const DShape& shape, WorldPoint a, WorldPoint b) const
{
    const storage::ObjectSymbol* symbol = Symbol(shape);
    const bool oriented = symbol != nullptr && symbol->oriented;
    if (!oriented && b.x < a.x)
        return VectorAngle(a.x, a.y, b.x, b.y); // from b to a
    return VectorAngle(b.x, b.y, a.x, a.y);     // from a to b
}

void DInLineObject::placeOnOwner(DShape& shape)
{
    if (owner_ == nullptr || vertices().empty())
        return;
    const PointArray& v = owner_->vertices();
    const int32_t last = static_cast<int32_t>(v.size()) - 1;
    if (last < 1)
        return;
    int32_t segment = std::clamp<int32_t>(placement_.segment, 0, last);
    if (segment == last && !owner_->IsClosed())
        segment = last - 1;
    placement_.segment = static_cast<int16_t>(segment);
    const double t = std::clamp<double>(placement_.position, kLowestPosition, kHighestPosition);

    WorldPoint a = v[static_cast<size_t>(segment)];
    WorldPoint b = segment == last ? v.front() : v[static_cast<size_t>(segment) + 1];
    // The closing side is measured from vertex 0 towards the last vertex.
    const WorldPoint point = segment == last ? pointBetween(b, a, t) : pointBetween(a, b, t);
    vertices().front() = point;
    if (!keyPoints().empty())
        *keyPoints().front()->position = point;
    setAngle(static_cast<float>(SegmentAngle(shape, a, b)));
    calcBounds();
    calcScreenBounds(shape);
}

} // namespace tevra::model
