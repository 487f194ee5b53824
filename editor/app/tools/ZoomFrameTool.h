// The zoom-frame tool ("Приблизить в окне"): a left drag draws a rubber band and the release
// zooms to it as one history record.
#pragma once

#include "editor/app/tools/ToolHandlers.h"

namespace tevra::model {
class DShape;
}

namespace tevra::app {

// The document's band is reset (installing the tool starts with no band).
ToolHandlers ZoomFrameToolHandlers(model::DShape& shape);

} // namespace tevra::app
