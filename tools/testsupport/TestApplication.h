// The Qt application of a widget test program. A program that holds the tests of many files
// (the joined test programs) may have one already, made by an earlier test: a second would take
// over the first's process-wide state (the widgets' colour map among it), which then leaks. The
// header needs Qt Widgets, which only a test of widgets links.
#pragma once

#include <QApplication>

namespace tevra::testing {

// The application that is there, or a new one named <programName>, kept to the end of the
// process (destroying it after a modal window has run crashes in Qt's exit handlers).
inline void ensureApplication(const char* programName)
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

} // namespace tevra::testing
