// The builder of the menu tables (see MenuTable.h).
#include "editor/app/main/menus/MenuTable.h"

#include <QAction>
#include <QMenu>

#include <stdexcept>
#include <vector>

namespace tevra::app {

namespace {

// Object names are ASCII identifiers.
void nameOf(QObject& object, const char* name)
{
    object.setObjectName(QLatin1StringView(name));
}

void setHint(QAction& item, const MenuRow& row)
{
    if (row.hintOf != nullptr)
        item.setStatusTip(row.hintOf->statusTip());
    else if (row.hint != nullptr)
        item.setStatusTip(QString::fromUtf8(row.hint));
}

// What a bound item shows: the action's caption and, after a tab, its key. The key is the
// action's alone: an item holding it too would answer it wherever the menu bar has the keyboard
// (after Esc closed a menu, or after Alt), and two owners of one key in one place make Qt run
// neither ("Ambiguous shortcut overload").
QString boundItemText(const QAction& action)
{
    const QKeySequence key = action.shortcut();
    if (key.isEmpty())
        return action.text();
    return action.text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

QAction* makeBoundItem(QMenu& menu, const MenuRow& row, MenuRegistry& registry)
{
    QAction* action = row.action;
    auto* item = new QAction(boundItemText(*action), &menu);
    nameOf(*item, row.name);
    item->setStatusTip(action->statusTip());
    item->setCheckable(action->isCheckable());
    item->setEnabled(action->isEnabled());
    QObject::connect(action, &QAction::changed, item, [item, action] {
        item->setEnabled(action->isEnabled());
        item->setChecked(action->isChecked());
        item->setText(boundItemText(*action));
    });
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    if (registry.links != nullptr)
        (*registry.links)[item] = action;
    return item;
}

QAction* makeItem(QMenu& menu, const MenuRow& row, QObject& context)
{
    auto* item = new QAction(QString::fromUtf8(row.caption), &menu);
    nameOf(*item, row.name);
    setHint(*item, row);
    if (!row.shortcut.isEmpty())
        item->setShortcut(row.shortcut);
    if (row.data != 0)
        item->setData(row.data);
    if (row.run)
        QObject::connect(item, &QAction::triggered, &context, row.run);
    return item;
}

// The states every kind of row may set on its action.
void applyStates(QAction& action, const MenuRow& row)
{
    if (row.checkable)
        action.setCheckable(true);
    if (row.disabled)
        action.setEnabled(false);
    if (row.hidden)
        action.setVisible(false);
}

void connectOpening(QMenu& menu, const MenuRow& row, QObject& context)
{
    if (row.run)
        QObject::connect(&menu, &QMenu::aboutToShow, &context, row.run);
}

} // namespace

void BuildMenus(std::span<const MenuRow> rows, QObject& context, const MakeMenu& makeMenu, MenuRegistry registry)
{
    // The menu being filled, its open sub-menus after it.
    std::vector<QMenu*> open;
    for (const MenuRow& row : rows) {
        if (row.kind == MenuRowKind::Menu) {
            QMenu* menu = makeMenu(row);
            connectOpening(*menu, row, context);
            open.assign(1, menu);
            continue;
        }
        if (open.empty())
            throw std::logic_error("a menu table row stands before its menu");
        QMenu& menu = *open.back();
        const bool named = *row.name != '\0';
        switch (row.kind) {
        case MenuRowKind::Item: {
            QAction* item = row.action != nullptr ? makeBoundItem(menu, row, registry) : makeItem(menu, row, context);
            applyStates(*item, row);
            menu.addAction(item);
            registry.items[row.name] = item;
            break;
        }
        case MenuRowKind::Separator: {
            auto* separator = new QAction(&menu);
            separator->setSeparator(true);
            applyStates(*separator, row);
            if (named) {
                nameOf(*separator, row.name);
                registry.items[row.name] = separator;
            }
            menu.addAction(separator);
            break;
        }
        case MenuRowKind::SubMenu: {
            auto* sub = new QMenu(QString::fromUtf8(row.caption), &menu);
            QAction* title = sub->menuAction();
            nameOf(*title, row.name);
            setHint(*title, row);
            applyStates(*title, row);
            menu.addMenu(sub);
            registry.items[row.name] = title;
            registry.menus[row.name] = sub;
            connectOpening(*sub, row, context);
            open.push_back(sub);
            break;
        }
        case MenuRowKind::EndSubMenu:
            if (open.size() < 2)
                throw std::logic_error("a menu table closes a sub-menu it did not open");
            open.pop_back();
            break;
        case MenuRowKind::Menu:
            break;
        }
    }
}

} // namespace tevra::app
