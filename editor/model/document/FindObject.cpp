// The object under the mouse, for the tools that start or end a pipe section on an object.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"

namespace tevra::model {

std::optional<PixelPoint> DShape::PopupPoint;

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

} // namespace tevra::model
