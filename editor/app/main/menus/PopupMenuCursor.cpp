// Pop-up menus of the editor window opened with the mouse cursor on the choice made last.
#include "editor/app/main/menus/PopupMenuCursor.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QStyle>
#include <QWidget>
#include <QWidgetAction>

namespace tevra::app {

std::vector<model::MenuItemMetrics> MenuItemsOf(const QMenu& menu)
{
    std::vector<model::MenuItemMetrics> items;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        model::MenuItemMetrics item;
        item.separator = action->isSeparator();
        item.checked = action->isChecked();
        // An owner-drawn item (the insertion menus' pictures) measures itself.
        if (auto* drawn = qobject_cast<QWidgetAction*>(action); drawn && drawn->defaultWidget())
            item.measuredHeight = drawn->defaultWidget()->sizeHint().height();
        items.push_back(item);
    }
    return items;
}

model::MenuSystemMetrics MenuMetricsOf(const QMenu& menu)
{
    model::MenuSystemMetrics metrics;
    metrics.borderWidth = menu.style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu);
    // A plain item's height as laid out; a menu without one (or not laid out yet) gets its text
    // height with the usual margins.
    metrics.itemHeight = menu.fontMetrics().height() + 8;
    bool plainSeen = false;
    bool separatorSeen = false;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || qobject_cast<QWidgetAction*>(action))
            continue;
        const int height = menu.actionGeometry(action).height();
        if (height <= 0)
            continue;
        if (action->isSeparator() && !separatorSeen) {
            metrics.separatorHeight = height; // the style draws its own separators
            separatorSeen = true;
        } else if (!action->isSeparator() && !plainSeen) {
            metrics.itemHeight = height;
            plainSeen = true;
        }
    }
    return metrics;
}

void PopUpMenuWithCursor(QMenu& menu, model::PixelPoint desktopPoint, int index)
{
    menu.popup(QPoint(desktopPoint.x, desktopPoint.y));
    // Measured once the menu is laid out for showing.
    if (const auto cursor = model::PlaceCursorOnMenuItem(desktopPoint, MenuItemsOf(menu), index, MenuMetricsOf(menu)))
        QCursor::setPos(cursor->x, cursor->y);
}

} // namespace tevra::app
