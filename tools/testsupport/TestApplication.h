// The Qt application of a test program, made in one place for the tests of every layer: a test
// that needs one calls ensureApplication<Application>() itself, with no wrapper of its own.
// `Application` is QCoreApplication (event loops, sockets), QGuiApplication (fonts, painting) or
// QApplication (widgets); the caller includes its header.
//
// A program that holds the tests of many files (the joined test programs) may have one already,
// made by an earlier test. That one serves: a second would take over the first's process-wide
// state (the widgets' colour map among it), which then leaks. One of a lesser kind than asked
// for (a QCoreApplication where widgets are wanted) cannot serve, and is refused with a
// std::logic_error naming both.
//
// The application is kept to the end of the process and never destroyed: destroying it after a
// modal window has run, or after the last test (Qt's test input devices are gone by then),
// crashes in Qt's exit handlers.
#pragma once

#include <QCoreApplication>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace tevra::testing {

// True when this call made the application (named <programName>, by default the test program's
// own name), so that a caller may set up what belongs to a new one (translations, say); false
// when it was there already.
template <class Application>
bool ensureApplication(const char* programName = program_invocation_short_name)
{
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        if (qobject_cast<Application*>(existing) == nullptr)
            throw std::logic_error(std::string("the test program's application is a ") +
                                   existing->metaObject()->className() + ", not the " +
                                   Application::staticMetaObject.className() + " " + programName + " needs");
        return false;
    }
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    // Held by a static, so that the leak checker finds it reachable at exit.
    [[maybe_unused]] static Application* application = nullptr;
    application = new Application(argc, argv);
    return true;
}

} // namespace tevra::testing
