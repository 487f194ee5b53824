// The event log (see EventLog.h).
#include "EventLog.h"

#include <QFile>

#include <cstdlib>

namespace viewer {

// Opens the file again for each event and closes it on return, so every line is on disk once the
// call ends.
void LogEvent(const QString& line)
{
    const char* path = std::getenv("QVPV_TRACE");
    // Logging stays off while the variable is unset or empty.
    if (path == nullptr || *path == '\0')
        return;
    QFile file(QString::fromLocal8Bit(path));
    // A file that cannot be opened loses the line without any error.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write((line + '\n').toUtf8());
}

} // namespace viewer
