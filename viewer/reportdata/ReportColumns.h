// The text cells of a report, column by column, and the result a report
// reader gives back. Texts are code page 1251 bytes, as the viewer holds
// every table text; each row adds exactly one text to every column, so all
// columns stay the same length.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace viewer {

class ReportColumns {
public:
    ReportColumns() = default;
    explicit ReportColumns(std::size_t columnCount) : columns_(columnCount) {}

    std::size_t ColumnCount() const { return columns_.size(); }
    std::size_t RowCount() const { return columns_.empty() ? 0 : columns_.front().size(); }

    // Appends an empty text to every column and returns the new row's index.
    std::size_t StartRow();
    // Replaces one text of a row; a column beyond the report is ignored so a
    // shortened layout never crashes a reader.
    void Set(std::size_t row, std::size_t column, std::string text);
    // Appends a whole row: the given texts, then empty ones.
    void AddRow(const std::vector<std::string>& cells);
    // Removes the last row (a row that was started but stayed empty).
    void DropLastRow();

    const std::string& Cell(std::size_t row, std::size_t column) const { return columns_.at(column).at(row); }
    const std::vector<std::vector<std::string>>& All() const { return columns_; }

private:
    std::vector<std::vector<std::string>> columns_;
};

// How a reader ended. A reader shows its own message when there is nothing
// to report; a table it could not open is named so the builder can say so.
struct ReadResult {
    enum Status { Ok, NothingToShow, TableError };
    Status status = Ok;
    std::string fileName; // the table that did not open (TableError)

    static ReadResult Success() { return {}; }
    static ReadResult Nothing() { return {NothingToShow, {}}; }
    static ReadResult CannotOpen(std::string file) { return {TableError, std::move(file)}; }
    bool ok() const { return status == Ok; }
};

} // namespace viewer
