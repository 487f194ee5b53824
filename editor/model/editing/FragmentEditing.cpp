// A fragment's frame released with the select tool: its own shape follows the move, turn or
// resize of the frame, and the own shape's record and the frame's move are one action.
#include "editor/model/editing/FragmentEditing.h"

#include "editor/model/fragments/Fragment.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/FragmentHistory.h"

#include <algorithm>

namespace tevra::model {

// Move and rotate are applied to the own shape before the base polyline release, and resize after
// it. The chosen edit is cleared before returning, so a RecordEditMove made after this returns
// finds Edit::None and records only the frame's move.
void FragmentEditing::MouseUp(DFragment& fragment, DShape& shape, int button, int shift, int x, int y)
{
    // Vertices 0 and 2 are the frame's opposite corners; with fewer than three vertices the old
    // corners stay as they were.
    if (fragment.vertices().size() >= 3) {
        fragment.oldFirstCorner = fragment.vertices()[0];
        fragment.oldSecondCorner = fragment.vertices()[2];
    }
    // The own shape is changed only if a real drag ran with its outline shown.
    const bool running =
        fragment.IsEditing() && fragment.testState(kStateDragged) && fragment.testState(kStateOutlineShown);
    const bool resize = running && fragment.testState(kStateFrameHandle);
    // A refused edit returns before the base release, so neither the frame nor the own shape moves
    // and no history entry is made.
    if ((resize && !DFragment::ResizeWithinLimits) || (running && fragment.CollapsesOntoDragLines())) {
        // Refused: nothing moves and nothing is recorded.
        fragment.endDrag(shape);
        fragment.setState(kStatePressed, false);
        shape.host().setCursor(CursorShape::Default);
        return;
    }
    pendingEdit_ = Edit::None;
    PixelRect redrawBefore;
    if (running) {
        editShape_ = fragment.GetShape();
        // Without an own shape pendingEdit_ stays None and only the frame is handled.
        if (!editShape_) {
            // Nothing to carry along: the frame alone moves.
        } else if (resize) {
            PointArray points;
            WorldBounds bounds;
            // If no resized frame comes back, pendingEdit_ stays None and the own shape keeps its
            // size.
            if (fragment.ResizedFrame(points, bounds)) {
                fragment.newFirstCorner = bounds.topLeft;
                fragment.newSecondCorner = bounds.bottomRight;
                scale_.resize = {fragment.oldFirstCorner,
                                 fragment.oldSecondCorner,
                                 DProportionalConstruction::ResizeDelta.x,
                                 DProportionalConstruction::ResizeDelta.y,
                                 DProportionalConstruction::ResizeHandleKind,
                                 DPolyline::FrameHandleFlags};
                scale_.resizeOffset = fragment.GetResizeOffset();
                scale_.frame = {fragment.oldFirstCorner, fragment.oldSecondCorner};
                scale_.newFirst = fragment.newFirstCorner;
                scale_.newSecond = fragment.newSecondCorner;
                // The snapshot is taken now because the scaling itself happens only after the base
                // release below.
                before_ = ShapeSnapshot::Take(*editShape_);
                // The rectangle before the change is kept so it can be joined with the one after.
                redrawBefore = fragment.RedrawRect(shape);
                pendingEdit_ = Edit::Resize;
            }
        } else if (fragment.testState(kStateMoving) && !fragment.dragCopies().empty() &&
                   !fragment.dragSources().empty()) {
            // The own shape moves exactly as the frame's first corner does.
            fragment.offsetDx =
                fragment.dragCopies().front()->position->x - fragment.dragSources().front()->position->x;
            fragment.offsetDy =
                fragment.dragCopies().front()->position->y - fragment.dragSources().front()->position->y;
            fragment.offsetNegDx = -fragment.offsetDx;
            fragment.offsetNegDy = -fragment.offsetDy;
            ShapeOffset(*editShape_, fragment.offsetDx, fragment.offsetDy);
            pendingEdit_ = Edit::Move;
        } else if (fragment.testState(kStateRotating)) {
            rotatePoint_ = fragment.dragPoint();
            rotateCentre_ = DPolyline::DragStart;
            // The snapshot is taken before the rotation so the record can restore the shape.
            before_ = ShapeSnapshot::Take(*editShape_);
            ShapeRotate(*editShape_, rotatePoint_, rotateCentre_);
            pendingEdit_ = Edit::Rotate;
        }
    }
    // The qualified call skips virtual dispatch and runs the polyline's own release.
    fragment.DPolyline::editMouseUp(shape, button, shift, x, y);
    if (pendingEdit_ == Edit::Resize) {
        ShapeScale(*editShape_, scale_);
        if (DMovingShape* own = fragment.ownShape()) {
            own->RecalcBoundsFor(shape);
            own->UpdateVisible();
        }
        const PixelRect after = fragment.RedrawRect(shape);
        // Both rectangles are invalidated as one union: a left of 100 before and 80 after gives
        // 80.
        fragment.InvalidateRect(shape, {std::min(redrawBefore.left, after.left), std::min(redrawBefore.top, after.top),
                                        std::max(redrawBefore.right, after.right),
                                        std::max(redrawBefore.bottom, after.bottom)});
    }
    pendingEdit_ = Edit::None;
    editShape_.reset();
    before_.reset();
}

// The HistoryGroup makes the own shape's record and the frame's move a single undoable action;
// with Edit::None the group holds only the move.
void FragmentEditing::RecordEditMove(DFragment& fragment, THistoryList& history, const PointArray& oldVertices)
{
    // The own shape's record first, the frame's move last: one action.
    HistoryGroup group(history);
    switch (pendingEdit_) {
    case Edit::Move:
        history.Add(std::make_unique<TShapeOffset>(editShape_, fragment.offsetDx, fragment.offsetDy));
        break;
    case Edit::Rotate:
        // The snapshot is moved into the rotate record, so before_ is empty after this.
        history.Add(std::make_unique<TShapeRotate>(editShape_, rotatePoint_, rotateCentre_, std::move(before_)));
        break;
    case Edit::Resize: {
        // The new corners are the frame's once the release applied the resize.
        ShapeScaleArgs recorded = scale_;
        if (fragment.vertices().size() >= 3) {
            recorded.newFirst = fragment.vertices()[0];
            recorded.newSecond = fragment.vertices()[2];
        }
        history.Add(std::make_unique<TShapeScale>(
            editShape_, recorded, WorldBounds{fragment.newFirstCorner, fragment.newSecondCorner}, before_));
        break;
    }
    case Edit::None:
        break;
    }
    // The frame's move is added last, after the own shape's record.
    RecordMove(history, fragment, oldVertices);
}

} // namespace tevra::model
