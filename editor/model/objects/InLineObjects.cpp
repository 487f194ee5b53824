// Putting an object on a polyline or pipe.
#include "editor/model/objects/InLineObjects.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/polylines/Polyline.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tevra::model {

namespace {

// Yellow: red and green full, blue none (red in the low byte).
constexpr Colour kInLineObjectFill = 0x00FFFF;

} // namespace

DInLineObject& AddInLineObject(int symbolIndex, DPolyline& polyline, DShape& shape, float position, int segmentNumber)
{
    auto object = std::make_unique<DInLineObject>();
    // An object on a polyline carries its subtype negated.
    object->setSymbol(static_cast<int8_t>(-std::abs(symbolIndex)), 0.0f);
    DEntityParams params;
    params.kind = kKindInLineObject;
    params.layer = kLayerInLineObjects;
    params.vertices = {WorldPoint{0, 0}};
    params.penColour = polyline.params().penColour;
    params.fillColour = kInLineObjectFill;
    object->create(shape, std::move(params));
    const int lastSegment = std::max(polyline.SegmentCount() - 1, 0);
    const int segment = std::clamp(segmentNumber - 1, 0, lastSegment);
    object->setPlacement({static_cast<int16_t>(segment), position});
    DInLineObject& placed = *object;
    polyline.AppendInLineObject(std::move(object));
    placed.attachToOwner(shape, polyline);
    shape.layer(kLayerInLineObjects).AddEntity(&placed);
    return placed;
}

} // namespace tevra::model
