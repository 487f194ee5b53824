// The data-aware lookup list.
#include "editor/cards/dataaware/DBLookupList.h"

#include "editor/cards/dataaware/LookupColumns.h"

namespace tevra::cards {

DBLookupList::DBLookupList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(row(item)); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!binding_.updating())
            choose(row);
    });
}

void DBLookupList::addRows(const std::vector<QStringList>& rows)
{
    for (const QStringList& columns : rows) {
        auto* item = new QListWidgetItem(columns.value(0), this);
        item->setData(LookupColumnsDelegate::ColumnsRole, columns);
    }
    // Several list fields: shown as columns, each as wide as its widest text.
    fitColumns(*this, rows);
}

void DBLookupList::selectRow(int row)
{
    setCurrentRow(row);
    if (row < 0)
        clearSelection();
}

} // namespace tevra::cards
