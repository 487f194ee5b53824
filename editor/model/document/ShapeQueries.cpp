// Queries of the document: the object under the mouse (for the tools that start or end a pipe
// section on an object), the extent of the drawing in trackbar terms (dialogs), and whether a
// layer holds an entity of an identifier (importers, the database check).
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

#include <algorithm>
#include <cmath>

namespace tevra::model {

std::optional<PixelPoint> DShape::PopupPoint;
bool DShape::ObjectToolHit = false;

bool DShape::FindObjectAt(PixelPoint screenPoint)
{
    const WorldPoint world = ScreenToWorld(screenPoint);
    for (DEntity* entity : layer(kLayerObjects).visibleList()) {
        if (entity != nullptr && !entity->testState(kStateRemoved) && entity->hitTest(*this, world)) {
            foundObject_ = entity;
            return true;
        }
    }
    return false;
}

void DShape::CalcExtent(DShapeExtents& result, float factor)
{
    bool any = false;
    PixelRect bounds;
    for (int number = 0; number < kLayerCount; ++number) {
        const DLayer& source = layer(number);
        if (!source.visible() || source.byLeft().empty())
            continue;
        const PixelRect own{source.byLeft().front()->left, source.byTop().front()->top, source.byRight().back()->right,
                            source.byBottom().back()->bottom};
        if (!any) {
            bounds = own;
            any = true;
            continue;
        }
        bounds.left = std::min(bounds.left, own.left);
        bounds.top = std::min(bounds.top, own.top);
        bounds.right = std::max(bounds.right, own.right);
        bounds.bottom = std::max(bounds.bottom, own.bottom);
    }
    if (!any) {
        result = extents();
        return;
    }
    // Index bounds are computed with the reference point at the screen centre.
    const PixelPoint saved = view().referencePoint();
    view().setReferencePoint(GetScreenCentre());
    const WorldPoint topLeft = ScreenToWorld({bounds.left, bounds.top});
    const WorldPoint bottomRight = ScreenToWorld({bounds.right, bounds.bottom});
    view().setReferencePoint(saved);
    const int32_t width = bottomRight.x - topLeft.x;
    // The width is the margin's base on all four sides.
    const int32_t margin = roundEven(static_cast<long double>(width) * factor);
    result.horizontalMax = bottomRight.x + margin;
    result.horizontalMin = topLeft.x - margin;
    result.verticalMax = margin - bottomRight.y;
    result.verticalMin = -(topLeft.y + margin);
}

bool DShape::LayerHasEntityID(int layerNumber, int64_t entityId) const
{
    for (const DEntity* entity : layer(layerNumber).entities())
        if (entity != nullptr && entity->entityId() == entityId)
            return true;
    return false;
}

} // namespace tevra::model
