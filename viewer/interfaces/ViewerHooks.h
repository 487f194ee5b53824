// Where the graph and report windows plug into the viewer's shell. The
// object choice window and the way list window call these to open a graph
// of a way or to build a report. main() owns the one ViewerHooks object of
// the program, lets the graphs and reports modules fill it in, and hands it
// to the main window, which hands it on to every window that asks through
// it (see viewer/app/README.md). While a hook is empty, the menu items and
// buttons that need it stay disabled.
#pragma once

#include "viewer/network/Way.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace viewer {

enum class WayGraphKind { Pressure = 0, Temperature = 1, Speed = 2 };

// Who asks for a report: the way list window asks for a report of one way
// (its title names the way, its export the way's ends), the object choice
// window for one over the whole scheme.
enum class ReportScope { Way, Scheme };

struct ViewerHooks {
    // Opens the graph window of one way; `owner` is the way list window. The
    // window is shown again on later requests until it is destroyed.
    std::function<QWidget*(QWidget* owner, WayGraphKind kind, const TWay& way, TStructure& network,
                           const std::string& prefix)>
        openGraph;
    // Builds a report window: kind 0..8, or 9 and 10 for the scheme-wide
    // sections and orifices; `nodes` is the way or the list of the scheme's
    // objects of that kind. Nothing when there is nothing to show.
    std::function<QWidget*(QWidget* owner, ReportScope scope, int kind, TStructure& network, const std::string& prefix,
                           const std::vector<TNode*>& nodes)>
        buildReport;
};

} // namespace viewer
