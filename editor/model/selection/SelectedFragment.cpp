// The selection frame: corners, bounds, marks and the cached copy of the selection.
#include "editor/model/selection/SelectedFragment.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/HistoryList.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"

#include <algorithm>

namespace tevra::model {

// The four vertices stay zero until setCorners; key points are built for them, and the bound
// record is the fragment's own ownRecord_.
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
    // Members are destroyed before base parts, so the record pointer is cleared while ownRecord_
    // still exists.
    setBoundRecord(nullptr);
}

void DSelectedFragment::calcBounds()
{
    // The bounds come from the four corners, not from the selected entities.
    const WorldBounds bounds = BoundsOf(vertices());
    setWorldBounds(bounds.topLeft, bounds.bottomRight);
}

void DSelectedFragment::calcScreenBounds(const DShape& shape)
{
    const PixelRect r{shape.WorldToScreenX(boundsTopLeft().x), shape.WorldToScreenY(boundsTopLeft().y),
                      shape.WorldToScreenX(boundsBottomRight().x), shape.WorldToScreenY(boundsBottomRight().y)};
    setScreenRect(r);
    // A frame no more than one pixel wide and tall is not drawn: 100..101 by 50..51 gives sizes of
    // 1, so it is not drawable.
    setState(kStateDrawable, r.right - r.left > 1 || r.bottom - r.top > 1);
}

void DSelectedFragment::setCorners(WorldPoint topLeft, WorldPoint bottomRight)
{
    // Corners go in the order top-left, top-right, bottom-right, bottom-left, and the key points
    // are then moved to them.
    vertices() = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}};
    resetKeyPointPositions();
}

PixelRect DSelectedFragment::FrameRect(const DShape& shape) const
{
    constexpr int32_t kWiden = 9;
    // Example: corners at screen (100,50) and (200,120) give (91,41)-(209,129).
    return {shape.WorldToScreenX(boundsTopLeft().x) - kWiden, shape.WorldToScreenY(boundsTopLeft().y) - kWiden,
            shape.WorldToScreenX(boundsBottomRight().x) + kWiden, shape.WorldToScreenY(boundsBottomRight().y) + kWiden};
}

void DSelectedFragment::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    CanvasStateGuard keep(canvas);
    // With a NotXor pen, drawing the same rectangle twice restores the pixels, which is how the
    // marks are erased; the guard puts the canvas pen and brush back.
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
    const PixelRect r = FrameRect(shape);
    canvas.rectangle(r.left, r.top, r.right, r.bottom);
}

DMovingShape* DSelectedFragment::ownShape() const
{
    return selection_;
}

ShapeReference<DSelectedShape> DSelectedFragment::GetSelectionCopy()
{
    // A copy older than the selection's last change is dropped, and a new one is made on the next
    // line.
    if (cachedCopy_ && cachedCopy_->changeTime() != selection_->changeTime())
        ReleaseShape();
    if (!cachedCopy_)
        cachedCopy_ = selection_->CreateCopy();
    return cachedCopy_; // a copy: one more reference, for the caller
}

ShapeReference<DMovingShape> DSelectedFragment::GetShape()
{
    return ShapeReference<DMovingShape>(GetSelectionCopy());
}

void DSelectedFragment::ReleaseShape()
{
    cachedCopy_.reset();
}

bool DSelectedFragment::hitTest(const EntityDocument& document, WorldPoint point) const
{
    // The point must be inside the frame and on a selected entity that is not removed; a point in
    // a gap between entities fails.
    if (!DConstruction::hitTest(document, point))
        return false;
    for (DEntity* entity : selection_->SelectedList())
        if (entity && !entity->testState(kStateRemoved) && entity->hitTest(document, point))
            return true;
    return false;
}

void DSelectedFragment::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // A left double click is swallowed here before the base sees it.
    if (button == kButtonLeft && (shift & kShiftDoubleClick))
        return;
    DFragment::editMouseDown(shape, button, shift, x, y);
}

void DSelectedFragment::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // These are read before the base call, which may end the drag and add history records.
    const bool running = IsEditing() && testState(kStateDragged) && testState(kStateOutlineShown);
    const bool pressed = testState(kStatePressed);
    THistoryList* history = shape.host().history();
    const int32_t recordsBefore = history ? history->Count() : 0;
    DFragment::editMouseUp(shape, button, shift, x, y);
    // Only a running drag that was pressed and kept within resize limits goes on; otherwise bounds
    // and indexes are left as the base left them.
    if (!running || !pressed || !ResizeWithinLimits)
        return;
    // The objects and constructions moved may stand in other buildings now.
    if (history && history->Count() > 0 && history->Count() != recordsBefore) {
        THistoryRecord& newest = history->Newest();
        for (DEntity* entity : selection_->SelectedList()) {
            if (!entity)
                continue;
            const uint8_t kind = entity->kind();
            if (kind == kKindObject || kind == kKindConstruction || kind == kKindProportionalConstruction)
                entity->SaveOwnerLinkState(shape, newest);
        }
        history->ApplyStates(newest);
    }
    // Then the selection layer's bounds are recalculated, its sorted lists are sorted again and
    // the visible list is renewed.
    selection_->selectionLayer().RecalcBounds(shape);
    selection_->SortIndexes();
    selection_->UpdateVisible();
}

void DSelectedFragment::reindex(EntityDocument& document)
{
    DShape& shape = ShapeOf(document);
    shape.RecalcVisibleLayers();
    shape.UpdateVisible();
}

void DSelectedFragment::BeginResize()
{
    // The full delta is kept for GetResizeOffset before one axis is zeroed. Example: a left handle
    // with delta (5,3) gives offset (5,3), savedDelta_ 3 and delta (5,0). Corner handles change
    // nothing here.
    resizeOffset_ = ResizeDelta;
    if (FrameHandleFlags == kFrameLeft || FrameHandleFlags == kFrameRight) {
        savedDelta_ = ResizeDelta.y;
        ResizeDelta.y = 0;
    } else if (FrameHandleFlags == kFrameTop || FrameHandleFlags == kFrameBottom) {
        savedDelta_ = ResizeDelta.x;
        ResizeDelta.x = 0;
    }
}

} // namespace tevra::model
