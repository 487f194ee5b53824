// The rubber band of the select and zoom tools: started by a left press, drawn and redrawn in
// not-XOR (drawing it twice erases it) as the mouse moves.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"

namespace tevra::model {

void DShape::drawRubberBand()
{
    if (Canvas* canvas = host_->paintCanvas())
        DrawSelectionFrame(*canvas);
}

void DShape::BeginRubberBand(int button, int /*shift*/, int x, int y)
{
    if (button == kButtonLeft) {
        const WorldPoint world = ScreenToWorld({x, y});
        setFrame(true, world.x, world.y, world.x, world.y);
        toolPositions_.rubberBandStart = {x, y};
        drawRubberBand();
    } else if (rubberBandActive()) {
        drawRubberBand();
        frameShown_ = false;
    }
}

void DShape::TrackRubberBand(int /*shift*/, int x, int y)
{
    if (!rubberBandActive())
        return;
    drawRubberBand();
    const WorldPoint world = ScreenToWorld({x, y});
    frameX2_ = world.x;
    frameY2_ = world.y;
    drawRubberBand();
}

} // namespace tevra::model
