// Queries of the document for the dialogs and the importers: the extent of the drawing in
// trackbar terms, and whether a layer holds an entity of an identifier.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"

#include <algorithm>
#include <cmath>

namespace tevra::model {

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
