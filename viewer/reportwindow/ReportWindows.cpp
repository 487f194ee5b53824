// Opening report windows (see ReportWindows.h).
#include "ReportWindows.h"

#include "KwDefault.h"

namespace viewer {

namespace {
WindowHost& Host() {
    static WindowHost host;
    return host;
}
} // namespace

void SetReportWindowHost(WindowHost host) { Host() = std::move(host); }

void ShowInHost(QWidget* window) {
    if (Host()) {
        Host()(window);
    } else {
        window->showMaximized();
    }
}

ReportLayout LayoutForRequest(int kind) {
    if (const TKwDefault* settings = KwDefault()) return settings->Layout(kind);
    return DefaultReportLayouts()[ReportLayoutKind(kind)];
}

ReportForm* OpenReportWindow(ReportRequest request, const ReportOrigin& origin) {
    request.layout = LayoutForRequest(request.kind);
    const auto content = BuildReport(request);
    if (!content) return nullptr;
    auto* form = new ReportForm(*content, origin);
    if (!form->IsComplete()) return nullptr; // it has said so and closes itself
    ShowInHost(form);
    return form;
}

} // namespace viewer
