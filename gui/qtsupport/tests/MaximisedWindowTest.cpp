// A window made maximised takes its screen's available area before it is
// shown, so it is usable where no window manager maximises it.
#include "gui/qtsupport/MaximisedWindow.h"
#include "tools/testsupport/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>

namespace {

TEST(MaximisedWindow, TakesTheAvailableAreaBeforeItIsShown)
{
    tevra::testing::ensureApplication<QApplication>();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    dialog.resize(300, 100); // a strip, as a layout may suggest
    tevra::gui::MakeMaximised(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.geometry(), available);
    EXPECT_TRUE(dialog.windowState() & Qt::WindowMaximized);

    QWidget window;
    window.setWindowState(Qt::WindowMinimized);
    tevra::gui::ShowMaximised(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_GE(window.width(), available.width() * 9 / 10);
}

} // namespace
