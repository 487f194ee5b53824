// Opening report windows (see ReportWindows.h).
#include "ReportWindows.h"

#include "gui/qtsupport/MaximisedWindow.h"
#include "viewer/settings/KwDefault.h"

namespace viewer {

namespace {
WindowHost& Host()
{
    static WindowHost host;
    return host;
}
} // namespace

void SetReportWindowHost(WindowHost host)
{
    Host() = std::move(host);
}

void ShowInHost(QWidget* window)
{
    if (Host()) {
        Host()(window);
    } else {
        tevra::gui::ShowMaximised(*window);
    }
}

ReportLayout LayoutForRequest(int kind)
{
    if (const TKwDefault* settings = KwDefault())
        return settings->Layout(kind);
    return DefaultReportLayouts()[ReportLayoutKind(kind)];
}

ReportForm* MakeReportWindow(ReportRequest request, const ReportOrigin& origin)
{
    request.layout = LayoutForRequest(request.kind);
    const auto content = BuildReport(request);
    if (!content)
        return nullptr;
    auto* form = new ReportForm(*content, origin);
    if (!form->IsComplete())
        return nullptr; // it has said so and closes itself
    return form;
}

ReportForm* OpenReportWindow(ReportRequest request, const ReportOrigin& origin)
{
    ReportForm* form = MakeReportWindow(std::move(request), origin);
    if (form != nullptr)
        ShowInHost(form);
    return form;
}

} // namespace viewer
