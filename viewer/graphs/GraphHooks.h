// Plugs the graph windows into the viewer's shell: the way list window's
// "P", "T" and "V" open them through the hooks' openGraph.
#pragma once

#include "viewer/interfaces/ViewerHooks.h"

namespace viewer {

// Sets `hooks.openGraph`. QvPv's main() does this on the hooks object it
// hands to the shell; tests and tools do it on their own.
void InstallGraphHooks(ViewerHooks& hooks);

} // namespace viewer
