// Report measuring, pagination and page drawing (see ReportPages.h).
#include "ReportPages.h"

#include "ReportText.h"

#include <algorithm>

namespace viewer {

namespace {

constexpr int kPrinter = 1;

const std::string kNoText;

// The range of items [starts[i], starts[i + 1]) of page i (from 0).
std::size_t PageEnd(const std::vector<std::size_t>& starts, std::size_t page, std::size_t count)
{
    return page + 1 < starts.size() ? starts[page + 1] : count;
}

} // namespace

ReportBody::ReportBody(std::string headerDescription, std::vector<std::vector<std::string>> columnTexts,
                       const std::string& alignmentString, std::vector<std::string> labels,
                       std::vector<std::string> values, int fixed)
    : description(std::move(headerDescription)),
      header(std::make_unique<TMainHeader>(nullptr, description)),
      columns(std::move(columnTexts)),
      titleLabels(std::move(labels)),
      titleValues(std::move(values)),
      fixedColumns(fixed)
{
    for (std::size_t c = 0; c < header->columns.size(); ++c)
        alignment.push_back(AlignmentOf(alignmentString, c));
}

const std::string& ReportBody::Text(std::size_t row, std::size_t column) const
{
    if (column >= columns.size() || row >= columns[column].size())
        return kNoText;
    return columns[column][row];
}

int ReportBody::ColumnWidth(std::size_t column, int index) const
{
    return header->columns.at(column)->leaf->geometry[index].width;
}

unsigned char AlignmentOf(const std::string& alignmentString, std::size_t column)
{
    if (column >= alignmentString.size())
        return kAlignUnset;
    switch (alignmentString[column]) {
    case '<':
        return kAlignStart;
    case '!':
        return kAlignMiddle;
    case '>':
        return kAlignEnd;
    default:
        return kAlignUnset;
    }
}

void MeasureReport(ReportCanvas& canvas, ReportBody& body, int index)
{
    SetWidthAll(*body.header, 0, index);
    canvas.SetBold(false);
    for (std::size_t c = 0; c < body.ColumnCount(); ++c) {
        int widest = 0;
        for (std::size_t r = 0; r < body.RowCount(); ++r)
            widest = std::max(widest, canvas.TextWidth(body.Text(r, c)));
        body.header->columns[c]->leaf->geometry[index].width = widest + canvas.Pixels(3);
    }
    canvas.SetBold(true);
    body.header->LayoutHeader(canvas, index);
    canvas.SetBold(false);
}

PageBreaks Paginate(ReportCanvas& canvas, ReportBody& body, const PageFrame& frame)
{
    MeasureReport(canvas, body, kPrinter);
    PageBreaks breaks;

    // Column pages: a column that does not fit starts a new page; one wider
    // than the page stands alone on its page.
    const int availableWidth = frame.width - frame.left;
    int used = 0;
    for (std::size_t c = 0; c < body.ColumnCount(); ++c) {
        const int width = body.ColumnWidth(c, kPrinter);
        if (breaks.columnStarts.empty() || used + width > availableWidth) {
            breaks.columnStarts.push_back(c);
            used = 0;
        }
        used += width;
    }
    if (breaks.columnStarts.empty())
        breaks.columnStarts.push_back(0);

    // Row pages: the first holds the title lines, every page the header.
    canvas.SetBold(false);
    breaks.rowHeight = canvas.TextHeight("O");
    breaks.titleHeight = static_cast<int>(body.titleLabels.size()) * breaks.rowHeight;
    const int availableHeight = frame.height - frame.top;
    breaks.rowStarts.push_back(0);
    int height = breaks.titleHeight + body.header->totalHeight;
    std::size_t onPage = 0;
    for (std::size_t r = 0; r < body.RowCount(); ++r) {
        if (onPage > 0 && height + breaks.rowHeight > availableHeight) {
            breaks.rowStarts.push_back(r);
            height = body.header->totalHeight;
            onPage = 0;
        }
        height += breaks.rowHeight;
        ++onPage;
    }
    return breaks;
}

void DrawTitleLines(ReportCanvas& canvas, const ReportBody& body, int labelLeft, int valueBase, int top, int right,
                    int lineHeight)
{
    for (std::size_t k = 0; k < body.titleLabels.size(); ++k) {
        const int y = top + static_cast<int>(k) * lineHeight;
        canvas.SetBold(true);
        const std::string& label = body.titleLabels[k];
        const int labelWidth = canvas.TextWidth(label);
        DrawReportText(kAlignStart, kAlignMiddle, label, 0,
                       {labelLeft, y, std::max(labelLeft + labelWidth + canvas.Pixels(2), right), y + lineHeight},
                       canvas);
        canvas.SetBold(false);
        const std::string& value = k < body.titleValues.size() ? body.titleValues[k] : kNoText;
        DrawReportText(kAlignStart, kAlignMiddle, value, 0, {valueBase + labelWidth, y, right, y + lineHeight}, canvas);
    }
}

void DrawReportPage(ReportCanvas& canvas, ReportBody& body, const PageBreaks& breaks, int rowPage, int columnPage,
                    const PageFrame& frame)
{
    const std::size_t colPage = static_cast<std::size_t>(columnPage - 1);
    const std::size_t rPage = static_cast<std::size_t>(rowPage - 1);
    if (colPage >= breaks.columnStarts.size() || rPage >= breaks.rowStarts.size())
        return;
    const std::size_t firstColumn = breaks.columnStarts[colPage];
    const std::size_t endColumn = PageEnd(breaks.columnStarts, colPage, body.ColumnCount());
    const std::size_t firstRow = breaks.rowStarts[rPage];
    const std::size_t endRow = PageEnd(breaks.rowStarts, rPage, body.RowCount());

    int top = frame.top;
    if (rowPage == 1) {
        // The title's height is kept on every column page of the first row
        // page; its text is drawn on the first only.
        if (columnPage == 1)
            DrawTitleLines(canvas, body, frame.left, frame.left, top, frame.width, breaks.rowHeight);
        top += breaks.titleHeight;
    }
    const int headerBottom = top + body.header->totalHeight;
    body.header->firstVisible[kPrinter] = static_cast<int>(firstColumn);

    int x = frame.left + canvas.Pixels(1);
    int right = x;
    for (std::size_t c = firstColumn; c < endColumn; ++c)
        right += body.ColumnWidth(c, kPrinter);
    for (std::size_t c = firstColumn; c < endColumn; ++c) {
        const int width = body.ColumnWidth(c, kPrinter);
        canvas.SetBold(true);
        body.header->DrawColumnHeader(canvas, c, x, headerBottom, kPrinter, right);
        canvas.SetBold(false);
        int y = headerBottom;
        for (std::size_t r = firstRow; r < endRow; ++r) {
            unsigned borders = kBorderLeft | kBorderRight;
            if (r + 1 == endRow)
                borders |= kBorderBottom;
            DrawReportText(body.alignment[c], kAlignMiddle, body.Text(r, c), borders,
                           {x, y, x + width, y + breaks.rowHeight}, canvas);
            y += breaks.rowHeight;
        }
        x += width;
    }
}

} // namespace viewer
