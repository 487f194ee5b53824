// The drawing tools (objects, pipes, constructions, primitives, text). A left press waits half
// the double-click time for a second press: a second press within it pops the insertion menu up
// at the point and nothing is created; otherwise the press goes on, starting the entity of the
// current tool through the creation factory (objects and texts are put into the scheme at once,
// the others finish through their own create handlers). A release that comes while the press
// waits is run once the press is done, so a press of the objects tool on an object still pops
// the pipe menu up.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DoubleClickTimer.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/texts/Text.h"

namespace tevra::model {

namespace {

constexpr int kObjectsTool = 1;

} // namespace

bool DShape::ObjectToolHit = false;

void DShape::popUpInsertionMenu(PixelPoint point)
{
    const PixelPoint desktop = host_->mapToDesktop(point);
    PopupPoint = desktop;
    host_->popUpInsertionMenu(desktop);
}

void DShape::DrawToolMouseDown(int button, int shift, int x, int y)
{
    if (creationEntity_ != nullptr) {
        creationEntity_->createMouseDown(*this, button, shift, x, y);
        return;
    }
    if (pendingPress_.waiting) {
        // A second press within half the double-click time: the insertion menu instead of an
        // entity for the first press.
        pendingPress_.waiting = false;
        if (DoubleClickTimer* timer = host_->doubleClickTimer())
            timer->stop();
        if (button == kButtonLeft)
            popUpInsertionMenu(pendingPress_.point);
        return;
    }
    if (button != kButtonLeft || (shift & kShiftDoubleClick) != 0)
        return;
    ClearSelection();
    pendingPress_ = PendingPress{};
    pendingPress_.point = {x, y};
    DoubleClickTimer* timer = host_->doubleClickTimer();
    if (timer == nullptr) {
        finishDrawToolPress();
        return;
    }
    pendingPress_.waiting = true;
    timer->start(host_->doubleClickTime() / 2, [this] {
        if (!pendingPress_.waiting)
            return;
        pendingPress_.waiting = false;
        finishDrawToolPress();
    });
}

void DShape::DrawToolPressNow(int x, int y)
{
    if (creationEntity_ != nullptr) {
        creationEntity_->createMouseDown(*this, kButtonLeft, 0, x, y);
        return;
    }
    // A press still waiting is forgotten; its timer finds nothing to do.
    ClearSelection();
    pendingPress_ = PendingPress{};
    pendingPress_.point = {x, y};
    finishDrawToolPress();
}

void DShape::finishDrawToolPress()
{
    const PixelPoint point = pendingPress_.point;
    const bool released = pendingPress_.released;
    pendingPress_.released = false;
    if (host_->currentToolNumber() == kObjectsTool && FindObjectAt(point)) {
        ObjectToolHit = true;
    } else {
        if (creationFactory_)
            creationFactory_(point.x, point.y);
        if (DEntity* entity = creationEntity_) {
            const int number = defaultLayerOfKind(entity->kind());
            if (number < 0 || !layer(number).visible()) {
                CancelCreation();
            } else if (entity->kind() == kKindObject) {
                if (Canvas* canvas = host_->paintCanvas())
                    entity->draw(*this, *canvas);
                entity->calcScreenBounds(*this);
                CommitCreatedEntity(true);
            } else if (entity->kind() == kKindInLineObject) {
                CommitCreatedEntity(false); // already on its pipe and in its layer
            } else if (entity->kind() == kKindText) {
                if (Canvas* canvas = host_->paintCanvas()) {
                    if (auto* text = dynamic_cast<DText*>(entity))
                        text->MeasureText(*this, *canvas);
                    entity->draw(*this, *canvas);
                }
                CommitCreatedEntity(true);
            }
        }
    }
    if (released)
        DrawToolMouseUp(pendingPress_.releaseButton, pendingPress_.releaseShift, pendingPress_.releasePoint.x,
                        pendingPress_.releasePoint.y);
}

void DShape::DrawToolMouseMove(int shift, int x, int y)
{
    toolPositions_.currentWorld = {SnapWorldX(x), SnapWorldY(y)};
    toolPositions_.lastMouse = {x, y};
    if (creationEntity_ != nullptr)
        creationEntity_->createMouseMove(*this, shift, x, y);
}

void DShape::DrawToolMouseUp(int button, int shift, int x, int y)
{
    if (pendingPress_.waiting) {
        pendingPress_.released = true;
        pendingPress_.releaseButton = button;
        pendingPress_.releaseShift = shift;
        pendingPress_.releasePoint = {x, y};
        return;
    }
    if (creationEntity_ != nullptr) {
        creationEntity_->createMouseUp(*this, button, shift, x, y);
        return;
    }
    if (ObjectToolHit) {
        ObjectToolHit = false;
        const PixelPoint desktop = host_->mapToDesktop({x, y});
        PopupPoint = desktop;
        host_->popUpPipeMenu(desktop);
    }
}

} // namespace tevra::model
