// What the tests on a real X server (run_under_xvfb.sh) do as a user does: keys pressed and clicks
// made through the server by xdotool, so that they go where the server sends them (the window and
// widget that have the keyboard, the window under the pointer), not to a widget a test picks;
// the window manager of the run; a picture of the screen for a person to look at.
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tevra::testing {

// The window manager the run has ("openbox"), "none" without one.
inline std::string x11WindowManager()
{
    const char* wm = std::getenv("TEVRA_X11_WM");
    return wm != nullptr && *wm != '\0' ? wm : "none";
}

// Runs xdotool with the arguments; a failure fails the test.
inline bool xdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    const bool done = std::system(command.c_str()) == 0;
    EXPECT_TRUE(done) << command;
    return done;
}

// Keys pressed on the keyboard, one after another (xdotool's names: "ctrl+s", "Escape", "KP_Add").
inline bool pressKeys(const std::string& names)
{
    return xdotool("key " + names);
}

// A click of a mouse button (1 the left) at a point of the screen, once the server has moved the
// pointer there.
inline bool clickAt(QPoint global, int button = 1)
{
    if (!xdotool("mousemove " + std::to_string(global.x()) + " " + std::to_string(global.y())))
        return false;
    const bool moved = QTest::qWaitFor([&] { return QCursor::pos() == global; }, 60000);
    EXPECT_TRUE(moved) << "the pointer did not move";
    return moved && xdotool("click " + std::to_string(button));
}

// The screen as the server holds it, saved as <folder>/<name>_wm_<window manager>.png once the
// program has drawn what it still had to draw.
inline void saveScreen(const QString& folder, const std::string& name)
{
    QCoreApplication::processEvents();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    screen.save(folder + QStringLiteral("/") + QString::fromStdString(name + "_wm_" + x11WindowManager() + ".png"));
}

} // namespace tevra::testing
