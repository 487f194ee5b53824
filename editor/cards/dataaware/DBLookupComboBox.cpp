// The data-aware lookup drop-down.
#include "editor/cards/dataaware/DBLookupComboBox.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/dataaware/LookupColumns.h"

#include <QAbstractItemView>
#include <QScrollBar>

namespace tevra::cards {

bool FieldHoldsKey(const Field& field, const storage::FieldVariant& key)
{
    if (field.isNull()) return false;
    if (field.isNumeric()) {
        double wanted = 0;
        if (const double* real = std::get_if<double>(&key)) wanted = *real;
        else if (const int64_t* integer = std::get_if<int64_t>(&key)) wanted = static_cast<double>(*integer);
        else return false;
        return field.asFloat() == wanted;
    }
    std::string text = storage::VariantToFieldText(key);
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    return field.asString() == text;
}

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent),
      link_([this](Field* field) {
          if (updating_) return;
          if (!field || field == link_.field()) showField();
      },
            [] {})
{
    connect(this, &QComboBox::activated, this, [this](int row) { choose(row); });
}

void DBLookupComboBox::setDataSource(DataSource* source)
{
    link_.setDataSource(source);
    showField();
}

void DBLookupComboBox::setDataField(const std::string& name)
{
    link_.setFieldName(name);
    showField();
}

void DBLookupComboBox::setListSource(DataSource* source)
{
    listSource_ = source;
    reloadList();
}

void DBLookupComboBox::reloadList()
{
    updating_ = true;
    clear();
    keys_.clear();
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (list && list->active()) {
        LookupRows rows = ReadLookupRows(*list, keyField_, listField_);
        keys_ = std::move(rows.keys);
        for (int row = 0; row < static_cast<int>(rows.columns.size()); ++row) {
            addItem(rows.columns[static_cast<std::size_t>(row)].value(0));
            setItemData(row, rows.columns[static_cast<std::size_t>(row)], LookupColumnsDelegate::ColumnsRole);
        }
        showColumns(rows.columns);
    }
    updating_ = false;
    showField();
}

void DBLookupComboBox::showColumns(const std::vector<QStringList>& rows)
{
    // Several list fields: the drop-down shows them as columns, wide enough for all of them.
    if (SplitListFields(listField_).size() < 2) return;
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
    setCurrentIndex(found);
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    if (found >= 0 && list && list->active()) list->locate(keyField_, keys_[static_cast<std::size_t>(found)]);
    updating_ = false;
}

void DBLookupComboBox::choose(int row)
{
    Field* field = link_.field();
    if (!field || row < 0 || row >= static_cast<int>(keys_.size())) return;
    // The list's cursor is on the chosen record before the field's change handlers run (after
    // editing starts: starting re-reads the record, and the list follows the value it had).
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    try {
        link_.startEditing();
        if (list && list->active()) list->locate(keyField_, keys_[static_cast<std::size_t>(row)]);
        field->setValue(keys_[static_cast<std::size_t>(row)]);
    } catch (const std::exception& error) {
        ReportFieldError(field, error);
    }
    showField();
}

bool DBLookupComboBox::chooseKey(const QString& key)
{
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (OemToQString(storage::VariantToFieldText(keys_[i])).trimmed() == key.trimmed()) {
            choose(static_cast<int>(i));
            return true;
        }
    return false;
}

} // namespace tevra::cards
