// What the editor's tests on a real X server (tools/testsupport/run_under_xvfb.sh) share: the demo
// scheme open in the main window, shown on the server, taken in by the window manager when the
// run has one (TEVRA_X11_WM names it) and holding the keyboard; keys and clicks sent through the
// server by xdotool (tools/testsupport/X11Input.h); a click on the scheme's canvas; what the
// server and the window manager hold of a window; pictures of the screen in
// build/test-output/app/ (and in TEVRA_SHOTS_DIR when it is set).
#pragma once

#include "DemoWindowFixture.h"

#include "tools/testsupport/X11Input.h"

#include <QCursor>
#include <QDir>
#include <QScreen>
#include <QTest>

#include <regex>
#include <string>

namespace tevra::app::testing {

inline void screenShot(const std::string& name)
{
    const QString folder = QString::fromUtf8(TEVRA_BINARY_DIR) + QStringLiteral("/test-output/app");
    QDir().mkpath(folder);
    tevra::testing::saveScreen(folder, name);
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        tevra::testing::saveScreen(QString::fromUtf8(shots), name);
}

// What the window manager lets the user do with a window (_NET_WM_ALLOWED_ACTIONS as xprop prints
// it); "" without a window manager.
inline std::string allowedActions(const QWidget& window)
{
    return commandOutput("xprop -id " + std::to_string(window.winId()) + " _NET_WM_ALLOWED_ACTIONS 2>/dev/null");
}

// Where the X server has the window's top-left corner on the screen (xwininfo); (-1, -1) when it
// cannot be read.
inline QPoint placeOnTheServer(const QWidget& window)
{
    const std::string info = commandOutput("xwininfo -id " + std::to_string(window.winId()) + " 2>/dev/null");
    const auto coordinate = [&info](const char* what) {
        std::smatch match;
        const std::regex pattern(std::string(what) + R"(:\s+(-?\d+))");
        return std::regex_search(info, match, pattern) ? std::stoi(match[1]) : -1;
    };
    return {coordinate("Absolute upper-left X"), coordinate("Absolute upper-left Y")};
}

// Returns once a window manager, when one runs, has taken the window in, said what it lets the
// user do with it and placed it where the program sees it (a click aimed at a control then lands
// on it); at once without one.
inline void waitForTheWindowManager(const QWidget& window)
{
    if (tevra::testing::x11WindowManager() == "none")
        return;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !allowedActions(window).empty() && placeOnTheServer(window) == window.geometry().topLeft(); },
        60000))
        << "the window manager did not take the window in where the program sees it";
}

class X11WindowFixture : public DemoWindowFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a real X server (tools/testsupport/run_under_xvfb.sh)";
        DemoWindowFixture::SetUp();
        window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 40, -20, -20));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000)) << "the main window did not take the keyboard";
        waitForTheWindowManager(*window);
    }

    // A click in the middle of the active scheme's canvas, which then has the keyboard.
    void clickCanvas()
    {
        TfrmEdMain* active = window->ActiveEditorWindow();
        ASSERT_NE(active, nullptr);
        QWidget* canvas = active->frmPaint()->PaintBox();
        tevra::testing::clickAt(canvas->mapToGlobal(QPoint(canvas->width() / 2, canvas->height() / 2)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->hasFocus(); }, 60000))
            << "the click left the canvas without keys";
    }
};

} // namespace tevra::app::testing
