// Moving shapes: reference counting and the index passes for another document's view.
#include "editor/model/document/MovingShape.h"

#include "editor/model/document/Layer.h"
#include "editor/model/document/WaitCursor.h"

namespace tevra::model {

DMovingShape::DMovingShape(DShape& owner)
    : DShape(owner.host(), owner.view().screenMetrics(), owner.colors()), owner_(&owner)
{}

void DMovingShape::Release(DMovingShape* shape)
{
    if (shape && --shape->references_ <= 0)
        delete shape;
}

namespace {

// Runs a pass over every layer of the shape under the hourglass cursor of the view's window.
// The own shapes of inserted fragments on layer 12 join these passes once fragments exist.
template <class Pass>
void forEveryLayer(DShape& shape, const DShape& view, Pass pass)
{
    WaitCursor wait(view.host());
    for (int number = 0; number < kLayerCount; ++number)
        pass(shape.layer(number));
}

} // namespace

void DMovingShape::BuildIndexFor(DShape& view)
{
    forEveryLayer(*this, view, [&view](DLayer& layer) { layer.BuildIndex(true, view); });
}

void DMovingShape::UpdateVisibleFor(DShape& view)
{
    const PixelPoint origin = view.view().originOffset();
    const PixelPoint end{origin.x + view.ViewWidth(), origin.y + view.ViewHeight()};
    forEveryLayer(*this, view, [&](DLayer& layer) { layer.CollectVisible(origin, end); });
}

void DMovingShape::RecalcBoundsFor(DShape& view)
{
    forEveryLayer(*this, view, [&view](DLayer& layer) { layer.RecalcBounds(view); });
}

void DMovingShape::UpdateVisible()
{
    UpdateVisibleFor(*owner_);
}

} // namespace tevra::model
