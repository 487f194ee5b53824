// The report window's grid: row 0 is the multi-level header, the rows
// below are the report's data texts. The first columns (the report kind's
// fixed columns) never scroll sideways; the header row never scrolls up.
// Clicking or moving with the keys selects a whole row.
#pragma once

#include "viewer/reports/ReportPages.h"

#include <QAbstractScrollArea>

namespace viewer {

class ReportGrid : public QAbstractScrollArea {
public:
    ReportGrid(ReportBody& body, QWidget* parent = nullptr);

    // Measures the body for the screen with the grid's font and lays the
    // rows and columns out again.
    void Relayout();

    int SelectedRow() const { return selectedRow_; } // data row, -1 none
    void SelectRow(int dataRow);
    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    int FirstScrollColumn() const { return firstScrollColumn_; }
    int TopRow() const { return topRow_; }

    // Paints the visible part on any painter (the widget and the tests).
    void PaintContents(QPainter& painter, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FixedCount() const;
    int VisibleRows() const;
    void UpdateScrollBars();
    int RowAt(int y) const;

    ReportBody& body_;
    int rowHeight_ = 0;
    int headerHeight_ = 0;
    int selectedRow_ = -1;
    int firstScrollColumn_ = 0; // the left-most scrollable column shown
    int topRow_ = 0;
};

} // namespace viewer
