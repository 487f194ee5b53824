// The builder of the menu tables (see MenuTable.h).
#include "editor/app/main/menus/MenuTable.h"

#include <QAction>
#include <QMenu>

#include <stdexcept>
#include <vector>

namespace tevra::app {

namespace {

QAction* addBoundItem(QMenu& menu, const MenuRow& row, MenuRegistry& registry)
{
    QAction* action = row.action;
    QAction* item = menu.addAction(action->text());
    item->setObjectName(QString::fromUtf8(row.name));
    item->setStatusTip(action->statusTip());
    item->setCheckable(action->isCheckable());
    item->setEnabled(action->isEnabled());
    item->setShortcut(action->shortcut());
    item->setShortcutContext(Qt::WidgetShortcut); // the action itself carries the shortcut
    QObject::connect(action, &QAction::changed, item, [item, action] {
        item->setEnabled(action->isEnabled());
        item->setChecked(action->isChecked());
        item->setText(action->text());
    });
    QObject::connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    if (registry.links != nullptr)
        (*registry.links)[item] = action;
    return item;
}

QAction* addItem(QMenu& menu, const MenuRow& row, QObject& context)
{
    QAction* item = menu.addAction(QString::fromUtf8(row.caption));
    item->setObjectName(QString::fromUtf8(row.name));
    if (row.hint != nullptr)
        item->setStatusTip(QString::fromUtf8(row.hint));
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
        const QString name = QString::fromUtf8(row.name);
        switch (row.kind) {
        case MenuRowKind::Item: {
            QAction* item = row.action != nullptr ? addBoundItem(menu, row, registry) : addItem(menu, row, context);
            applyStates(*item, row);
            registry.items[row.name] = item;
            break;
        }
        case MenuRowKind::Separator: {
            QAction* separator = menu.addSeparator();
            applyStates(*separator, row);
            if (!name.isEmpty()) {
                separator->setObjectName(name);
                registry.items[row.name] = separator;
            }
            break;
        }
        case MenuRowKind::SubMenu: {
            QMenu* sub = menu.addMenu(QString::fromUtf8(row.caption));
            sub->menuAction()->setObjectName(name);
            applyStates(*sub->menuAction(), row);
            registry.items[row.name] = sub->menuAction();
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
