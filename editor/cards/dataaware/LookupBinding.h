// What the two lookup controls, the drop-down DBLookupComboBox and the list DBLookupList, do
// alike; each only shows the rows in its own widget. The binding holds the data field the
// control writes and the list data set whose records are its rows (a key field and one or more
// list fields). The row shown is the one whose key the data field holds, and the list data
// set's cursor follows it, so that a card can read the other fields of the record chosen; a
// row chosen writes its key into the data field, the list's cursor moved to the chosen record
// before the field's change handlers run.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace tevra::cards {

class LookupBinding {
public:
    // `showValue` shows the data field's value again in the control; the binding calls it when
    // the field changed from elsewhere and after the rows were read again.
    explicit LookupBinding(std::function<void()> showValue);

    void setDataSource(DataSource* source) { link_.setDataSource(source); }
    void setDataField(const std::string& name) { link_.setFieldName(name); }
    Field* field() const { return link_.field(); }
    void setListSource(DataSource* source) { listSource_ = source; }
    void setKeyField(const std::string& name) { keyField_ = name; }
    void setListField(const std::string& names) { listField_ = names; }
    // Whether the rows show several list fields, as columns.
    bool showsColumns() const;

    // Reads the rows from the list data set again: `clearRows` empties the control, `addRows`
    // gets every row's list-field texts (not called while the list data set is closed); then
    // the value is shown. The control's own signals meanwhile write nothing (see updating).
    void reload(const std::function<void()>& clearRows,
                const std::function<void(const std::vector<QStringList>&)>& addRows);
    // The row whose key the data field holds (-1: none, or no field) given to `select`, and the
    // list's cursor moved to that row's record.
    void showRow(const std::function<void(int row)>& select);
    // A row chosen as the user would: its key written into the data field (a data error is
    // reported like any other), then the value shown again. A row out of range does nothing.
    void choose(int row);
    // The row whose key reads as `key` (the program's text, blanks around either ignored); -1
    // when there is none.
    int rowOfKeyText(const QString& key) const;

    // True while the binding itself changes the control: its selection signals then are not
    // the user's choice.
    bool updating() const { return updating_; }

private:
    void locate(int row) const;
    DataSet* activeList() const;

    std::function<void()> showValue_;
    FieldLink link_;
    DataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    std::vector<storage::FieldVariant> keys_;
    bool updating_ = false;
};

// Whether a field holds a list key (texts without trailing blanks, numbers by value).
bool FieldHoldsKey(const Field& field, const storage::FieldVariant& key);

} // namespace tevra::cards
