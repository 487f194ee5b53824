// The select tool: a press goes first to the entity the selection edits (the only selected
// entity, or the frame round several), then picks the first entity hit in pick order (Shift
// toggles it) or starts a rubber band; moves and the release go to that entity or the band.
// The rubber band of the select and zoom tools, drawn in not-XOR as the mouse moves.
#include "editor/model/document/SelectTool.h"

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

// The middle-button bit is not checked: a shift of 8|1 passes, while 8|16 does not.
bool onlyLeftButton(int shift)
{
    return (shift & kShiftLeftButton) != 0 && (shift & kShiftRightButton) == 0;
}

// Hidden layers are skipped, and within a layer the first hit in visible-list order wins, so a
// higher layer in pick order shadows lower ones; the result is null when nothing is hit.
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

void SelectTool::MouseDown(int button, int shift, int x, int y)
{
    DShape::ToolPositions& positions = shape_.toolPositions();
    positions.lastMouse = {x, y};
    const WorldPoint world{shape_.ScreenToWorldX(x), shape_.ScreenToWorldY(y)};
    const bool shiftHeld = (shift & kShiftShift) != 0;
    // With Shift held the edited entity is passed over, so Shift always goes on to toggling or the
    // band.
    if (DEntity* edited = shape_.selection()->GetSelectionEntity(); edited != nullptr && !shiftHeld) {
        edited->editMouseDown(shape_, button, shift, x, y);
        DEntity* after = shape_.selection()->GetSelectionEntity();
        // The press counts as taken when the selection is gone or the entity is pressed; otherwise
        // picking goes on.
        if (after == nullptr || after->testState(kStatePressed))
            return; // the entity took the press
    }
    // Only a press with the left button and without the right one goes on to picking or the band.
    if (!onlyLeftButton(shift))
        return;
    if (DEntity* hit = pick(shape_, world)) {
        if (shiftHeld) {
            const bool wasSelected = hit->testState(kStateSelected);
            // A deselected entity has its edit state reset first; a newly selected one gets the
            // press only when it is the sole selection and has no drag copies.
            if (wasSelected)
                hit->resetEditState();
            hit->SetSelected(shape_, !wasSelected);
            if (!wasSelected && shape_.SelectedCount() == 1 && hit->dragCopies().empty())
                hit->editMouseDown(shape_, button, shift, x, y);
        } else {
            shape_.ClearSelection();
            hit->SetSelected(shape_, true);
            // mouseDown is recorded only on a plain pick; moves and the release compare against it
            // to skip forwarding when the pointer has not moved.
            positions.mouseDown = {x, y};
            hit->editMouseDown(shape_, button, shift, x, y);
        }
        shape_.setFoundObject(hit);
        return;
    }
    // Clicking empty space without Shift drops the selection before the band starts.
    if (!shiftHeld)
        shape_.ClearSelection();
    shape_.BeginRubberBand(button, shift, x, y);
}

void SelectTool::MouseMove(int shift, int x, int y)
{
    DShape::ToolPositions& positions = shape_.toolPositions();
    const RubberBand& band = shape_.rubberBand();
    // In rotate mode the point is converted exactly; otherwise it is snapped.
    positions.currentWorld =
        shape_.GetRotateMode() ? shape_.ScreenToWorld({x, y}) : WorldPoint{shape_.SnapWorldX(x), shape_.SnapWorldY(y)};
    positions.lastMouse = {x, y};
    const PixelPoint down = positions.mouseDown;
    DEntity* edited = shape_.selection()->GetSelectionEntity();
    // Forwarded only without a band, without Shift and after moving off the press point: a press
    // at (10,20) and a move to (10,20) is not forwarded.
    if (!band.active() && edited != nullptr && (shift & kShiftShift) == 0 && (x != down.x || y != down.y))
        edited->editMouseMove(shape_, shift, x, y);
    shape_.TrackRubberBand(shift, x, y);
}

void SelectTool::MouseUp(int button, int shift, int x, int y)
{
    const DShape::ToolPositions& positions = shape_.toolPositions();
    RubberBand& band = shape_.rubberBand();
    const PixelPoint down = positions.mouseDown;
    DEntity* edited = shape_.selection()->GetSelectionEntity();
    if (!band.active() && edited != nullptr && (shift & kShiftShift) == 0 && (x != down.x || y != down.y))
        edited->editMouseUp(shape_, button, shift, x, y);
    // A band of zero extent, such as a click without a drag, selects nothing.
    if (band.active() && band.start() != band.end()) {
        band.draw(); // erased
        band.reset();
        if (button == kButtonLeft && (shift & kShiftRightButton) == 0) {
            const WorldPoint start = band.start();
            const WorldPoint end = band.end();
            // Corners are normalised with the larger y on top: start (5,2) and end (1,7) give
            // top-left (1,7) and bottom-right (5,2).
            const WorldPoint topLeft{std::min(start.x, end.x), std::max(start.y, end.y)};
            const WorldPoint bottomRight{std::max(start.x, end.x), std::min(start.y, end.y)};
            shape_.SelectInFrame(shape_.WorldToScreen(topLeft), shape_.WorldToScreen(bottomRight));
        }
    }
    // The band is reset in every case, also when none was active.
    band.reset();
}

// --- the rubber band ---------------------------------------------------------------------

bool RubberBand::active() const
{
    return shape_.view().frameShown();
}

WorldPoint RubberBand::start() const
{
    return shape_.view().frameStart();
}

WorldPoint RubberBand::end() const
{
    return shape_.view().frameEnd();
}

void RubberBand::reset()
{
    shape_.view().hideFrame();
}

void RubberBand::draw()
{
    if (Canvas* canvas = shape_.host().paintCanvas())
        shape_.DrawSelectionFrame(*canvas);
}

// A left press starts a zero-size band at the press point in world units and keeps the screen
// point in rubberBandStart.
void RubberBand::Begin(int button, int x, int y)
{
    if (button == kButtonLeft) {
        const WorldPoint world = shape_.ScreenToWorld({x, y});
        shape_.view().setFrame(true, world.x, world.y, world.x, world.y);
        shape_.toolPositions().rubberBandStart = {x, y};
        draw();
    } else if (active()) {
        draw();
        reset();
    }
}

void RubberBand::Track(int x, int y)
{
    if (!active())
        return;
    // The old band is erased before the frame moves; the second draw shows the new one.
    draw();
    const WorldPoint world = shape_.ScreenToWorld({x, y});
    const WorldPoint from = start();
    shape_.view().setFrame(true, from.x, from.y, world.x, world.y);
    draw();
}

} // namespace tevra::model
