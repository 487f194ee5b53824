// The zoom-frame tool's handlers.
#include "editor/app/tools/ZoomFrameTool.h"

#include "editor/model/document/Shape.h"

namespace tevra::app {

ToolHandlers ZoomFrameToolHandlers(model::DShape& shape)
{
    // The band is reset when the handlers are built, before any press, so no band left from
    // earlier use is zoomed to. Then a press begins the band, moves track it and a release zooms
    // to it.
    shape.rubberBand().reset();
    ToolHandlers handlers;
    handlers.down = [&shape](int button, int shift, int x, int y) { shape.BeginRubberBand(button, shift, x, y); };
    handlers.move = [&shape](int shift, int x, int y) { shape.TrackRubberBand(shift, x, y); };
    handlers.up = [&shape](int button, int shift, int x, int y) { shape.ZoomToRubberBand(button, shift, x, y); };
    return handlers;
}

} // namespace tevra::app
