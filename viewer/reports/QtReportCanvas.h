// A report canvas on a QPainter: the screen's report grid and the printer
// page both draw through it. Texts arrive as code page 1251 bytes.
#pragma once

#include "ReportCanvas.h"

#include <QColor>
#include <QFont>

class QPainter;
class QPaintDevice;

namespace viewer {

class QtReportCanvas : public ReportCanvas {
public:
    // `highlight` is the colour of the raised look's inner lines (the
    // platform's button highlight).
    explicit QtReportCanvas(QPainter& painter, QColor highlight = QColor(Qt::white));

    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void TextOut(int x, int y, std::string_view text, const ReportRect& clip) override;
    void Line(int x1, int y1, int x2, int y2, LineColour colour) override;
    void SetBold(bool bold) override;

private:
    QPainter& painter_;
    QColor highlight_;
};

// Measures texts for a paint device without painting on it: the printer's
// pages are laid out before the user agrees to print.
class QtMetricsCanvas : public ReportCanvas {
public:
    QtMetricsCanvas(const QFont& font, QPaintDevice* device);

    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;
    void TextOut(int, int, std::string_view, const ReportRect&) override {}
    void Line(int, int, int, int, LineColour) override {}
    void SetBold(bool bold) override { font_.setBold(bold); }

private:
    QFont font_;
    QPaintDevice* device_;
};

} // namespace viewer
