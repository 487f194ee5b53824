// A data-aware lookup drop-down: like the lookup list, its entries are the records of a list data
// set and a chosen entry writes the record's key field into the data field; the data field's
// value selects its entry and moves the list data set's cursor to that record. The entry text
// shows one or more list fields (names separated by ';', as "typ;naim").
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QComboBox>

#include <vector>

namespace tevra::cards {

class DBLookupComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { keyField_ = name; }
    // One field name, or several separated by ';'.
    void setListField(const std::string& names) { listField_ = names; }
    // Reads the entries from the list data set again (after it opened or its records changed).
    void reloadList();

    Field* boundField() const override { return link_.field(); }
    QWidget* widget() override { return this; }

    // Picks an entry as the user would.
    void choose(int index);
    // Picks the entry whose key is `key` (text of the program); false when there is none.
    bool chooseKey(const QString& key);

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
