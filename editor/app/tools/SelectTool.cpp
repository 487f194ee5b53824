// The select tool's handlers.
#include "editor/app/tools/SelectTool.h"

#include "editor/model/document/Shape.h"

namespace tevra::app {

// Only the release repaints. The repaint runs after SelectToolMouseUp, so it shows the state the
// release left, and an empty repaint callback is skipped.
ToolHandlers SelectToolHandlers(model::DShape& shape, std::function<void()> repaint)
{
    ToolHandlers handlers;
    handlers.down = [&shape](int button, int shift, int x, int y) { shape.SelectToolMouseDown(button, shift, x, y); };
    handlers.move = [&shape](int shift, int x, int y) { shape.SelectToolMouseMove(shift, x, y); };
    handlers.up = [&shape, repaint = std::move(repaint)](int button, int shift, int x, int y) {
        shape.SelectToolMouseUp(button, shift, x, y);
        if (repaint)
            repaint();
    };
    return handlers;
}

} // namespace tevra::app
