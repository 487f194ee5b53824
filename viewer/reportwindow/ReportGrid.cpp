// The report grid (see ReportGrid.h).
#include "ReportGrid.h"

#include "viewer/reports/QtReportCanvas.h"
#include "viewer/reports/ReportText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>

namespace viewer {

namespace {
// Index of the screen entry in the body's per-target measurements: MeasureReport, ColumnWidth and
// header firstVisible are all indexed by it.
constexpr int kScreen = 0;
} // namespace

// Tracking makes the scroll bars report their value while the thumb is dragged, so
// scrollContentsBy moves the rows and columns live.
ReportGrid::ReportGrid(ReportBody& body, QWidget* parent) : QAbstractScrollArea(parent), body_(body)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    QPalette white = viewport()->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(white);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    // Measures the body once so the first paint has row and header heights.
    Relayout();
}

int ReportGrid::FixedCount() const
{
    // Clamps fixedColumns to 0..ColumnCount, so a negative or oversized value cannot reach past
    // the columns.
    return std::clamp(body_.fixedColumns, 0, static_cast<int>(body_.ColumnCount()));
}

void ReportGrid::Relayout()
{
    QtMetricsCanvas canvas(font(), viewport());
    MeasureReport(canvas, body_, kScreen);
    // Row height is the height of "O" plus 3 pixels: 13-pixel text gives 16-pixel rows. The header
    // height is taken from the measured header.
    rowHeight_ = canvas.TextHeight("O") + 3;
    headerHeight_ = body_.header->totalHeight;
    // Keeps the first scrolled column from falling among the fixed columns after the body changes.
    firstScrollColumn_ = std::max(firstScrollColumn_, FixedCount());
    UpdateScrollBars();
    viewport()->update();
}

int ReportGrid::VisibleRows() const
{
    // The number of whole rows that fit below the header, at least 1. A 300 px viewport with a 60
    // px header and 16 px rows gives 15. The inner max avoids dividing by zero before measuring.
    return std::max(1, (viewport()->height() - headerHeight_) / std::max(rowHeight_, 1));
}

void ReportGrid::UpdateScrollBars()
{
    const int rows = static_cast<int>(body_.RowCount());
    // The vertical value is the top row, capped at rows minus visible rows so the last page fills
    // the view. The horizontal value is the first scrolled column, moving one column per step.
    verticalScrollBar()->setRange(0, std::max(0, rows - VisibleRows()));
    verticalScrollBar()->setPageStep(VisibleRows());
    const int columns = static_cast<int>(body_.ColumnCount());
    horizontalScrollBar()->setRange(FixedCount(), std::max(FixedCount(), columns - 1));
    horizontalScrollBar()->setPageStep(1);
    // The values are read back after the ranges are set, because setRange can move them.
    firstScrollColumn_ = std::clamp(horizontalScrollBar()->value(), FixedCount(), std::max(FixedCount(), columns - 1));
    topRow_ = verticalScrollBar()->value();
}

void ReportGrid::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored because the scroll bar values are already row and column
    // indices.
    firstScrollColumn_ = horizontalScrollBar()->value();
    topRow_ = verticalScrollBar()->value();
    viewport()->update();
}

void ReportGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void ReportGrid::PaintContents(QPainter& painter, const QRect& area)
{
    painter.setFont(font());
    QtReportCanvas canvas(painter, palette().color(QPalette::Light));
    // A spanning header cell that starts in a scrolled-away column shows
    // its left border at the first visible one.
    body_.header->firstVisible[kScreen] = firstScrollColumn_;

    // Fixed columns come first, then the columns from firstScrollColumn_ on. Drawing stops once x
    // passes the right edge of the area.
    std::vector<int> shown;
    for (int c = 0; c < FixedCount(); ++c)
        shown.push_back(c);
    for (int c = firstScrollColumn_; c < static_cast<int>(body_.ColumnCount()); ++c)
        shown.push_back(c);

    // One extra row is drawn so that a partly visible last row still shows.
    const int lastRow = std::min(static_cast<int>(body_.RowCount()), topRow_ + VisibleRows() + 1);
    const QColor selection = palette().color(QPalette::Highlight).lighter(170);
    // A header text runs on over the columns drawn after its own as far as they follow on from
    // it: the fixed columns end where scrolled-away columns are left out.
    int fixedRight = 0;
    for (int c = 0; c < FixedCount(); ++c)
        fixedRight += body_.ColumnWidth(static_cast<std::size_t>(c), kScreen);
    const bool columnsLeftOut = firstScrollColumn_ > FixedCount();
    int x = 0;
    for (int c : shown) {
        if (x > area.right())
            break;
        const int width = body_.ColumnWidth(static_cast<std::size_t>(c), kScreen);
        const bool fixed = c < FixedCount();
        const int runRight = fixed && columnsLeftOut ? fixedRight : area.right() + 1;
        canvas.SetBold(true);
        body_.header->DrawColumnHeader(canvas, static_cast<std::size_t>(c), x, headerHeight_ - 1, kScreen, runRight);
        canvas.SetBold(false);
        for (int r = topRow_; r < lastRow; ++r) {
            const int y = headerHeight_ + (r - topRow_) * rowHeight_;
            ReportRect rect{x, y - 1, x + width, y + rowHeight_};
            // The selected row gets a lightened highlight background, painted before its text.
            if (r == selectedRow_)
                painter.fillRect(QRect(x, y, width, rowHeight_), selection);
            unsigned borders = 0;
            // Fixed-column cells get raised left and top borders, and their rectangle gives up one
            // pixel on the right.
            if (fixed) {
                borders = kBorderLeft | kBorderTop | kBorderRaised;
                rect.right -= 1;
            }
            DrawReportText(body_.alignment[static_cast<std::size_t>(c)], kAlignMiddle,
                           body_.Text(static_cast<std::size_t>(r), static_cast<std::size_t>(c)), borders, rect, canvas);
        }
        x += width;
    }
}

void ReportGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    PaintContents(painter, viewport()->rect());
}

int ReportGrid::RowAt(int y) const
{
    // Returns -1 over the header, before measuring, or below the last row. For example, y=76 with
    // a 60 px header, 16 px rows and top row 10 gives row 11.
    if (y < headerHeight_ || rowHeight_ <= 0)
        return -1;
    const int row = topRow_ + (y - headerHeight_) / rowHeight_;
    return row < static_cast<int>(body_.RowCount()) ? row : -1;
}

// Clamps the row into range and scrolls only as far as needed to bring it into view. An empty body
// leaves the selection unchanged.
void ReportGrid::SelectRow(int dataRow)
{
    const int rows = static_cast<int>(body_.RowCount());
    if (rows == 0)
        return;
    selectedRow_ = std::clamp(dataRow, 0, rows - 1);
    if (selectedRow_ < topRow_)
        verticalScrollBar()->setValue(selectedRow_);
    if (selectedRow_ >= topRow_ + VisibleRows())
        verticalScrollBar()->setValue(selectedRow_ - VisibleRows() + 1);
    viewport()->update();
}

void ReportGrid::mousePressEvent(QMouseEvent* event)
{
    const int row = RowAt(static_cast<int>(event->position().y()));
    if (row >= 0)
        SelectRow(row);
}

void ReportGrid::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging with the left button keeps selecting the row under the pointer.
    if (event->buttons() & Qt::LeftButton)
        mousePressEvent(event);
}

void ReportGrid::keyPressEvent(QKeyEvent* event)
{
    const int page = VisibleRows();
    switch (event->key()) {
    case Qt::Key_Up:
        // With no selection (-1), Up asks for row -2, which SelectRow clamps to row 0. PageUp and
        // PageDown move by one screen of rows.
        SelectRow(selectedRow_ - 1);
        break;
    case Qt::Key_Down:
        SelectRow(selectedRow_ + 1);
        break;
    case Qt::Key_PageUp:
        SelectRow(selectedRow_ - page);
        break;
    case Qt::Key_PageDown:
        SelectRow(selectedRow_ + page);
        break;
    case Qt::Key_Home:
        SelectRow(0);
        break;
    case Qt::Key_End:
        SelectRow(static_cast<int>(body_.RowCount()) - 1);
        break;
    case Qt::Key_Left:
        // Left and Right scroll by one column, and the scroll bar keeps the value within its
        // range.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
        break;
    default:
        // Other keys go to the base class.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
}

} // namespace viewer
