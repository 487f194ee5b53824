// A data-aware lookup drop-down: the rows of a list data set (its list field shown) in a
// drop-down list; a chosen row writes the row's key field into the data field, and the data
// field's value selects its row and moves the list data set's cursor to that record (before the
// field's change handlers run, when a row is chosen). The
// drop-down twin of DBLookupList, for forms with many catalogue fields; what both do alike is
// their LookupControl's.
#pragma once

#include "editor/cards/dataaware/LookupControl.h"

#include <QComboBox>
#include <QStringList>

#include <vector>

namespace tevra::cards {

class DBLookupComboBox : public QComboBox, public LookupControl {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }

    // Picks the row whose key is `key` (text of the program, blanks around it ignored); false
    // when there is none.
    bool chooseKey(const QString& key);

private:
    void clearRows() override { clear(); }
    void addRows(const std::vector<QStringList>& rows) override;
    void selectRow(int row) override { setCurrentIndex(row); }
};

} // namespace tevra::cards
