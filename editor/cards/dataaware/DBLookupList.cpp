// The data-aware lookup list.
#include "editor/cards/dataaware/DBLookupList.h"

#include "editor/cards/dataaware/DBLookupComboBox.h"
#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/dataaware/LookupColumns.h"

namespace tevra::cards {

DBLookupList::DBLookupList(QWidget* parent)
    : QListWidget(parent),
      link_([this](Field* field) {
          if (updating_) return;
          if (!field || field == link_.field()) showField();
      },
            [] {})
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(row(item)); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_) choose(row);
    });
}

void DBLookupList::setDataSource(DataSource* source)
{
    link_.setDataSource(source);
    showField();
}

void DBLookupList::setDataField(const std::string& name)
{
    link_.setFieldName(name);
    showField();
}

void DBLookupList::setListSource(DataSource* source)
{
    listSource_ = source;
    reloadList();
}

void DBLookupList::reloadList()
{
    updating_ = true;
    clear();
    keys_.clear();
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (list && list->active()) {
        LookupRows rows = ReadLookupRows(*list, keyField_, listField_);
        keys_ = std::move(rows.keys);
        for (const QStringList& columns : rows.columns) {
            auto* item = new QListWidgetItem(columns.value(0), this);
            item->setData(LookupColumnsDelegate::ColumnsRole, columns);
        }
        // Several list fields: shown as columns, each as wide as its widest text.
        if (SplitListFields(listField_).size() > 1) {
            if (!columns_) {
                columns_ = new LookupColumnsDelegate(this);
                setItemDelegate(columns_);
            }
            columns_->fitColumns(rows.columns, fontMetrics());
        }
    }
    updating_ = false;
    showField();
}

void DBLookupList::showField()
{
    Field* field = link_.field();
    int found = -1;
    if (field) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (FieldHoldsKey(*field, keys_[i])) {
                found = static_cast<int>(i);
                break;
            }
    }
    updating_ = true;
    setCurrentRow(found);
    if (found < 0) clearSelection();
    // The list's cursor follows the value.
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (found >= 0 && list && list->active()) list->locate(keyField_, keys_[static_cast<std::size_t>(found)]);
    updating_ = false;
}

void DBLookupList::choose(int row)
{
    Field* field = link_.field();
    if (!field || row < 0 || row >= static_cast<int>(keys_.size())) return;
    try {
        link_.startEditing();
        field->setValue(keys_[static_cast<std::size_t>(row)]);
    } catch (const std::exception& error) {
        ReportFieldError(field, error);
    }
    showField();
}

} // namespace tevra::cards
