// The binding both lookup controls share.
#include "editor/cards/dataaware/LookupBinding.h"

#include "editor/cards/dataaware/FieldText.h"
#include "editor/cards/dataaware/LookupColumns.h"

namespace tevra::cards {

bool FieldHoldsKey(const Field& field, const storage::FieldVariant& key)
{
    // A null field holds no key.
    if (field.isNull())
        return false;
    if (field.isNumeric()) {
        double wanted = 0;
        // A numeric key may come as a double or an int64 (int64 5 matches a field reading 5.0);
        // any other kind of key never matches a number field.
        if (const double* real = std::get_if<double>(&key))
            wanted = *real;
        else if (const int64_t* integer = std::get_if<int64_t>(&key))
            wanted = static_cast<double>(*integer);
        else
            return false;
        return field.asFloat() == wanted;
    }
    std::string text = storage::VariantToFieldText(key);
    // Trailing blanks are cut to match `asString`: "AB  " becomes "AB", and an all-blank key gives
    // npos + 1 = 0, so "".
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    return field.asString() == text;
}

LookupBinding::LookupBinding(std::function<void()> showValue)
    : showValue_(std::move(showValue)),
      link_(
          [this](Field* field) {
              // Changes the binding makes itself while reloading or selecting do not show the
              // value again.
              if (updating_)
                  return;
              // A null field means the whole record changed.
              if (!field || field == link_.field())
                  showValue_();
          },
          [] {})
{}

bool LookupBinding::showsColumns() const
{
    return SplitListFields(listField_).size() > 1;
}

DataSet* LookupBinding::activeList() const
{
    DataSet* list = listSource_ ? listSource_->dataSet() : nullptr;
    return list && list->active() ? list : nullptr;
}

void LookupBinding::reload(const std::function<void()>& clearRows,
                           const std::function<void(const std::vector<QStringList>&)>& addRows)
{
    // While rows are cleared and filled, the control's selection signals are not taken as the
    // user's choice.
    updating_ = true;
    clearRows();
    keys_.clear();
    if (DataSet* list = activeList()) {
        LookupRows rows = ReadLookupRows(*list, keyField_, listField_);
        keys_ = std::move(rows.keys);
        addRows(rows.columns);
    }
    updating_ = false;
    showValue_();
}

void LookupBinding::showRow(const std::function<void(int row)>& select)
{
    Field* field = link_.field();
    int found = -1;
    if (field) {
        // The first row whose key matches wins, so with duplicate keys the earlier row is shown.
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (FieldHoldsKey(*field, keys_[i])) {
                found = static_cast<int>(i);
                break;
            }
    }
    updating_ = true;
    select(found);
    // The list's cursor follows the row shown, so a card can read the chosen record's other
    // fields.
    locate(found);
    updating_ = false;
}

void LookupBinding::locate(int row) const
{
    DataSet* list = activeList();
    // Row -1 leaves the list's cursor where it was.
    if (row >= 0 && list)
        list->locate(keyField_, keys_[static_cast<std::size_t>(row)]);
}

void LookupBinding::choose(int row)
{
    Field* field = link_.field();
    // Without a field, or with a row out of range, nothing is written and the value is not shown
    // again.
    if (!field || row < 0 || row >= static_cast<int>(keys_.size()))
        return;
    // The list's cursor is on the chosen record before the field's change handlers run (after
    // editing starts: starting re-reads the record, and the list follows the value it had).
    try {
        link_.startEditing();
        locate(row);
        field->setValue(keys_[static_cast<std::size_t>(row)]);
    } catch (const std::exception& error) {
        ReportFieldError(field, error);
    }
    // This runs after an error too, so the control shows the field's real value again rather than
    // the refused row.
    showValue_();
}

int LookupBinding::rowOfKeyText(const QString& key) const
{
    // Both sides are compared as program text with blanks around them trimmed, so a key reading "
    // 12" matches "12".
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (OemToQString(storage::VariantToFieldText(keys_[i])).trimmed() == key.trimmed())
            return static_cast<int>(i);
    return -1;
}

} // namespace tevra::cards
