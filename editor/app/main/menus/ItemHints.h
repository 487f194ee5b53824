// The hints of menu items made from data (search kinds, insertion symbols, pipe types, layers):
// a prefix followed by the item's caption with its first letter in lower case.
#pragma once

#include <QString>

class QAction;
class QMenu;

namespace tevra::app {

// A separator's hint is the prefix; without a prefix the hint is the caption; an empty caption
// gives the prefix; otherwise the prefix followed directly by the caption, its first letter in
// lower case.
QString ItemHint(const QAction& item, const QString& prefix);
// Every item of `menu` gets its hint so (`SetItemHints`).
void SetItemHints(QMenu& menu, const QString& prefix);

} // namespace tevra::app
