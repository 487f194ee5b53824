// The drawing tools (objects, pipes, constructions, primitives, text). A left press waits half
// the double-click time for a second press: a second press within it pops the insertion menu up
// at the point and nothing is created; otherwise the press goes on, starting the entity of the
// current tool through the creation factory (objects and texts are put into the scheme at once,
// the others finish through their own create handlers). A release that comes while the press
// waits is run once the press is done, so a press of the objects tool on an object still pops
// the pipe menu up.
#include "editor/model/editing/DrawTool.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DoubleClickTimer.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/texts/Text.h"

namespace tevra::model {

namespace {

constexpr int kObjectsTool = 1;

} // namespace

void DrawTool::popUpInsertionMenu(PixelPoint point)
{
    const PixelPoint desktop = shape_.host().mapToDesktop(point);
    DShape::PopupPoint = desktop;
    shape_.host().popUpInsertionMenu(desktop);
}

void DrawTool::MouseDown(int button, int shift, int x, int y)
{
    if (shape_.creation().entity() != nullptr) {
        shape_.creation().entity()->createMouseDown(shape_, button, shift, x, y);
        return;
    }
    if (pending_.waiting) {
        // A second press within half the double-click time: the insertion menu instead of an
        // entity for the first press.
        pending_.waiting = false;
        if (DoubleClickTimer* timer = shape_.host().doubleClickTimer())
            timer->stop();
        if (button == kButtonLeft)
            popUpInsertionMenu(pending_.point);
        return;
    }
    if (button != kButtonLeft || (shift & kShiftDoubleClick) != 0)
        return;
    shape_.ClearSelection();
    pending_ = PendingPress{};
    pending_.point = {x, y};
    DoubleClickTimer* timer = shape_.host().doubleClickTimer();
    if (timer == nullptr) {
        finishPress();
        return;
    }
    pending_.waiting = true;
    timer->start(shape_.host().doubleClickTime() / 2, [this] {
        if (!pending_.waiting)
            return;
        pending_.waiting = false;
        finishPress();
    });
}

void DrawTool::PressNow(int x, int y)
{
    if (shape_.creation().entity() != nullptr) {
        shape_.creation().entity()->createMouseDown(shape_, kButtonLeft, 0, x, y);
        return;
    }
    // A press still waiting is forgotten; its timer finds nothing to do.
    shape_.ClearSelection();
    pending_ = PendingPress{};
    pending_.point = {x, y};
    finishPress();
}

void DrawTool::finishPress()
{
    const PixelPoint point = pending_.point;
    const bool released = pending_.released;
    pending_.released = false;
    if (shape_.host().currentToolNumber() == kObjectsTool && shape_.FindObjectAt(point)) {
        DShape::ObjectToolHit = true;
    } else {
        if (shape_.creation().factory())
            shape_.creation().factory()(point.x, point.y);
        if (DEntity* entity = shape_.creation().entity()) {
            const int number = defaultLayerOfKind(entity->kind());
            if (number < 0 || !shape_.layer(number).visible()) {
                shape_.creation().Cancel();
            } else if (entity->kind() == kKindObject) {
                if (Canvas* canvas = shape_.host().paintCanvas())
                    entity->draw(shape_, *canvas);
                entity->calcScreenBounds(shape_);
                shape_.CommitCreatedEntity(true);
            } else if (entity->kind() == kKindInLineObject) {
                shape_.CommitCreatedEntity(false); // already on its pipe and in its layer
            } else if (entity->kind() == kKindText) {
                if (Canvas* canvas = shape_.host().paintCanvas()) {
                    if (auto* text = dynamic_cast<DText*>(entity))
                        text->MeasureText(shape_, *canvas);
                    entity->draw(shape_, *canvas);
                }
                shape_.CommitCreatedEntity(true);
            }
        }
    }
    if (released)
        MouseUp(pending_.releaseButton, pending_.releaseShift, pending_.releasePoint.x, pending_.releasePoint.y);
}

void DrawTool::MouseMove(int shift, int x, int y)
{
    shape_.toolPositions().currentWorld = {shape_.SnapWorldX(x), shape_.SnapWorldY(y)};
    shape_.toolPositions().lastMouse = {x, y};
    if (shape_.creation().entity() != nullptr)
        shape_.creation().entity()->createMouseMove(shape_, shift, x, y);
}

void DrawTool::MouseUp(int button, int shift, int x, int y)
{
    if (pending_.waiting) {
        pending_.released = true;
        pending_.releaseButton = button;
        pending_.releaseShift = shift;
        pending_.releasePoint = {x, y};
        return;
    }
    if (shape_.creation().entity() != nullptr) {
        shape_.creation().entity()->createMouseUp(shape_, button, shift, x, y);
        return;
    }
    if (DShape::ObjectToolHit) {
        DShape::ObjectToolHit = false;
        const PixelPoint desktop = shape_.host().mapToDesktop({x, y});
        DShape::PopupPoint = desktop;
        shape_.host().popUpPipeMenu(desktop);
    }
}

} // namespace tevra::model
