// Hints of the menu items made from data.
#include "editor/app/main/menus/ItemHints.h"

#include <QAction>
#include <QMenu>

namespace tevra::app {

QString ItemHint(const QAction& item, const QString& prefix)
{
    if (item.isSeparator())
        return prefix;
    QString caption = item.text();
    if (prefix.isEmpty())
        return caption;
    if (caption.isEmpty())
        return prefix;
    // Only the first UTF-16 unit is lowered; for example, the prefix "Find: " with "Objects" gives
    // "Find: objects".
    caption[0] = caption[0].toLower();
    return prefix + caption;
}

void SetItemHints(QMenu& menu, const QString& prefix)
{
    for (QAction* item : menu.actions())
        item->setStatusTip(ItemHint(*item, prefix));
}

} // namespace tevra::app
