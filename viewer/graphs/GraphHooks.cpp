// The graph hook of the viewer's shell (see GraphHooks.h).
#include "GraphHooks.h"

#include "GraphForm.h"

namespace viewer {

void InstallGraphHooks(ViewerHooks& hooks, ViewerServices& services)
{
    hooks.openGraph = [&services](QWidget* owner, WayGraphKind kind, const TWay& way, TStructure& network,
                                  const std::string&) -> QWidget* {
        // The way list owns the window (a top-level window of its own).
        return OpenGraphWindow(static_cast<GraphKind>(kind), network, way, GraphServices{.viewer = &services}, owner);
    };
}

} // namespace viewer
