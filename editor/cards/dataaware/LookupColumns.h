// What the two lookup controls share: the rows of the list data set (each record's key and the
// texts of its list fields, one field or several named as "typ;naim") and the drawing of several
// list fields as columns side by side, each as wide as its widest text, so that the user sees
// what tells the entries apart. An entry's own text is its first list field: the closed
// drop-down shows it, and typing finds entries by it.
#pragma once

#include "editor/cards/dataaware/DataSet.h"

#include <QStringList>
#include <QStyledItemDelegate>

#include <string>
#include <vector>

class QFontMetrics;

namespace tevra::cards {

// The field names of a list: "typ;naim" -> {"typ", "naim"}.
std::vector<std::string> SplitListFields(const std::string& names);

struct LookupRows {
    std::vector<storage::FieldVariant> keys;
    std::vector<QStringList> columns; // per row, the list fields' texts
};

// Every record of the list data set in its order (its cursor ends after the last). A list field
// the data set lacks: DatabaseError.
LookupRows ReadLookupRows(DataSet& list, const std::string& keyField, const std::string& listFields);

// Draws a row's columns (the item's data under LookupColumnsDelegate::ColumnsRole) at column
// offsets fitted to the rows, with a line between the columns.
class LookupColumnsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int ColumnsRole = Qt::UserRole + 7;

    explicit LookupColumnsDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // Fits the columns to the rows' texts in the font of the view.
    void fitColumns(const std::vector<QStringList>& rows, const QFontMetrics& metrics);
    // The width of all columns together, and of one (0 past the last).
    int totalWidth() const;
    int columnWidth(int column) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<int> widths_;
};

} // namespace tevra::cards
