// What both lookup controls offer alike (see LookupControl.h).
#include "editor/cards/dataaware/LookupControl.h"

#include "editor/cards/dataaware/LookupColumns.h"

#include <QAbstractItemView>

namespace tevra::cards {

// The binding calls `showField` whenever the field changed elsewhere and after the rows were read
// again.
LookupControl::LookupControl() : binding_([this] { showField(); }) {}

void LookupControl::setDataSource(DataSource* source)
{
    binding_.setDataSource(source);
    // The value is shown at once for the new source or field.
    showField();
}

void LookupControl::setDataField(const std::string& name)
{
    binding_.setDataField(name);
    showField();
}

void LookupControl::setListSource(DataSource* source)
{
    binding_.setListSource(source);
    // A new list source means the rows are read again.
    reloadList();
}

void LookupControl::reloadList()
{
    binding_.reload([this] { clearRows(); }, [this](const std::vector<QStringList>& rows) { addRows(rows); });
}

void LookupControl::showField()
{
    binding_.showRow([this](int row) { selectRow(row); });
}

bool LookupControl::fitColumns(QAbstractItemView& view, const std::vector<QStringList>& rows)
{
    // With one list field, the view keeps its own delegate.
    if (!binding_.showsColumns())
        return false;
    if (!columns_) {
        // The delegate is made once and owned by `view` as its Qt parent; later calls only fit the
        // columns again.
        columns_ = new LookupColumnsDelegate(&view);
        view.setItemDelegate(columns_);
    }
    columns_->fitColumns(rows, view.fontMetrics());
    return true;
}

} // namespace tevra::cards
