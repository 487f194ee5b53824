// Plugs the report windows into the viewer's shell: the shell's way list
// window and object choice window ask its report hook for a report window.
#pragma once

#include "viewer/interfaces/ViewerHooks.h"

namespace viewer {

class ViewerServices;

// Sets `hooks.buildReport` (once, at start-up, on the hooks object main()
// hands to the shell; tests on their own). The report windows it makes are
// handed `services` (the settings, page set-up and print dialogs; not owned,
// it must outlive them).
void InstallReportHooks(ViewerHooks& hooks, ViewerServices& services);

} // namespace viewer
