// The editor's application object: exceptions that leave an event handler are shown in an error
// box, or dropped for the silent abort, and the loop goes on; the program's settings and table
// cache are its own while it lives; every window shows the program's emblem. The tests run their
// own application object in a child process, since a process has only one.
#include "editor/app/main/program/EditorApplication.h"

#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/common/CommonState.h"
#include "editor/common/SilentAbort.h"
#include "editor/data/tables/ProgramTableCache.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra::app {
namespace {

// An object whose event handler runs the given code (which may throw).
class Handler : public QObject {
public:
    explicit Handler(std::function<void()> code) : code_(std::move(code)) {}
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            code_();
            return true;
        }
        return QObject::event(event);
    }

private:
    std::function<void()> code_;
};

void deliver(QObject& receiver)
{
    QEvent event(QEvent::User);
    QApplication::sendEvent(&receiver, &event);
}

void runHandlers()
{
    int argc = 1;
    char name[] = "editor_application_test";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EditorApplication application(argc, argv);
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    Handler failing([] { throw std::runtime_error("Ошибка чтения"); });
    Handler aborting([] { throw model::SilentAbort(); });
    deliver(aborting);
    if (!ui.shown().empty()) {
        std::exit(2);
    }
    deliver(failing);
    if (ui.shown().size() != 1 || ui.shown()[0].text != "Ошибка чтения" || ui.shown()[0].caption != "Lumisol 2.2 b1" ||
        ui.shown()[0].kind != MessageKind::Error) {
        std::exit(3);
    }
    std::exit(0);
}

TEST(EditorApplication, HandlerExceptionsAreShownOrDropped)
{
    // A fresh process: the tests before this one may have made an application object already.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runHandlers(), ::testing::ExitedWithCode(0), "");
}

// The application object owns the program's settings and table cache: while it lives they are
// its own (the settings start from the defaults), and when it goes they go with it.
void runOwnedState()
{
    int argc = 1;
    char name[] = "editor_application_test";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetTevraDir("/before/");
    const storage::TableCache* before = &storage::ProgramTableCache();
    {
        EditorApplication application(argc, argv);
        if (!GetTevraDir().empty()) {
            std::exit(2);
        }
        SetTevraDir("/complex/");
        if (&storage::ProgramTableCache() == before || &storage::ProgramTableCache() != &storage::ProgramTableCache()) {
            std::exit(3);
        }
    }
    if (GetTevraDir() != "/before/" || &storage::ProgramTableCache() != before) {
        std::exit(4);
    }
    std::exit(0);
}

TEST(EditorApplication, OwnsTheProgramsSettingsAndTableCache)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runOwnedState(), ::testing::ExitedWithCode(0), "");
}

// Every window's icon (title bar, task bar, a scheme window's corner) is the emblem the about box
// shows, not Qt's logo: the icon of the application, of a main window and of an MDI scheme window.
void runWindowIcon()
{
    int argc = 1;
    char name[] = "editor_application_test";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EditorApplication application(argc, argv);
    TfrmAbout about;
    const QImage emblem = about.imgEmblem()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    if (emblem.isNull() || emblem.size() != QSize(64, 64))
        std::exit(2);
    const auto shows = [&emblem](const QIcon& icon) {
        return !icon.isNull() && icon.pixmap(emblem.size()).toImage().convertToFormat(QImage::Format_ARGB32) == emblem;
    };
    if (!shows(QApplication::windowIcon()))
        std::exit(3);
    QMainWindow window;
    QMdiArea area;
    window.setCentralWidget(&area);
    QMdiSubWindow* scheme = area.addSubWindow(new QWidget);
    if (!shows(window.windowIcon()) || !shows(scheme->windowIcon()))
        std::exit(4);
    std::exit(0);
}

TEST(EditorApplication, EveryWindowShowsTheProgramsEmblem)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runWindowIcon(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace tevra::app
