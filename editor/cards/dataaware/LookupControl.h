// What the two lookup controls, the drop-down DBLookupComboBox and the list DBLookupList, offer
// alike: their data field, list data set, key and list fields, the rows read again, a row chosen
// as the user would, and the columns of several list fields, all kept in a LookupBinding. Each
// control only clears, fills and selects the rows of its own widget.
#pragma once

#include "editor/cards/dataaware/FieldLink.h"
#include "editor/cards/dataaware/LookupBinding.h"

#include <QStringList>

#include <string>
#include <vector>

class QAbstractItemView;

namespace tevra::cards {

class LookupColumnsDelegate;

class LookupControl : public DataAwareControl {
public:
    void setDataSource(DataSource* source);
    void setDataField(const std::string& name);
    void setListSource(DataSource* source);
    void setKeyField(const std::string& name) { binding_.setKeyField(name); }
    // One field name, or several separated by ';' (as "typ;naim"), shown as columns.
    void setListField(const std::string& names) { binding_.setListField(names); }
    // Reads the rows from the list data set again (after it opened or its records changed).
    void reloadList();

    Field* boundField() const override { return binding_.field(); }

    // Picks a row as the user would.
    void choose(int row) { binding_.choose(row); }

protected:
    LookupControl();

    // The control's own widget: its rows emptied, the rows added (each row's list-field texts),
    // the row shown selected (-1: none).
    virtual void clearRows() = 0;
    virtual void addRows(const std::vector<QStringList>& rows) = 0;
    virtual void selectRow(int row) = 0;

    // With several list fields, `view` shows them as columns fitted to the rows, in the font of
    // `view`; false with one list field.
    bool fitColumns(QAbstractItemView& view, const std::vector<QStringList>& rows);
    const LookupColumnsDelegate* columns() const { return columns_; }

    LookupBinding binding_;

private:
    void showField();

    LookupColumnsDelegate* columns_ = nullptr;
};

} // namespace tevra::cards
