// A scheme canvas over a QPainter, for surfaces that are not the editor's back buffer: the
// printer and the recorded pages of the print preview. Lines, figures and texts go straight to
// the painter at the surface's own resolution. Paper has no XOR: a not-XOR pen draws like a
// copying one (printing draws no selection marks or rubber bands).
#pragma once

#include "editor/model/core/Canvas.h"

#include <QFont>

class QPainter;

namespace tevra::app {

class PainterCanvas : public model::Canvas {
public:
    // The painter must be active; its current font is the surface's own font (texts whose font
    // has no height use it).
    explicit PainterCanvas(QPainter& painter);

    QPainter& painter() const { return painter_; }

    int32_t width() const override;
    int32_t height() const override;
    void moveTo(int32_t x, int32_t y) override;
    void lineTo(int32_t x, int32_t y) override;
    void polyline(const std::vector<model::PixelPoint>& points) override;
    void polygon(const std::vector<model::PixelPoint>& points) override;
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void textOut(int32_t x, int32_t y, const std::string& ansiText) override;
    int32_t textWidth(const std::string& ansiText) const override;
    int32_t textHeight(const std::string& ansiText) const override;

private:
    void usePen();
    void useBrush();
    QFont currentFont() const;

    QPainter& painter_;
    QFont surfaceFont_;
    model::PixelPoint current_;
};

} // namespace tevra::app
