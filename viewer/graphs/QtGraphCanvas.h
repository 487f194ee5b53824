// A graph canvas on a QPainter: the screen bitmap, printer pages and
// preview pages are all drawn through it.
#pragma once

#include "viewer/interfaces/GraphCanvas.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;
class QPaintDevice;

namespace viewer {

class QtGraphCanvas : public GraphCanvas {
public:
    // The painter's current font is the normal face.
    explicit QtGraphCanvas(QPainter& painter);

    void SetPen(GraphColour colour, int width, PenStyle style) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void FillWhite(int left, int top, int right, int bottom) override;
    void Frame(int left, int top, int right, int bottom) override;
    void HatchedPolygon(const std::array<GraphPoint, 4>& points, GraphColour colour, bool opaqueBackground) override;
    void SetFont(bool bold, int pointSize) override;
    void Text(int x, int y, std::string_view text) override;
    void UprightText(int x, int y, std::string_view text) override;
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;

private:
    QPainter& painter_;
    // Metrics of the current font on the painter's device, kept between
    // texts: labels are measured and written by the hundred.
    QFontMetrics metrics_;
};

// Measures texts for a paint device without painting on it: the printed pages are laid out
// before the print begins. Every drawing call does nothing.
class QtGraphMetrics : public GraphCanvas {
public:
    QtGraphMetrics(const QFont& font, QPaintDevice* device);

    void SetPen(GraphColour, int, PenStyle) override {}
    void Line(int, int, int, int) override {}
    void FillWhite(int, int, int, int) override {}
    void Frame(int, int, int, int) override {}
    void HatchedPolygon(const std::array<GraphPoint, 4>&, GraphColour, bool) override {}
    void SetFont(bool bold, int pointSize) override;
    void Text(int, int, std::string_view) override {}
    void UprightText(int, int, std::string_view) override {}
    int TextWidth(std::string_view text) override;
    int TextHeight(std::string_view text) override;

private:
    QFont font_;
    QPaintDevice* device_;
    QFontMetrics metrics_;
};

} // namespace viewer
