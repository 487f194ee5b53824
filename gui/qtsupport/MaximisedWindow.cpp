// Opening windows maximised (see MaximisedWindow.h).
#include "MaximisedWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tevra::gui {

void MakeMaximised(QWidget& window)
{
    // With no screen of its own, the window takes the primary screen's area; with no screen at
    // all, only its state changes.
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        window.setGeometry(screen->availableGeometry());
    // Clears the minimised bit and keeps the other state bits.
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void ShowMaximised(QWidget& window)
{
    MakeMaximised(window);
    window.show();
}

} // namespace tevra::gui
