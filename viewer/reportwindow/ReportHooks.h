// Plugs the report windows into the viewer's shell: the shell's way list
// window and object choice window ask its report hook for a report window.
#pragma once

namespace viewer {

// Sets the shell's report hook (once, at start-up).
void InstallReportHooks();

} // namespace viewer
