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
//
// A test program whose application was made here ends at once, failing, when Qt warns of an
// ambiguous shortcut: a key that two actions answer in one place, where Qt runs neither and the
// user's key is lost without a word. Every test of the windows checks so that no key of theirs
// is owned twice.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tevra::testing {

// Qt's own words for a key that matched two shortcuts in one context.
inline constexpr const char* kAmbiguousShortcutWarning = "Ambiguous shortcut overload";

inline QtMessageHandler& messageHandlerBeforeTests()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

// The message is written as ever; an ambiguous shortcut then ends the program.
inline void failOnAmbiguousShortcut(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QtMessageHandler previous = messageHandlerBeforeTests())
        previous(type, context, message);
    if (message.contains(QLatin1StringView(kAmbiguousShortcutWarning))) {
        std::fputs("a key matched two shortcuts in one place and Qt ran neither: the test program fails\n", stderr);
        std::abort();
    }
}

inline void installAmbiguousShortcutCheck()
{
    if (messageHandlerBeforeTests() == nullptr)
        messageHandlerBeforeTests() = qInstallMessageHandler(failOnAmbiguousShortcut);
}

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
    installAmbiguousShortcutCheck();
    return true;
}

} // namespace tevra::testing
