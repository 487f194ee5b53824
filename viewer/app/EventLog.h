// An optional log of what the main window did (a scheme opened, the window
// restored), one line per event, appended to the file named by the
// environment variable QVPV_TRACE. Useful when a controller or a later start
// drives a viewer nobody watches; without the variable nothing is written.
#pragma once

#include <QString>

namespace viewer {

void LogEvent(const QString& line);

} // namespace viewer
