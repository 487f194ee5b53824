// Plugs the graph windows into the viewer's shell: the way list window's
// "P", "T" and "V" open them through viewer::Hooks().openGraph.
#pragma once

namespace viewer {

// Sets Hooks().openGraph. QvPv does this before main through the object in
// GraphHooksRegistration.cpp; tests call it themselves.
void InstallGraphHooks();

} // namespace viewer
