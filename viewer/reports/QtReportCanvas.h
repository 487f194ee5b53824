// A report canvas on a QPainter: the screen's report grid and the printer
// page both draw through it. Texts arrive as code page 1251 bytes.
#pragma once

#include "ReportCanvas.h"

#include <QColor>

class QPainter;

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

private:
    QPainter& painter_;
    QColor highlight_;
};

} // namespace viewer
