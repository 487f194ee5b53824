// The selection frame: corners, bounds, marks and the cached copy of the selection.
#include "editor/model/selection/SelectedFragment.h"

#include "editor/model/document/Canvas.h"
#include "editor/model/document/LayerTable.h"
#include "editor/model/selection/SelectedShape.h"

#include <algorithm>

namespace tevra::model {

DSelectedFragment::DSelectedFragment(DSelectedShape& selection) : selection_(&selection)
{
    params().kind = kKindProportionalConstruction;
    params().layer = kLayerConstructions;
    params().vertices.assign(4, WorldPoint{});
    buildKeyPoints();
    setBoundRecord(&ownRecord_);
    setState(kStateDrawable, true);
    setState(kStateSelected, true); // the frame is always drawn as selected
}

DSelectedFragment::~DSelectedFragment()
{
    setBoundRecord(nullptr);
}

void DSelectedFragment::calcBounds()
{
    const WorldBounds bounds = BoundsOf(vertices());
    setWorldBounds(bounds.topLeft, bounds.bottomRight);
}

void DSelectedFragment::calcScreenBounds(const DShape& shape)
{
    const PixelRect r{shape.WorldToScreenX(boundsTopLeft().x), shape.WorldToScreenY(boundsTopLeft().y),
                      shape.WorldToScreenX(boundsBottomRight().x), shape.WorldToScreenY(boundsBottomRight().y)};
    setScreenRect(r);
    setState(kStateDrawable, r.right - r.left > 1 || r.bottom - r.top > 1);
}

void DSelectedFragment::setCorners(WorldPoint topLeft, WorldPoint bottomRight)
{
    vertices() = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
    resetKeyPointPositions();
}

PixelRect DSelectedFragment::FrameRect(const DShape& shape) const
{
    constexpr int32_t kWiden = 9;
    return {shape.WorldToScreenX(boundsTopLeft().x) - kWiden, shape.WorldToScreenY(boundsTopLeft().y) - kWiden,
            shape.WorldToScreenX(boundsBottomRight().x) + kWiden, shape.WorldToScreenY(boundsBottomRight().y) + kWiden};
}

void DSelectedFragment::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    CanvasStateGuard keep(canvas);
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
    const PixelRect r = FrameRect(shape);
    canvas.rectangle(r.left, r.top, r.right, r.bottom);
}

ShapeReference<DSelectedShape> DSelectedFragment::GetShape()
{
    if (cachedCopy_ && cachedCopy_->changeTime() != selection_->changeTime())
        ReleaseShape();
    if (!cachedCopy_)
        cachedCopy_ = selection_->CreateCopy();
    return cachedCopy_; // a copy: one more reference, for the caller
}

void DSelectedFragment::ReleaseShape()
{
    cachedCopy_.reset();
}

} // namespace tevra::model
