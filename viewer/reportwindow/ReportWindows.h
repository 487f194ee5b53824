// How the viewer's windows get a report window: MakeReportWindow builds the
// report and makes its window, handed the services it is to use.
#pragma once

#include "ReportForm.h"
#include "viewer/reportdata/ReportBuilder.h"

namespace viewer {

class TKwDefault;

// The layout of a report request from the settings, or the built-in one
// without settings.
ReportLayout LayoutForRequest(const TKwDefault* settings, int kind);

// Builds the report and makes its window, not yet shown; nullptr when there
// is nothing to show or a table could not be read (the user has been told).
// The caller keeps the pointer to show the same window again; the window
// deletes itself when closed, so keep it in a QPointer.
ReportForm* MakeReportWindow(ReportRequest request, const ReportOrigin& origin, const ReportServices& services);

} // namespace viewer
