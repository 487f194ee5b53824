// Exceptions that leave an event handler: shown in an error box, or dropped for the silent
// abort; the loop goes on either way. The test runs its own application object in a child
// process, since a process has only one.
#include "editor/app/main/program/EditorApplication.h"

#include "editor/common/SilentAbort.h"
#include "platform/ui/ScriptedUiServices.h"

#include <QEvent>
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

} // namespace
} // namespace tevra::app
