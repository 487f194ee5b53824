// A finished report apart from any window: its header, the column texts,
// the alignments and the title lines; how it is measured for a canvas, cut
// into printer pages (row pages x column pages) and how one page is drawn.
// Texts are code page 1251 bytes.
#pragma once

#include "ReportHeader.h"

#include <memory>
#include <string>
#include <vector>

namespace viewer {

struct ReportBody {
    ReportBody(std::string headerDescription, std::vector<std::vector<std::string>> columnTexts,
               const std::string& alignmentString, std::vector<std::string> labels, std::vector<std::string> values,
               int fixed);

    std::string description; // as the window was created with
    std::unique_ptr<TMainHeader> header;
    std::vector<std::vector<std::string>> columns; // one list per column, one text per data row
    std::vector<unsigned char> alignment;          // per header column: kAlign... of the data cells
    std::vector<std::string> titleLabels;
    std::vector<std::string> titleValues;
    int fixedColumns = 1;

    std::size_t ColumnCount() const { return header->columns.size(); }
    std::size_t RowCount() const { return columns.empty() ? 0 : columns.front().size(); }
    // The text of a data cell; empty where a column list is short.
    const std::string& Text(std::size_t row, std::size_t column) const;
    // The width of a column on a canvas (0 screen, 1 printer), after Measure.
    int ColumnWidth(std::size_t column, int index) const;
    // False when the header has more columns than there are column lists.
    bool ColumnsComplete() const { return columns.size() >= ColumnCount(); }
};

// The alignment letter of a column: "<" left, "!" centre, ">" right; any
// other or a missing letter leaves it unset (drawn as left).
unsigned char AlignmentOf(const std::string& alignmentString, std::size_t column);

// Every leaf's width becomes its widest data text + 3 (not bold), then the
// header is laid out bold for that canvas.
void MeasureReport(ReportCanvas& canvas, ReportBody& body, int index);

// Where the pages of a report begin: the first column of every column page
// and the first data row of every row page.
struct PageBreaks {
    std::vector<std::size_t> columnStarts;
    std::vector<std::size_t> rowStarts;
    int rowHeight = 0;
    int titleHeight = 0;

    int ColumnPages() const { return static_cast<int>(columnStarts.size()); }
    int RowPages() const { return static_cast<int>(rowStarts.size()); }
    int PageCount() const { return ColumnPages() * RowPages(); }
    // Page n (from 1) as (row page, column page), both from 1: the column
    // pages of a row page follow each other.
    int RowPageOf(int page) const { return (page - 1) / ColumnPages() + 1; }
    int ColumnPageOf(int page) const { return (page - 1) % ColumnPages() + 1; }
};

struct PageFrame {
    int width = 0; // the printer page, in its units
    int height = 0;
    int left = 0; // the page set-up's offsets
    int top = 0;
};

// Measures the report for the printer (index 1) and cuts it into pages.
PageBreaks Paginate(ReportCanvas& canvas, ReportBody& body, const PageFrame& frame);

// Draws one page (row page and column page from 1) after Paginate.
void DrawReportPage(ReportCanvas& canvas, ReportBody& body, const PageBreaks& breaks, int rowPage, int columnPage,
                    const PageFrame& frame);

// The title block: one band of `lineHeight` per line from `top`; the bold
// label from x = `labelLeft`, the value from `valueBase` + the label's
// width (the screen draws labels 1 pixel in, the printer at the offset).
void DrawTitleLines(ReportCanvas& canvas, const ReportBody& body, int labelLeft, int valueBase, int top, int right,
                    int lineHeight);

} // namespace viewer
