// Moving shapes: reference counting and the index passes for another document's view.
#include "MovingShape.h"

#include "Layer.h"
#include "WaitCursor.h"

namespace tevra::model {

DMovingShape::DMovingShape(DShape& owner)
    : DShape(owner.host(), owner.screenMetrics(), owner.colors()), owner_(&owner)
{
}

void DMovingShape::Release(DMovingShape* shape)
{
    if (shape && --shape->references_ <= 0)
        delete shape;
}

// The own shapes of inserted fragments on layer 12 join these passes once fragments exist.

void DMovingShape::BuildIndexFor(DShape& view)
{
    WaitCursor wait(view.host());
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).BuildIndex(true, view);
}

void DMovingShape::UpdateBoundsFor(DShape& view)
{
    WaitCursor wait(view.host());
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).UpdateBounds(view);
}

void DMovingShape::UpdateVisibleFor(DShape& view)
{
    WaitCursor wait(view.host());
    const PixelPoint origin = view.originOffset();
    const PixelPoint end{origin.x + view.ViewWidth(), origin.y + view.ViewHeight()};
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).CollectVisible(origin, end);
}

void DMovingShape::RecalcBoundsFor(DShape& view)
{
    WaitCursor wait(view.host());
    for (int number = 0; number < kLayerCount; ++number)
        layer(number).RecalcBounds(view);
}

void DMovingShape::UpdateVisible()
{
    UpdateVisibleFor(*owner_);
}

} // namespace tevra::model
