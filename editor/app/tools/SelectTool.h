// The select tool: the document's select handlers (pick, Shift toggling, rubber band, editing of
// the selected entity); the picture is painted again after each release.
#pragma once

#include "editor/app/tools/ToolHandlers.h"

namespace tevra::model {
class DShape;
}

namespace tevra::app {

ToolHandlers SelectToolHandlers(model::DShape& shape, std::function<void()> repaint);

} // namespace tevra::app
