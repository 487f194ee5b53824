// The data-aware lookup drop-down.
#include "editor/cards/dataaware/DBLookupComboBox.h"

#include "editor/cards/dataaware/LookupColumns.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace tevra::cards {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), binding_([this] { showField(); })
{
    connect(this, &QComboBox::activated, this, [this](int row) { choose(row); });
}

void DBLookupComboBox::setDataSource(DataSource* source)
{
    binding_.setDataSource(source);
    showField();
}

void DBLookupComboBox::setDataField(const std::string& name)
{
    binding_.setDataField(name);
    showField();
}

void DBLookupComboBox::setListSource(DataSource* source)
{
    binding_.setListSource(source);
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    binding_.reload([this] { clear(); },
                    [this](const std::vector<QStringList>& rows) {
                        for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                            addItem(rows[static_cast<std::size_t>(row)].value(0));
                            setItemData(row, rows[static_cast<std::size_t>(row)], LookupColumnsDelegate::ColumnsRole);
                        }
                        showColumns(rows);
                    });
}

void DBLookupComboBox::showColumns(const std::vector<QStringList>& rows)
{
    // Several list fields: the drop-down shows them as columns, wide enough for all of them.
    if (!binding_.showsColumns())
        return;
    if (!columns_) {
        columns_ = new LookupColumnsDelegate(this);
        view()->setItemDelegate(columns_);
    }
    columns_->fitColumns(rows, view()->fontMetrics());
    view()->setMinimumWidth(columns_->totalWidth() + 2 * view()->frameWidth() +
                            view()->verticalScrollBar()->sizeHint().width());
}

void DBLookupComboBox::showField()
{
    binding_.showRow([this](int row) { setCurrentIndex(row); });
}

void DBLookupComboBox::choose(int row)
{
    binding_.choose(row);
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
