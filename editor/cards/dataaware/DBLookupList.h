// A data-aware lookup list: the rows are the records of a list data set (its list fields shown),
// a chosen row writes the row's key field into the data field, and the data field's value
// selects its row and moves the list data set's cursor to that record, so that a card can read
// the other fields of the record chosen. What it does alike with the drop-down is their
// LookupControl's.
#pragma once

#include "editor/cards/dataaware/LookupControl.h"

#include <QListWidget>

#include <vector>

namespace tevra::cards {

class DBLookupList : public QListWidget, public LookupControl {
    Q_OBJECT
public:
    explicit DBLookupList(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }

private:
    void clearRows() override { clear(); }
    void addRows(const std::vector<QStringList>& rows) override;
    void selectRow(int row) override;
};

} // namespace tevra::cards
