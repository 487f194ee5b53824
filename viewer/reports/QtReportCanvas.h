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
    int Pixels(int screenPixels) override;
    // Paper: the painter's font is `screenTextHeight` pixels high on the
    // screen, and the report's gaps, margins and lines grow with it.
    void SetScreenTextHeight(int screenTextHeight);

private:
    QPainter& painter_;
    QColor highlight_;
    int textHeight_ = 0; // the painter's text height when the screen's was set
    int screenTextHeight_ = 0;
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
    int Pixels(int screenPixels) override;
    // As QtReportCanvas::SetScreenTextHeight.
    void SetScreenTextHeight(int screenTextHeight);

private:
    QFont font_;
    QPaintDevice* device_;
    int textHeight_ = 0;
    int screenTextHeight_ = 0;
};

} // namespace viewer
