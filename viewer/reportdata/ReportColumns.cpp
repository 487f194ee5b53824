// Report cells (see ReportColumns.h).
#include "ReportColumns.h"

namespace viewer {

std::size_t ReportColumns::StartRow()
{
    // The index is the row count before appending; with no columns it is 0 on every call.
    const std::size_t row = RowCount();
    for (auto& column : columns_)
        column.emplace_back();
    return row;
}

void ReportColumns::Set(std::size_t row, std::size_t column, std::string text)
{
    // Rows past the end are ignored as well, so a Set before StartRow writes nothing.
    if (column >= columns_.size() || row >= columns_[column].size())
        return;
    columns_[column][row] = std::move(text);
}

void ReportColumns::AddRow(const std::vector<std::string>& cells)
{
    const std::size_t row = StartRow();
    // Cells past the column count are dropped by Set.
    for (std::size_t c = 0; c < cells.size(); ++c)
        Set(row, c, cells[c]);
}

void ReportColumns::DropLastRow()
{
    for (auto& column : columns_) {
        if (!column.empty())
            column.pop_back();
    }
}

} // namespace viewer
