// A data-aware lookup drop-down: the rows of a list data set (its list field shown) in a
// drop-down list; a chosen row writes the row's key field into the data field, and the data
// field's value selects its row and moves the list data set's cursor to that record (before the
// field's change handlers run, when a row is chosen). The
// drop-down twin of DBLookupList, for forms with many catalogue fields; both keep their field,
// list and rows in a LookupBinding.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"
#include "editor/cards/dataaware/LookupBinding.h"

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
    const std::string& dataField() const { return binding_.dataField(); }
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { binding_.setKeyField(name); }
    // One field name, or several separated by ';' (as "typ;naim"), shown as columns in the
    // drop-down; the closed box shows the first.
    void setListField(const std::string& names) { binding_.setListField(names); }
    // Reads the rows from the list data set again (after it opened or its filter changed).
    void reloadList();

    Field* boundField() const override { return binding_.field(); }
    QWidget* widget() override { return this; }

    // Picks a row as the user would.
    void choose(int row);
    // Picks the row whose key is `key` (text of the program, blanks around it ignored); false
    // when there is none.
    bool chooseKey(const QString& key);

private:
    void showField();
    void showColumns(const std::vector<QStringList>& rows);

    LookupBinding binding_;
    LookupColumnsDelegate* columns_ = nullptr;
};

} // namespace tevra::cards
