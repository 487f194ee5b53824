// Making report windows (see ReportWindows.h).
#include "ReportWindows.h"

#include "viewer/printing/ViewerServices.h"
#include "viewer/settings/KwDefault.h"

namespace viewer {

// Without settings, the built-in layout table is indexed by ReportLayoutKind(kind).
ReportLayout LayoutForRequest(const TKwDefault* settings, int kind)
{
    if (settings != nullptr)
        return settings->Layout(kind);
    return DefaultReportLayouts()[ReportLayoutKind(kind)];
}

ReportForm* MakeReportWindow(ReportRequest request, const ReportOrigin& origin, const ReportServices& services)
{
    const TKwDefault* settings = services.viewer != nullptr ? services.viewer->Settings() : nullptr;
    request.layout = LayoutForRequest(settings, request.kind);
    const auto content = BuildReport(request);
    // Returns null when the builder produces no content.
    if (!content)
        return nullptr;
    auto* form = new ReportForm(*content, origin, services);
    // An incomplete form has already shown the error and queued its own close, so it is not
    // deleted here.
    if (!form->IsComplete())
        return nullptr; // it has said so and closes itself
    return form;
}

} // namespace viewer
