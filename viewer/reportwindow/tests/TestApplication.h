// The one QApplication of the report window tests. It is never destroyed:
// Qt's test input devices are cleaned up at exit, after which destroying
// the application would touch them again.
#pragma once

#include <QApplication>

namespace viewer::test {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "viewer_reportwindow_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace viewer::test
