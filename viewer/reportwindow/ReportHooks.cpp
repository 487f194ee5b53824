// The shell's report hook (see ReportHooks.h). A request of the way list
// window is a way report (its title names the way, its export the way's
// ends); any other is scheme-wide. The window opens maximised; the shell
// shows it and keeps it per way and kind.
#include "ReportHooks.h"

#include "ReportWindows.h"
#include "gui/qtsupport/MaximisedWindow.h"

namespace viewer {

void InstallReportHooks(ViewerHooks& hooks, ViewerServices& services)
{
    hooks.buildReport = [&services](QWidget*, ReportScope scope, int kind, TStructure& network,
                                    const std::string& prefix, const std::vector<TNode*>& nodes) -> QWidget* {
        const bool wayReport = scope == ReportScope::Way;
        ReportRequest request;
        request.owner = wayReport ? ReportOwner::WayList : ReportOwner::SchemeWide;
        request.kind = kind;
        request.scheme = &network;
        request.prefix = prefix;
        request.nodes = nodes;
        ReportOrigin origin;
        origin.owner = request.owner;
        origin.schemePrefix = prefix;
        if (wayReport && !nodes.empty()) {
            origin.wayFirstName = nodes.front()->Name();
            origin.wayLastName = nodes.back()->Name();
        }
        ReportForm* form = MakeReportWindow(std::move(request), origin, ReportServices{.viewer = &services});
        if (form != nullptr)
            tevra::gui::MakeMaximised(*form);
        return form;
    };
}

} // namespace viewer
