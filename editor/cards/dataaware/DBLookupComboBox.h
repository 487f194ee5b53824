// A data-aware lookup drop-down: the rows of a list data set (its list field shown) in a
// drop-down list; a chosen row writes the row's key field into the data field, and the data
// field's value selects its row and moves the list data set's cursor to that record (before the
// field's change handlers run, when a row is chosen). The
// drop-down twin of DBLookupList, for forms with many catalogue fields.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"

#include <QComboBox>
#include <QStringList>

#include <vector>

namespace tevra::cards {

class LookupColumnsDelegate;

class DBLookupComboBox : public QComboBox, public DataAwareControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    const std::string& dataField() const { return link_.fieldName(); }
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { keyField_ = name; }
    // One field name, or several separated by ';' (as "typ;naim"), shown as columns in the
    // drop-down; the closed box shows the first.
    void setListField(const std::string& names) { listField_ = names; }
    // Reads the rows from the list data set again (after it opened or its filter changed).
    void reloadList();

    Field* boundField() const override { return link_.field(); }
    QWidget* widget() override { return this; }

    // Picks a row as the user would.
    void choose(int row);
    // Picks the row whose key is `key` (text of the program, blanks around it ignored); false
    // when there is none.
    bool chooseKey(const QString& key);

private:
    void showField();
    void showColumns(const std::vector<QStringList>& rows);

    FieldLink link_;
    DataSource* listSource_ = nullptr;
    std::string keyField_;
    std::string listField_;
    std::vector<storage::FieldVariant> keys_;
    LookupColumnsDelegate* columns_ = nullptr;
    bool updating_ = false;
};

// Whether a field holds a list key (texts without trailing blanks, numbers by value).
bool FieldHoldsKey(const Field& field, const storage::FieldVariant& key);

} // namespace tevra::cards
