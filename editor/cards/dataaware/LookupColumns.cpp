// The rows of a lookup list and their columns.
#include "editor/cards/dataaware/LookupColumns.h"

#include "editor/cards/dataaware/FieldText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <numeric>
#include <sstream>

namespace tevra::cards {

namespace {

// Blank space on either side of a column's text.
constexpr int kColumnPadding = 4;

} // namespace

std::vector<std::string> SplitListFields(const std::string& names)
{
    std::vector<std::string> parts;
    std::istringstream stream(names);
    // Empty parts are skipped: "typ;;naim;" gives {"typ", "naim"}, and an empty string gives no
    // names.
    for (std::string part; std::getline(stream, part, ';');)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

LookupRows ReadLookupRows(DataSet& list, const std::string& keyField, const std::string& listFields)
{
    LookupRows rows;
    // A missing key field throws before the walk starts, so the list's cursor has not moved yet.
    Field& key = list.fieldByName(keyField);
    std::vector<Field*> shown;
    // Without list fields, the key field itself is the only column.
    for (const std::string& name : SplitListFields(listFields.empty() ? keyField : listFields))
        shown.push_back(&list.fieldByName(name));
    for (list.first(); !list.eof(); list.next()) {
        // Keys and columns are filled in step, so index i in both vectors is the same record.
        rows.keys.push_back(key.value());
        QStringList columns;
        for (Field* field : shown)
            columns << OemToQString(field->asString());
        rows.columns.push_back(columns);
    }
    return rows;
}

void LookupColumnsDelegate::fitColumns(const std::vector<QStringList>& rows, const QFontMetrics& metrics)
{
    widths_.clear();
    for (const QStringList& row : rows) {
        // Rows may differ in column count; widths grow to the longest row, each new column
        // starting at 0.
        if (widths_.size() < static_cast<std::size_t>(row.size()))
            widths_.resize(static_cast<std::size_t>(row.size()), 0);
        // A column is as wide as its widest text plus padding on both sides: texts of 30 and 50
        // pixels give 58.
        for (int column = 0; column < row.size(); ++column)
            widths_[static_cast<std::size_t>(column)] = std::max(
                widths_[static_cast<std::size_t>(column)], metrics.horizontalAdvance(row[column]) + 2 * kColumnPadding);
    }
}

int LookupColumnsDelegate::totalWidth() const
{
    return std::accumulate(widths_.begin(), widths_.end(), 0);
}

int LookupColumnsDelegate::columnWidth(int column) const
{
    // Past the last fitted column, and for negative columns, the width is 0.
    return column >= 0 && column < static_cast<int>(widths_.size()) ? widths_[static_cast<std::size_t>(column)] : 0;
}

void LookupColumnsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The item's background and selection as the style draws them, without its one-line text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With the text cleared, the style draws only the item's background, selection and focus.
    background.text.clear();
    const QWidget* widget = option.widget;
    // Without a view widget, the application's style draws the item.
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QStringList columns = index.data(ColumnsRole).toStringList();
    const bool selected = option.state & QStyle::State_Selected;
    // Saving and restoring the painter keeps this item's pen and font from reaching the next item.
    painter->save();
    painter->setFont(option.font);
    QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // A disabled item uses the disabled text color even when selected.
    if (!(option.state & QStyle::State_Enabled))
        text = option.palette.color(QPalette::Disabled, QPalette::Text);
    int left = option.rect.left();
    for (int column = 0; column < columns.size(); ++column) {
        const int width = columnWidth(column);
        if (column > 0) {
            // The line between two columns.
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(left, option.rect.top(), left, option.rect.bottom());
        }
        painter->setPen(text);
        // The last column runs to the item's right edge; others end at their fitted width. With
        // widths 40 and 60, left 0 and right 200, column 0's text cell is 32 wide and column 1's
        // is 200-40-8 = 152.
        const int right = column + 1 == columns.size() ? option.rect.right() : left + width;
        // The cell's width is kept at 0 or more when a column is narrower than its padding.
        const QRect cell(left + kColumnPadding, option.rect.top(), std::max(right - left - 2 * kColumnPadding, 0),
                         option.rect.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, columns[column]);
        // Advancing by the fitted width, not by the text, keeps the columns lined up across rows.
        left += width;
    }
    painter->restore();
}

QSize LookupColumnsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The item is never narrower than all columns together.
    size.setWidth(std::max(size.width(), totalWidth()));
    return size;
}

} // namespace tevra::cards
