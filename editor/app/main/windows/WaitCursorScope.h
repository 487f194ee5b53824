// The application-wide hourglass while a file operation of the editor runs; the previous cursor
// comes back when the scope ends, also when the operation fails.
#pragma once

#include <QGuiApplication>

namespace tevra::app {

class WaitCursorScope {
public:
    WaitCursorScope() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;
};

} // namespace tevra::app
