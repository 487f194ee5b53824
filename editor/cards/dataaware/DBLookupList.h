// A data-aware lookup list: the rows are the records of a list data set (its list field shown),
// a chosen row writes the row's key field into the data field, and the data field's value
// selects its row and moves the list data set's cursor to that record, so that a card can read
// the other fields of the record chosen.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QListWidget>

#include <vector>

namespace tevra::cards {

class DBLookupList : public QListWidget, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupList(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { keyField_ = name; }
    void setListField(const std::string& name) { listField_ = name; }
    // Reads the rows from the list data set again (after it opened or its records changed).
    void reloadList();

    Field* boundField() const override { return link_.field(); }
    QWidget* widget() override { return this; }

    // Picks a row as the user would.
    void choose(int row);

private:
    void showField();

    FieldLink link_;
    DataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    std::vector<storage::FieldVariant> keys_;
    bool updating_ = false;
};

} // namespace tevra::cards
