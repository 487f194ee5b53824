// Linked into QvPv as an object of its own, so that the graph hook is set
// before main runs (the shell reads the hooks when its windows open).
#include "GraphHooks.h"

namespace {

const bool kGraphHooksInstalled = [] {
    viewer::InstallGraphHooks();
    return true;
}();

} // namespace
