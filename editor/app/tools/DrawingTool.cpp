// The drawing tools' handlers.
#include "editor/app/tools/DrawingTool.h"

#include "editor/model/document/Shape.h"

namespace tevra::app {

// Each handler forwards to the document's draw-tool handlers and holds no state of its own. They
// capture the document by reference, so they must not outlive `shape`.
ToolHandlers DrawingToolHandlers(model::DShape& shape)
{
    ToolHandlers handlers;
    handlers.down = [&shape](int button, int shift, int x, int y) { shape.DrawToolMouseDown(button, shift, x, y); };
    handlers.move = [&shape](int shift, int x, int y) { shape.DrawToolMouseMove(shift, x, y); };
    handlers.up = [&shape](int button, int shift, int x, int y) { shape.DrawToolMouseUp(button, shift, x, y); };
    return handlers;
}

} // namespace tevra::app
