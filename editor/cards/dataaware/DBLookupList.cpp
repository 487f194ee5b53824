// The data-aware lookup list.
#include "editor/cards/dataaware/DBLookupList.h"

#include "editor/cards/dataaware/LookupColumns.h"

namespace tevra::cards {

DBLookupList::DBLookupList(QWidget* parent) : QListWidget(parent), binding_([this] { showField(); })
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(row(item)); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!binding_.updating())
            choose(row);
    });
}

void DBLookupList::setDataSource(DataSource* source)
{
    binding_.setDataSource(source);
    showField();
}

void DBLookupList::setDataField(const std::string& name)
{
    binding_.setDataField(name);
    showField();
}

void DBLookupList::setListSource(DataSource* source)
{
    binding_.setListSource(source);
    reloadList();
}

void DBLookupList::reloadList()
{
    binding_.reload([this] { clear(); },
                    [this](const std::vector<QStringList>& rows) {
                        for (const QStringList& columns : rows) {
                            auto* item = new QListWidgetItem(columns.value(0), this);
                            item->setData(LookupColumnsDelegate::ColumnsRole, columns);
                        }
                        // Several list fields: shown as columns, each as wide as its widest text.
                        if (binding_.showsColumns()) {
                            if (!columns_) {
                                columns_ = new LookupColumnsDelegate(this);
                                setItemDelegate(columns_);
                            }
                            columns_->fitColumns(rows, fontMetrics());
                        }
                    });
}

void DBLookupList::showField()
{
    binding_.showRow([this](int row) {
        setCurrentRow(row);
        if (row < 0)
            clearSelection();
    });
}

void DBLookupList::choose(int row)
{
    binding_.choose(row);
}

} // namespace tevra::cards
