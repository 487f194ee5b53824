// The process-wide hooks (see ViewerHooks.h).
#include "ViewerHooks.h"

namespace viewer {

ViewerHooks& Hooks() {
    static ViewerHooks hooks;
    return hooks;
}

} // namespace viewer
