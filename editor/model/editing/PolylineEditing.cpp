// Editing a polyline with the select tool: the hover test (vertex, segment handle, frame
// handle), the press that starts a drag (vertex, segment, whole figure, rotation, frame resize)
// or inserts, deletes or detaches a vertex, the drag drawn as an XOR outline, and the release
// that commits it.
#include "editor/model/polylines/Polyline.h"
#include "editor/model/history/EntityHistory.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/EditPoint.h"
#include "editor/model/polylines/Straighten.h"
#include "editor/model/polylines/VertexStraightening.h"

#include <algorithm>
#include <cstdlib>

#include <optional>

namespace tevra::model {

namespace {

constexpr int kNear = 3;

bool within(PixelPoint mouse, PixelPoint centre)
{
    return std::abs(mouse.x - centre.x) <= kNear && std::abs(mouse.y - centre.y) <= kNear;
}

bool inside(const PixelRect& r, PixelPoint p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

WorldPoint segmentMidpoint(const DKeyPoint& a, const DKeyPoint& b)
{
    return {a.position->x + roundEven((static_cast<long double>(b.position->x) - a.position->x) / 2),
            a.position->y + roundEven((static_cast<long double>(b.position->y) - a.position->y) / 2)};
}

} // namespace

WorldPoint DPolyline::editPoint(const DShape& shape, int x, int y) const
{
    return EditPointAt(shape, x, y);
}

void DPolyline::drawDragOutline(DShape& shape, Canvas& canvas)
{
    std::vector<DKeyPoint*> copies;
    for (auto& copy : dragCopies())
        copies.push_back(copy.get());
    if (!copies.empty())
        shape.DrawDragSegments(canvas, copies);
}

void DPolyline::resetEditState()
{
    DEntity::resetEditState();
    for (int bit : {kStateDragged, kStateOutlineShown, kStateMoving, kStateRotating, kStateFrameHandle,
                    kStateVertexMove, kStateSegmentHandle})
        setState(bit, false);
}

// --- hover and drag ----------------------------------------------------------------------------

void DPolyline::editMouseMove(DShape& shape, int shift, int x, int y)
{
    if ((shift & kShiftLeftButton) && IsEditing()) {
        setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = editPoint(shape, x, y);
            dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    if (testState(kStateDragged)) {
        setState(kStateDragged, false);
        for (DEntity* dependent : dependents())
            dependent->setState(kStateDragged, false);
        return;
    }
    if (shift & kShiftLeftButton)
        return;
    resetEditState();
    const PixelRect r = FrameRect(shape);
    const PixelPoint mouse{x, y};
    if (inside(r, mouse)) {
        for (size_t i = 0; i < keyPoints().size(); ++i) {
            const DKeyPoint& keyPoint = *keyPoints()[i];
            if (within(mouse, shape.WorldToScreen(*keyPoint.position))) {
                setState(kStateVertexMove, true);
                HitIndex = static_cast<int32_t>(i);
                shape.host().setCursor(IsKeyPointFree(keyPoint) ? CursorShape::Move : CursorShape::No);
                ShowLengthAndArea(shape);
                return;
            }
            const bool handleBuilt = i < SegmentHandles.size() && SegmentHandles[i].owner == this;
            if (CanInsertPoints() && static_cast<int32_t>(i) < SegmentCount() && handleBuilt &&
                within(mouse, SegmentHandles[i].centre)) {
                setState(kStateSegmentHandle, true);
                HitIndex = static_cast<int32_t>(i);
                shape.host().setCursor(CursorShape::AddPoint);
                ShowLengthAndArea(shape);
                return;
            }
        }
    } else if (!shape.GetRotateMode() && HitFrameHandle(shape, x, y)) {
        setState(kStateFrameHandle, true);
        ShowLengthAndArea(shape);
        return;
    }
    shape.host().setCursor(CursorShape::Default);
    ShowLengthAndArea(shape);
}

void DPolyline::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (dragCopies().empty())
        return;
    const PenState pen = canvas.pen;
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    if (testState(kStateOutlineShown))
        drawDragOutline(shape, canvas);
    const WorldPoint mouse{x, y};
    const WorldPoint offset{x - DragStart.x, y - DragStart.y};
    const size_t n = std::min(dragCopies().size(), dragSources().size());
    if (testState(kStateRotating)) {
        RotateDragCopies(StraightenToAxis(DragStart, mouse, StraightenToleranceFor(shape, DragStart, mouse)));
    } else if (testState(kStateVertexMove) && !testState(kStateDependent)) {
        if (!dragSources().empty()) {
            const DKeyPoint& vertex = *keyPoints()[static_cast<size_t>(
                std::clamp<int32_t>(HitIndex, 0, static_cast<int32_t>(keyPoints().size()) - 1))];
            *dragCopies().front()->position =
                shape.view().scale().GridShown ? mouse : StraightenDraggedVertex(shape, vertex, mouse);
        }
    } else if (testState(kStateSegmentHandle) || testState(kStateMoving)) {
        for (size_t i = 0; i < n; ++i)
            *dragCopies()[i]->position = {dragSources()[i]->position->x + offset.x,
                                          dragSources()[i]->position->y + offset.y};
    } else if (testState(kStateFrameHandle)) {
        ResizeByHandles(shape, &canvas, mouse);
    }
    // Vertices attached to another entity never move with this one.
    for (size_t i = 0; i < n; ++i)
        if (dragSources()[i]->connected != nullptr)
            *dragCopies()[i]->position = *dragSources()[i]->position;
    drawDragOutline(shape, canvas);
    for (DEntity* dependent : dependents())
        if (!dependent->testState(kStateRemoved))
            dependent->dragTo(shape, canvas, x, y);
    setState(kStateOutlineShown, true);
    canvas.pen = pen;
    dragPoint() = mouse;
}

// --- press ---------------------------------------------------------------------------------

void DPolyline::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    setState(kStatePressed, true);
    const bool doubleClick = (shift & kShiftDoubleClick) != 0;
    const WorldPoint world = editPoint(shape, x, y);
    const int n = static_cast<int>(keyPoints().size());
    const bool onVertex = testState(kStateVertexMove) && HitIndex >= 0 && HitIndex < n;
    const bool onHandle = testState(kStateSegmentHandle) && HitIndex >= 0 && HitIndex < SegmentCount();
    auto handleMidpoint = [&]() {
        const DKeyPoint& a = *keyPoints()[static_cast<size_t>(HitIndex)];
        const DKeyPoint& b = *keyPoints()[static_cast<size_t>(HitIndex + 1 < n ? HitIndex + 1 : 0)];
        return segmentMidpoint(a, b);
    };
    if (shape.GetRotateMode() && button == kButtonLeft) {
        setState(kStateRotating, true);
        WorldPoint pivot = world;
        if (onVertex)
            pivot = *keyPoints()[static_cast<size_t>(HitIndex)]->position;
        else if (onHandle)
            pivot = handleMidpoint();
        BeginMoveAll(pivot);
        beginDependentDrag(shape);
        setState(kStateOutlineShown, false);
        return;
    }
    if (button == kButtonLeft && doubleClick && onHandle) {
        InsertPoint(shape, handleMidpoint(), HitIndex);
        setState(kStateSegmentHandle, false);
        shape.host().setCursor(CursorShape::Move);
        return;
    }
    if (button == kButtonRight && doubleClick && onVertex) {
        DKeyPoint& keyPoint = *keyPoints()[static_cast<size_t>(HitIndex)];
        if (keyPoint.connected != nullptr) {
            const bool selected = testState(kStateSelected);
            if (selected)
                SetSelected(shape, false);
            DisconnectKeyPoint(*keyPoint.connected, keyPoint);
            if (selected)
                SetSelected(shape, true);
        } else if (CanEditPoints() && HasEnoughPoints()) {
            DeletePoint(shape, HitIndex);
        }
        return;
    }
    if (button == kButtonLeft && onHandle) {
        BeginInsertPoint(world);
        beginDependentDrag(shape);
        setState(kStateOutlineShown, false);
        return;
    }
    if (button == kButtonLeft && onVertex) {
        if (CanEditPoints() && IsKeyPointFree(*keyPoints()[static_cast<size_t>(HitIndex)])) {
            BeginMovePoint();
            beginDependentDrag(shape);
        } else if (!CanEditPoints()) {
            setState(kStatePressed, false);
        }
        return;
    }
    if (button == kButtonLeft && testState(kStateFrameHandle)) {
        BeginMoveAll(world);
        beginDependentDrag(shape);
        return;
    }
    if (button == kButtonLeft && hitTest(shape, shape.ScreenToWorld({x, y}))) {
        setState(kStateMoving, true);
        BeginMoveAll(world);
        beginDependentDrag(shape);
        return;
    }
    if (button == kButtonRight && testState(kStateDragged) && testState(kStateOutlineShown)) {
        endDrag(shape);
        return;
    }
    setState(kStateOutlineShown, false);
    setState(kStatePressed, false);
}

// --- release and cancel ----------------------------------------------------------------------

void DPolyline::editMouseUp(DShape& shape, int /*button*/, int shift, int x, int y)
{
    const bool editing = testState(kStateDependent) || IsEditing();
    if (!editing || !testState(kStateDragged) || !testState(kStateOutlineShown)) {
        resetEditState();
        shape.host().setCursor(CursorShape::Default);
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    setState(kStateDragged, false);
    setState(kStateOutlineShown, false);
    if (canvas) {
        const PenState pen = canvas->pen;
        canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        drawDragOutline(shape, *canvas);
        canvas->pen = pen;
        if (testState(kStateSelected))
            drawSelectionMarks(shape, *canvas);
    }
    // The polyline and the entities dragged with it are one action in the history; the dragged
    // entities record their moves first.
    THistoryList* history = shape.host().history();
    std::optional<HistoryGroup> group;
    if (history && !testState(kStateDependent))
        group.emplace(*history);
    const PointArray before = vertices();
    applyDragCopies();
    for (DEntity* dependent : dependents())
        dependent->editMouseUp(shape, kButtonLeft, shift, x, y);
    StoreAndPlace(shape);
    if (history && vertices() != before)
        RecordEditMove(*history, before);
    calcScreenBounds(shape);
    if (!testState(kStateDependent)) {
        reindex(shape);
        if (canvas) {
            draw(shape, *canvas);
            if (testState(kStateSelected))
                drawSelectionMarks(shape, *canvas);
        }
    }
    resetEditState();
    shape.host().setCursor(CursorShape::Default);
}

void DPolyline::RecordEditMove(THistoryList& history, const PointArray& oldVertices)
{
    RecordMove(history, *this, oldVertices);
}

void DPolyline::endDrag(DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas()) {
        const PenState pen = canvas->pen;
        canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        if (testState(kStateOutlineShown))
            drawDragOutline(shape, *canvas);
        canvas->pen = pen;
    }
    for (DEntity* dependent : dependents())
        dependent->endDrag(shape);
    resetEditState();
}

} // namespace tevra::model
