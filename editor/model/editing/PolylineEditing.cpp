// The select tool on a polyline: the hover test (vertex, segment handle, frame handle), the press
// that starts a drag (vertex, segment, whole figure, rotation, frame resize) or inserts, deletes
// or detaches a vertex, the drag drawn as an XOR outline, and the release that commits it.
#include "editor/model/editing/PolylineEditing.h"

#include "editor/model/history/EntityHistory.h"
#include "editor/model/polylines/Polyline.h"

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

// The hit zone around a point is a square; the test is inclusive, so it is 7 by 7 pixels. With
// centre (10,10), mouse (13,7) hits and (14,10) does not.
constexpr int kNear = 3;

bool within(PixelPoint mouse, PixelPoint centre)
{
    return std::abs(mouse.x - centre.x) <= kNear && std::abs(mouse.y - centre.y) <= kNear;
}

// All four edges count as inside.
bool inside(const PixelRect& r, PixelPoint p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

WorldPoint segmentMidpoint(const DKeyPoint& a, const DKeyPoint& b)
{
    // The difference is taken in long double so the subtraction cannot overflow int32, and halves
    // round to even. From 0 to 5 gives 2; from 0 to 7 gives 4.
    return {a.position->x + roundEven((static_cast<long double>(b.position->x) - a.position->x) / 2),
            a.position->y + roundEven((static_cast<long double>(b.position->y) - a.position->y) / 2)};
}

// The world point of a mouse point while editing: snapped to the grid, exact in rotate mode.
WorldPoint editPoint(const DShape& shape, int x, int y)
{
    return EditPointAt(shape, x, y);
}

// Draws the outline through the drag copies in not-XOR mode (a second call erases it).
void drawDragOutline(DPolyline& line, DShape& shape, Canvas& canvas)
{
    // The drag copies are handed over as raw pointers; with none, nothing is drawn.
    std::vector<DKeyPoint*> copies;
    for (auto& copy : line.dragCopies())
        copies.push_back(copy.get());
    if (!copies.empty())
        shape.DrawDragSegments(canvas, copies);
}

} // namespace

// --- hover and drag ----------------------------------------------------------------------------

void PolylineEditing::MouseMove(DPolyline& line, DShape& shape, int shift, int x, int y)
{
    // A left-button move draws the drag only while an edit is under way.
    if ((shift & kShiftLeftButton) && line.IsEditing()) {
        line.setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = editPoint(shape, x, y);
            line.dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    // The first move after a drag only clears the dragged marks. Hover testing waits for the next
    // move.
    if (line.testState(kStateDragged)) {
        line.setState(kStateDragged, false);
        for (DEntity* dependent : line.dependents())
            dependent->setState(kStateDragged, false);
        return;
    }
    if (shift & kShiftLeftButton)
        return;
    // Hover state is rebuilt from scratch on each move. Vertices and segment handles are tested
    // only inside the frame rectangle, frame handles only outside it and never in rotate mode.
    line.resetEditState();
    const PixelRect r = line.FrameRect(shape);
    const PixelPoint mouse{x, y};
    if (inside(r, mouse)) {
        for (size_t i = 0; i < line.keyPoints().size(); ++i) {
            const DKeyPoint& keyPoint = *line.keyPoints()[i];
            // At the same index a vertex is tested before its segment handle, so a vertex wins
            // where the two overlap. An attached vertex shows the No cursor.
            if (within(mouse, shape.WorldToScreen(*keyPoint.position))) {
                line.setState(kStateVertexMove, true);
                DPolyline::HitIndex = static_cast<int32_t>(i);
                shape.host().setCursor(IsKeyPointFree(keyPoint) ? CursorShape::Move : CursorShape::No);
                line.ShowLengthAndArea(shape);
                return;
            }
            // The segment handles are shared by all polylines; only handles built for this line,
            // at an index within the list, are tested.
            const bool handleBuilt =
                i < DPolyline::SegmentHandles.size() && DPolyline::SegmentHandles[i].owner == &line;
            if (line.CanInsertPoints() && static_cast<int32_t>(i) < line.SegmentCount() && handleBuilt &&
                within(mouse, DPolyline::SegmentHandles[i].centre)) {
                line.setState(kStateSegmentHandle, true);
                DPolyline::HitIndex = static_cast<int32_t>(i);
                shape.host().setCursor(CursorShape::AddPoint);
                line.ShowLengthAndArea(shape);
                return;
            }
        }
    } else if (!shape.GetRotateMode() && line.HitFrameHandle(shape, x, y)) {
        line.setState(kStateFrameHandle, true);
        line.ShowLengthAndArea(shape);
        return;
    }
    shape.host().setCursor(CursorShape::Default);
    line.ShowLengthAndArea(shape);
}

void PolylineEditing::DragTo(DPolyline& line, DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (line.dragCopies().empty())
        return;
    // The pen is saved here and restored at the end of the method.
    const PenState pen = canvas.pen;
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    if (line.testState(kStateOutlineShown))
        drawDragOutline(line, shape, canvas);
    const WorldPoint mouse{x, y};
    // The offset is taken from the drag start, and the sources never move, so each copy is its
    // source plus the offset. Start (100,100), mouse (130,90): offset (30,-10), and a source at
    // (200,50) gives a copy at (230,40).
    const WorldPoint offset{x - DPolyline::DragStart.x, y - DPolyline::DragStart.y};
    const size_t n = std::min(line.dragCopies().size(), line.dragSources().size());
    if (line.testState(kStateRotating)) {
        line.RotateDragCopies(
            StraightenToAxis(DPolyline::DragStart, mouse, StraightenToleranceFor(shape, DPolyline::DragStart, mouse)));
    } else if (line.testState(kStateVertexMove) && !line.testState(kStateDependent)) {
        if (!line.dragSources().empty()) {
            // The shared hit index is clamped to the key point range before use. A shown grid has
            // already snapped the mouse, so only without it is the vertex straightened.
            const DKeyPoint& vertex = *line.keyPoints()[static_cast<size_t>(
                std::clamp<int32_t>(DPolyline::HitIndex, 0, static_cast<int32_t>(line.keyPoints().size()) - 1))];
            *line.dragCopies().front()->position =
                shape.view().scale().GridShown ? mouse : StraightenDraggedVertex(shape, vertex, mouse);
        }
    } else if (line.testState(kStateSegmentHandle) || line.testState(kStateMoving)) {
        for (size_t i = 0; i < n; ++i)
            *line.dragCopies()[i]->position = {line.dragSources()[i]->position->x + offset.x,
                                               line.dragSources()[i]->position->y + offset.y};
    } else if (line.testState(kStateFrameHandle)) {
        // A frame drag resizes through the handles, and may draw on the canvas itself.
        line.ResizeByHandles(shape, &canvas, mouse);
    }
    // Vertices attached to another entity never move with this one.
    for (size_t i = 0; i < n; ++i)
        if (line.dragSources()[i]->connected != nullptr)
            *line.dragCopies()[i]->position = *line.dragSources()[i]->position;
    drawDragOutline(line, shape, canvas);
    // Dependents get the raw mouse point, not the straightened one.
    for (DEntity* dependent : line.dependents())
        if (!dependent->testState(kStateRemoved))
            dependent->dragTo(shape, canvas, x, y);
    line.setState(kStateOutlineShown, true);
    canvas.pen = pen;
    // The mouse point is remembered after drawing.
    line.dragPoint() = mouse;
}

// --- press ---------------------------------------------------------------------------------

void PolylineEditing::MouseDown(DPolyline& line, DShape& shape, int button, int shift, int x, int y)
{
    line.setState(kStatePressed, true);
    const bool doubleClick = (shift & kShiftDoubleClick) != 0;
    const WorldPoint world = editPoint(shape, x, y);
    const int n = static_cast<int>(line.keyPoints().size());
    // The shared hit index may be stale, so it counts only together with the hover state and
    // within range.
    const bool onVertex = line.testState(kStateVertexMove) && DPolyline::HitIndex >= 0 && DPolyline::HitIndex < n;
    const bool onHandle =
        line.testState(kStateSegmentHandle) && DPolyline::HitIndex >= 0 && DPolyline::HitIndex < line.SegmentCount();
    auto handleMidpoint = [&]() {
        const DKeyPoint& a = *line.keyPoints()[static_cast<size_t>(DPolyline::HitIndex)];
        const DKeyPoint& b =
            *line.keyPoints()[static_cast<size_t>(DPolyline::HitIndex + 1 < n ? DPolyline::HitIndex + 1 : 0)];
        return segmentMidpoint(a, b);
    };
    if (shape.GetRotateMode() && button == kButtonLeft) {
        line.setState(kStateRotating, true);
        // A rotation pivots on the hovered vertex, then on the hovered handle's midpoint, else on
        // the press point.
        WorldPoint pivot = world;
        if (onVertex)
            pivot = *line.keyPoints()[static_cast<size_t>(DPolyline::HitIndex)]->position;
        else if (onHandle)
            pivot = handleMidpoint();
        line.BeginMoveAll(pivot);
        line.beginDependentDrag(shape);
        line.setState(kStateOutlineShown, false);
        return;
    }
    if (button == kButtonLeft && doubleClick && onHandle) {
        // A left double click on a handle inserts a vertex at the segment's midpoint, not at the
        // pointer.
        line.InsertPoint(shape, handleMidpoint(), DPolyline::HitIndex);
        line.setState(kStateSegmentHandle, false);
        shape.host().setCursor(CursorShape::Move);
        return;
    }
    if (button == kButtonRight && doubleClick && onVertex) {
        DKeyPoint& keyPoint = *line.keyPoints()[static_cast<size_t>(DPolyline::HitIndex)];
        // A right double click on an attached vertex detaches it rather than deleting it.
        // Selection is dropped and restored around the detaching, which changes the line's
        // selection marks. A free vertex is deleted only when the line allows it and keeps enough
        // points.
        if (keyPoint.connected != nullptr) {
            const bool selected = line.testState(kStateSelected);
            if (selected)
                line.SetSelected(shape, false);
            DEntity::DisconnectKeyPoint(*keyPoint.connected, keyPoint);
            if (selected)
                line.SetSelected(shape, true);
        } else if (line.CanEditPoints() && line.HasEnoughPoints()) {
            line.DeletePoint(shape, DPolyline::HitIndex);
        }
        return;
    }
    if (button == kButtonLeft && onHandle) {
        line.BeginInsertPoint(world);
        line.beginDependentDrag(shape);
        line.setState(kStateOutlineShown, false);
        return;
    }
    if (button == kButtonLeft && onVertex) {
        // An attached vertex of an editable line starts no drag but keeps Pressed. A line that
        // cannot edit points drops Pressed.
        if (line.CanEditPoints() && IsKeyPointFree(*line.keyPoints()[static_cast<size_t>(DPolyline::HitIndex)])) {
            line.BeginMovePoint();
            line.beginDependentDrag(shape);
        } else if (!line.CanEditPoints()) {
            line.setState(kStatePressed, false);
        }
        return;
    }
    if (button == kButtonLeft && line.testState(kStateFrameHandle)) {
        line.BeginMoveAll(world);
        line.beginDependentDrag(shape);
        return;
    }
    if (button == kButtonLeft && line.hitTest(shape, shape.ScreenToWorld({x, y}))) {
        line.setState(kStateMoving, true);
        line.BeginMoveAll(world);
        line.beginDependentDrag(shape);
        return;
    }
    // A right press while an outline is shown cancels the drag.
    if (button == kButtonRight && line.testState(kStateDragged) && line.testState(kStateOutlineShown)) {
        line.endDrag(shape);
        return;
    }
    line.setState(kStateOutlineShown, false);
    line.setState(kStatePressed, false);
}

// --- release and cancel ----------------------------------------------------------------------

void PolylineEditing::MouseUp(DPolyline& line, DShape& shape, int /*button*/, int shift, int x, int y)
{
    // A dependent line commits even when it is not editing itself. Without a shown drag the
    // release only resets the state.
    const bool editing = line.testState(kStateDependent) || line.IsEditing();
    if (!editing || !line.testState(kStateDragged) || !line.testState(kStateOutlineShown)) {
        line.resetEditState();
        shape.host().setCursor(CursorShape::Default);
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    line.setState(kStateDragged, false);
    line.setState(kStateOutlineShown, false);
    if (canvas) {
        const PenState pen = canvas->pen;
        // The outline is erased with the same not-XOR pen it was drawn with, and the selection
        // marks are drawn again.
        canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        drawDragOutline(line, shape, *canvas);
        canvas->pen = pen;
        if (line.testState(kStateSelected))
            line.drawSelectionMarks(shape, *canvas);
    }
    // The polyline and the entities dragged with it are one action in the history; the dragged
    // entities record their moves first.
    THistoryList* history = shape.host().history();
    std::optional<HistoryGroup> group;
    // Only a top-level line opens the group; a dependent line records into its owner's group.
    if (history && !line.testState(kStateDependent))
        group.emplace(*history);
    const PointArray before = line.vertices();
    // The copy of the vertices is taken before the drag copies are applied, so the change test
    // compares the old vertices with the placed ones.
    line.applyDragCopies();
    for (DEntity* dependent : line.dependents())
        dependent->editMouseUp(shape, kButtonLeft, shift, x, y);
    line.StoreAndPlace(shape);
    if (history && line.vertices() != before)
        line.RecordEditMove(shape, *history, before);
    line.calcScreenBounds(shape);
    // Only a top-level line reindexes and redraws itself; dependents leave that to their owner.
    if (!line.testState(kStateDependent)) {
        line.reindex(shape);
        if (canvas) {
            line.draw(shape, *canvas);
            if (line.testState(kStateSelected))
                line.drawSelectionMarks(shape, *canvas);
        }
    }
    line.resetEditState();
    shape.host().setCursor(CursorShape::Default);
}

void PolylineEditing::RecordEditMove(DPolyline& line, THistoryList& history, const PointArray& oldVertices)
{
    RecordMove(history, line, oldVertices);
}

// A cancel: only the drag copies moved, so erasing the outline and ending the dependents' drags
// leaves the vertices and the history as they were.
void PolylineEditing::EndDrag(DPolyline& line, DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas()) {
        const PenState pen = canvas->pen;
        canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        if (line.testState(kStateOutlineShown))
            drawDragOutline(line, shape, *canvas);
        canvas->pen = pen;
    }
    for (DEntity* dependent : line.dependents())
        dependent->endDrag(shape);
    line.resetEditState();
}

} // namespace tevra::model
