// The data-aware lookup drop-down.
#include "editor/cards/dataaware/DBLookupComboBox.h"

#include "editor/cards/dataaware/LookupColumns.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace tevra::cards {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int row) { choose(row); });
}

void DBLookupComboBox::addRows(const std::vector<QStringList>& rows)
{
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        addItem(rows[static_cast<std::size_t>(row)].value(0));
        setItemData(row, rows[static_cast<std::size_t>(row)], LookupColumnsDelegate::ColumnsRole);
    }
    // Several list fields: the drop-down shows them as columns, wide enough for all of them.
    if (fitColumns(*view(), rows))
        view()->setMinimumWidth(columns()->totalWidth() + 2 * view()->frameWidth() +
                                view()->verticalScrollBar()->sizeHint().width());
}

bool DBLookupComboBox::chooseKey(const QString& key)
{
    const int row = binding_.rowOfKeyText(key);
    if (row < 0)
        return false;
    choose(row);
    return true;
}

} // namespace tevra::cards
