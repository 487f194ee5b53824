// A fragment's frame released with the select tool: its own shape follows the move, turn or
// resize of the frame, and the own shape's record and the frame's move are one action.
#include "editor/model/fragments/Fragment.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/FragmentHistory.h"

#include <algorithm>

namespace tevra::model {

void DFragment::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    if (vertices().size() >= 3) {
        oldFirstCorner = vertices()[0];
        oldSecondCorner = vertices()[2];
    }
    const bool running = IsEditing() && testState(kStateDragged) && testState(kStateOutlineShown);
    const bool resize = running && testState(kStateFrameHandle);
    if ((resize && !ResizeWithinLimits) || (running && CollapsesOntoDragLines())) {
        // Refused: nothing moves and nothing is recorded.
        endDrag(shape);
        setState(kStatePressed, false);
        shape.host().setCursor(CursorShape::Default);
        return;
    }
    pendingEdit_ = Edit::None;
    PixelRect redrawBefore;
    if (running) {
        editShape_ = GetShape();
        if (!editShape_) {
            // Nothing to carry along: the frame alone moves.
        } else if (resize) {
            PointArray points;
            WorldBounds bounds;
            if (ResizedFrame(points, bounds)) {
                newFirstCorner = bounds.topLeft;
                newSecondCorner = bounds.bottomRight;
                scale_.resize = {oldFirstCorner, oldSecondCorner,  ResizeDelta.x,
                                 ResizeDelta.y,  ResizeHandleKind, FrameHandleFlags};
                scale_.resizeOffset = GetResizeOffset();
                scale_.frame = {oldFirstCorner, oldSecondCorner};
                scale_.newFirst = newFirstCorner;
                scale_.newSecond = newSecondCorner;
                before_ = ShapeSnapshot::Take(*editShape_);
                redrawBefore = RedrawRect(shape);
                pendingEdit_ = Edit::Resize;
            }
        } else if (testState(kStateMoving) && !dragCopies().empty() && !dragSources().empty()) {
            // The own shape moves exactly as the frame's first corner does.
            offsetDx = dragCopies().front()->position->x - dragSources().front()->position->x;
            offsetDy = dragCopies().front()->position->y - dragSources().front()->position->y;
            offsetNegDx = -offsetDx;
            offsetNegDy = -offsetDy;
            ShapeOffset(*editShape_, offsetDx, offsetDy);
            pendingEdit_ = Edit::Move;
        } else if (testState(kStateRotating)) {
            rotatePoint_ = dragPoint();
            rotateCentre_ = DragStart;
            before_ = ShapeSnapshot::Take(*editShape_);
            ShapeRotate(*editShape_, rotatePoint_, rotateCentre_);
            pendingEdit_ = Edit::Rotate;
        }
    }
    DPolyline::editMouseUp(shape, button, shift, x, y);
    if (pendingEdit_ == Edit::Resize) {
        ShapeScale(*editShape_, scale_);
        if (DMovingShape* own = ownShape()) {
            own->RecalcBoundsFor(shape);
            own->UpdateVisible();
        }
        const PixelRect after = RedrawRect(shape);
        InvalidateRect(shape, {std::min(redrawBefore.left, after.left), std::min(redrawBefore.top, after.top),
                               std::max(redrawBefore.right, after.right), std::max(redrawBefore.bottom, after.bottom)});
    }
    pendingEdit_ = Edit::None;
    editShape_.reset();
    before_.reset();
}

void DFragment::RecordEditMove(THistoryList& history, const PointArray& oldVertices)
{
    // The own shape's record first, the frame's move last: one action.
    HistoryGroup group(history);
    switch (pendingEdit_) {
    case Edit::Move:
        history.Add(std::make_unique<TShapeOffset>(editShape_, offsetDx, offsetDy));
        break;
    case Edit::Rotate:
        history.Add(std::make_unique<TShapeRotate>(editShape_, rotatePoint_, rotateCentre_, std::move(before_)));
        break;
    case Edit::Resize: {
        // The new corners are the frame's once the release applied the resize.
        ShapeScaleArgs recorded = scale_;
        if (vertices().size() >= 3) {
            recorded.newFirst = vertices()[0];
            recorded.newSecond = vertices()[2];
        }
        history.Add(
            std::make_unique<TShapeScale>(editShape_, recorded, WorldBounds{newFirstCorner, newSecondCorner}, before_));
        break;
    }
    case Edit::None:
        break;
    }
    RecordMove(history, *this, oldVertices);
}

} // namespace tevra::model
