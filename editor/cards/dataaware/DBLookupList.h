// A data-aware lookup list: the rows are the records of a list data set (its list fields shown),
// a chosen row writes the row's key field into the data field, and the data field's value
// selects its row and moves the list data set's cursor to that record, so that a card can read
// the other fields of the record chosen. Its field, list and rows are kept in a LookupBinding,
// as the drop-down's are.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"
#include "editor/cards/dataaware/LookupBinding.h"

#include <QListWidget>

#include <vector>

namespace tevra::cards {

class LookupColumnsDelegate;

class DBLookupList : public QListWidget, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupList(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    const std::string& dataField() const { return binding_.dataField(); }
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { binding_.setKeyField(name); }
    // One field name, or several separated by ';' (as "naim;diametr"), shown as columns.
    void setListField(const std::string& names) { binding_.setListField(names); }
    // Reads the rows from the list data set again (after it opened or its records changed).
    void reloadList();

    Field* boundField() const override { return binding_.field(); }
    QWidget* widget() override { return this; }

    // Picks a row as the user would.
    void choose(int row);

private:
    void showField();

    LookupBinding binding_;
    LookupColumnsDelegate* columns_ = nullptr;
};

} // namespace tevra::cards
