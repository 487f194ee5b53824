// How the viewer's windows open a report: OpenReportWindow builds the
// report and shows its window through the report window host, which the
// main window sets to place windows in its work area. Without a host a
// report window opens maximised as a window of its own.
#pragma once

#include "ReportForm.h"
#include "viewer/reportdata/ReportBuilder.h"

#include <functional>

namespace viewer {

// Shows a new report (or graph) window; the main window adds it to its
// multiple-document area.
using WindowHost = std::function<void(QWidget* window)>;
void SetReportWindowHost(WindowHost host);
void ShowInHost(QWidget* window);

// The layout of a report request from the settings (or the built-in one).
ReportLayout LayoutForRequest(int kind);

// Builds the report and makes its window, not yet shown; nullptr when there
// is nothing to show or a table could not be read (the user has been told).
// The caller keeps the pointer to show the same window again; the window
// deletes itself when closed, so keep it in a QPointer.
ReportForm* MakeReportWindow(ReportRequest request, const ReportOrigin& origin);
// The same, shown through the window host.
ReportForm* OpenReportWindow(ReportRequest request, const ReportOrigin& origin);

} // namespace viewer
