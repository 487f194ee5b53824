// The select tool: a press goes first to the entity the selection edits (the only selected
// entity, or the frame round several), then picks the first entity hit in pick order (Shift
// toggles it) or starts a rubber band; moves and the release go to that entity or the band.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/SelectedShape.h"

#include <algorithm>

namespace tevra::model {

namespace {

// This is true only when the left button is held and the right one is not.
bool onlyLeftButton(int shift)
{
    return (shift & kShiftLeftButton) != 0 && (shift & kShiftRightButton) == 0;
}

// Returns the first visible, not-removed entity whose hit test passes, scanning the layers in
// LayerPickOrder and each layer's visible list in order. Returns null when no entity is hit.
DEntity* pick(const DShape& shape, WorldPoint world)
{
    for (int number : LayerPickOrder) { // objects first, the base map last
        const DLayer& layer = shape.layer(number);
        if (!layer.visible())
            continue;
        for (DEntity* entity : layer.visibleList())
            if (entity != nullptr && !entity->testState(kStateRemoved) && entity->hitTest(shape, world))
                return entity;
    }
    return nullptr;
}

} // namespace

void DShape::SelectToolMouseDown(int button, int shift, int x, int y)
{
    toolPositions_.lastMouse = {x, y};
    const WorldPoint world{ScreenToWorldX(x), ScreenToWorldY(y)};
    const bool shiftHeld = (shift & kShiftShift) != 0;
    // Without Shift, the entity being edited gets the press first. It has taken the press if the
    // selection is gone afterwards or the entity is marked pressed.
    if (DEntity* edited = selection_->GetSelectionEntity(); edited != nullptr && !shiftHeld) {
        edited->editMouseDown(*this, button, shift, x, y);
        DEntity* after = selection_->GetSelectionEntity();
        if (after == nullptr || after->testState(kStatePressed))
            return; // the entity took the press
    }
    // Picking and the rubber band answer only a press with the left button alone.
    if (!onlyLeftButton(shift))
        return;
    if (DEntity* hit = pick(*this, world)) {
        if (shiftHeld) {
            // With Shift held, the hit entity's selection is toggled, and a deselected entity's
            // edit state is reset first. A newly selected entity gets the press only if it is the
            // sole selection and has no drag copies.
            const bool wasSelected = hit->testState(kStateSelected);
            if (wasSelected)
                hit->resetEditState();
            hit->SetSelected(*this, !wasSelected);
            if (!wasSelected && SelectedCount() == 1 && hit->dragCopies().empty())
                hit->editMouseDown(*this, button, shift, x, y);
        } else {
            ClearSelection();
            hit->SetSelected(*this, true);
            // mouseDown is set only here, and the move and release handlers compare against it, so
            // a release exactly at the press point reaches no editMouseUp.
            toolPositions_.mouseDown = {x, y};
            hit->editMouseDown(*this, button, shift, x, y);
        }
        foundObject_ = hit;
        return;
    }
    // On an empty spot, the selection is kept only with Shift held.
    if (!shiftHeld)
        ClearSelection();
    BeginRubberBand(button, shift, x, y);
}

void DShape::MovePointerTo(PixelPoint point)
{
    // The host is asked to move the cursor only when the point changes, and lastMouse is kept in
    // step with it.
    if (point == toolPositions_.lastMouse)
        return;
    toolPositions_.lastMouse = point;
    host_->moveMouseCursor(point);
}

void DShape::SelectToolMouseMove(int shift, int x, int y)
{
    // In rotate mode the world point is not snapped.
    toolPositions_.currentWorld = GetRotateMode() ? ScreenToWorld({x, y}) : WorldPoint{SnapWorldX(x), SnapWorldY(y)};
    toolPositions_.lastMouse = {x, y};
    const PixelPoint down = toolPositions_.mouseDown;
    DEntity* edited = selection_->GetSelectionEntity();
    // Moves go to the edited entity only when no band is active, Shift is up and the pointer has
    // left the press point.
    if (!rubberBandActive() && edited != nullptr && (shift & kShiftShift) == 0 && (x != down.x || y != down.y))
        edited->editMouseMove(*this, shift, x, y);
    TrackRubberBand(shift, x, y);
}

void DShape::SelectToolMouseUp(int button, int shift, int x, int y)
{
    const PixelPoint down = toolPositions_.mouseDown;
    DEntity* edited = selection_->GetSelectionEntity();
    if (!rubberBandActive() && edited != nullptr && (shift & kShiftShift) == 0 && (x != down.x || y != down.y))
        edited->editMouseUp(*this, button, shift, x, y);
    // A band whose start equals its end, as after a plain click, selects nothing.
    if (rubberBandActive() && rubberBandStart() != rubberBandEnd()) {
        drawRubberBand(); // erased
        frameShown_ = false;
        if (button == kButtonLeft && (shift & kShiftRightButton) == 0) {
            const WorldPoint start = rubberBandStart();
            const WorldPoint end = rubberBandEnd();
            // The top corner takes the larger world y. A start of (10,50) and an end of (30,20)
            // give a top-left of (10,50) and a bottom-right of (30,20).
            const WorldPoint topLeft{std::min(start.x, end.x), std::max(start.y, end.y)};
            const WorldPoint bottomRight{std::max(start.x, end.x), std::min(start.y, end.y)};
            SelectInFrame(WorldToScreen(topLeft), WorldToScreen(bottomRight));
        }
    }
    frameShown_ = false;
}

} // namespace tevra::model
