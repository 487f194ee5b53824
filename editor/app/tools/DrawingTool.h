// The drawing tools (objects, pipes, constructions, primitives, text): the document's draw
// handlers; the factory that starts the tool's entity is stored in the document by the window.
#pragma once

#include "editor/app/tools/ToolHandlers.h"

namespace tevra::model {
class DShape;
}

namespace tevra::app {

ToolHandlers DrawingToolHandlers(model::DShape& shape);

} // namespace tevra::app
