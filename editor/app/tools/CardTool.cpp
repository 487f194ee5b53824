// The card tool's handlers.
#include "editor/app/tools/CardTool.h"

#include "editor/model/document/Shape.h"

namespace tevra::app {

// Each handler captures the document by reference, so the returned handlers must not outlive
// `shape`. A press goes to the document's card opening, and moves and releases go to its card-tool
// handlers.
ToolHandlers CardToolHandlers(model::DShape& shape)
{
    ToolHandlers handlers;
    handlers.down = [&shape](int button, int shift, int x, int y) { shape.OpenCardAt(button, shift, x, y); };
    handlers.move = [&shape](int shift, int x, int y) { shape.CardToolMouseMove(shift, x, y); };
    handlers.up = [&shape](int button, int shift, int x, int y) { shape.CardToolMouseUp(button, shift, x, y); };
    return handlers;
}

} // namespace tevra::app
