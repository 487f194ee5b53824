// The rubber band of the select and zoom tools: started by a left press, drawn and redrawn in
// not-XOR (drawing it twice erases it) as the mouse moves.
#include "editor/model/document/RubberBand.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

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
    draw();
    const WorldPoint world = shape_.ScreenToWorld({x, y});
    const WorldPoint from = start();
    shape_.view().setFrame(true, from.x, from.y, world.x, world.y);
    draw();
}

} // namespace tevra::model
