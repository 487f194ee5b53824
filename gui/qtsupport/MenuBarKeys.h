// The keyboard after a window's menus. When a menu of the menu bar is closed with Esc (after a
// click on its title, or after Alt and the arrows), Qt leaves the keyboard with the menu bar: the
// keys of the window's own widgets (those the focused widget takes, and the shortcuts of an MDI
// child, which answer only while the focus is inside that child) then reach nothing until the
// user clicks into the window. Here Esc in a menu of the bar closes it and gives the keyboard
// back to the widget of the window that had it before. Alt alone, with no menu opened, still
// leaves the keyboard with the bar, for choosing a menu with the arrows, and Esc there gives it
// back as Qt does.
#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace tevra::gui {

class MenuBarKeys : public QObject {
public:
    // Watches the bar's menus, also those added to it later; lives as the bar's child.
    explicit MenuBarKeys(QMenuBar& bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchMenu(QMenu* menu);
    void focusChanged(QWidget* now);
    // Esc in the bar's open menu `menu`: it closes, and the keyboard goes back.
    void closeAndReturnKeyboard(QMenu& menu);

    QMenuBar& bar_;
    // The widget of the bar's window that had the keyboard last, the bar aside; none when the
    // window had it itself.
    QPointer<QWidget> owner_;
};

} // namespace tevra::gui
