// The keyboard given back when a menu bar's menu is closed with Esc (see MenuBarKeys.h).
#include "gui/qtsupport/MenuBarKeys.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace tevra::gui {

MenuBarKeys::MenuBarKeys(QMenuBar& bar) : QObject(&bar), bar_(bar)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    bar.installEventFilter(this);
    for (QAction* title : bar.actions())
        watchMenu(title->menu());
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Windows merge their menus into the bar while they are active.
    if (watched == &bar_ && event->type() == QEvent::ActionAdded)
        watchMenu(static_cast<QActionEvent*>(event)->action()->menu());
    if (event->type() == QEvent::KeyPress && watched != &bar_) {
        auto* menu = static_cast<QMenu*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a menu the bar opened: the same menu popped up elsewhere closes as Qt closes it.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            bar_.activeAction() == menu->menuAction()) {
            closeAndReturnKeyboard(*menu);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MenuBarKeys::watchMenu(QMenu* menu)
{
    // A menu added again (a window activated again) keeps one filter: Qt installs it once.
    if (menu != nullptr)
        menu->installEventFilter(this);
}

void MenuBarKeys::focusChanged(QWidget* now)
{
    if (now != &bar_ && (now == nullptr || now->window() == bar_.window()))
        owner_ = now;
}

void MenuBarKeys::closeAndReturnKeyboard(QMenu& menu)
{
    menu.hide();
    // Taking the keyboard from the bar (it has it after Alt) ends its keyboard mode and its
    // highlighted title.
    if (owner_ != nullptr && owner_->isVisible() && owner_->isEnabled())
        owner_->setFocus(Qt::MenuBarFocusReason);
    else if (bar_.hasFocus())
        bar_.clearFocus();
}

} // namespace tevra::gui
