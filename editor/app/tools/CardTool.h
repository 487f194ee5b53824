// The card tool: a left press opens the object card of the entity under it; moves and releases
// do nothing.
#pragma once

#include "editor/app/tools/ToolHandlers.h"

namespace tevra::model {
class DShape;
}

namespace tevra::app {

ToolHandlers CardToolHandlers(model::DShape& shape);

} // namespace tevra::app
