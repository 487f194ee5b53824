// Queries of the document: the object under the mouse (for the tools that start or end a pipe
// section on an object), the extent of the drawing in trackbar terms (dialogs), and whether a
// layer holds an entity of an identifier (importers, the database check).
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/core/ReferenceAtScreenCentre.h"
#include "editor/model/document/Layer.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

namespace {

PixelRect united(const PixelRect& a, const PixelRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The rectangle an entity draws, in index coordinates (the reference point at the screen
// centre), as drawn at the present scale: a text's frame and a symbol reach beyond their anchor
// point. A text too small to be drawn at this scale counts by its anchor point.
PixelRect drawnIndexRect(DShape& shape, DEntity& entity)
{
    const PixelRect drawn = entity.calcIndexBounds(shape);
    if (entity.testState(kStateDrawable))
        return drawn;
    const PixelPoint topLeft = shape.WorldToScreen(entity.boundsTopLeft());
    const PixelPoint bottomRight = shape.WorldToScreen(entity.boundsBottomRight());
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

void DShape::CalcExtent(DShapeExtents& result, float factor)
{
    // What the scheme shows: the entities of the visible layers that are not removed.
    std::optional<PixelRect> drawn;
    WorldPoint topLeft;
    WorldPoint bottomRight;
    {
        ReferenceAtScreenCentre centred(*this);
        for (int number = 0; number < kLayerCount; ++number) {
            if (!layer(number).visible())
                continue;
            for (DEntity* entity : layer(number).entities()) {
                if (entity == nullptr || entity->testState(kStateRemoved))
                    continue;
                const PixelRect rect = drawnIndexRect(*this, *entity);
                drawn = drawn ? united(*drawn, rect) : rect;
            }
        }
        if (drawn) {
            topLeft = ScreenToWorld({drawn->left, drawn->top});
            bottomRight = ScreenToWorld({drawn->right, drawn->bottom});
        }
    }
    if (!drawn) {
        result = extents();
        return;
    }
    // The width is the margin's base on all four sides; the vertical pair runs against the world
    // y, as the vertical trackbar does. Extents beyond the 32-bit world stop at its edge.
    const int64_t width = int64_t{bottomRight.x} - topLeft.x;
    const int64_t margin = roundEven(static_cast<long double>(width) * factor);
    result.horizontalMax = saturate32(int64_t{bottomRight.x} + margin);
    result.horizontalMin = saturate32(int64_t{topLeft.x} - margin);
    result.verticalMax = saturate32(margin - int64_t{bottomRight.y});
    result.verticalMin = saturate32(-(int64_t{topLeft.y} + margin));
}

bool DShape::LayerHasEntityID(int layerNumber, int64_t entityId) const
{
    for (const DEntity* entity : layer(layerNumber).entities())
        if (entity != nullptr && entity->entityId() == entityId)
            return true;
    return false;
}

} // namespace tevra::model
