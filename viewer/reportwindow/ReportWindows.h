// How the viewer's windows open a report: OpenReportWindow builds the
// report and shows its window through the report window host, which the
// main window sets to place windows in its work area. Without a host a
// report window opens maximised as a window of its own.
#pragma once

#include "ReportBuilder.h"
#include "ReportForm.h"

#include <functional>

namespace viewer {

// Shows a new report (or graph) window; the main window adds it to its
// multiple-document area.
using WindowHost = std::function<void(QWidget* window)>;
void SetReportWindowHost(WindowHost host);
void ShowInHost(QWidget* window);

// The layout of a report request from the settings (or the built-in one).
ReportLayout LayoutForRequest(int kind);

// Builds the report and opens its window; nullptr when there is nothing to
// show or a table could not be read (the user has been told). The caller
// keeps the pointer to show the same window again; it becomes dangling
// when the window closes, so keep it in a QPointer.
ReportForm* OpenReportWindow(ReportRequest request, const ReportOrigin& origin);

} // namespace viewer
