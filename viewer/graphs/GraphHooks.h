// Plugs the graph windows into the viewer's shell: the way list window's
// "P", "T" and "V" open them through the hooks' openGraph.
#pragma once

#include "viewer/interfaces/ViewerHooks.h"

namespace viewer {

class ViewerServices;

// Sets `hooks.openGraph`: the graph windows it opens are handed `services`
// (the settings, page set-up and print dialogs; not owned, it must outlive
// them). QvPv's main() does this on the hooks object it hands to the shell;
// tests and tools do it on their own.
void InstallGraphHooks(ViewerHooks& hooks, ViewerServices& services);

} // namespace viewer
