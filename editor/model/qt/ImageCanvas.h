// A canvas over a persistent back-buffer image. Thin lines and rectangles are set pixel by
// pixel, so a figure drawn twice in not-XOR mode leaves the image exactly as it was.
#pragma once

#include "editor/model/document/Canvas.h"

#include <QFont>
#include <QImage>

namespace tevra::model {

class ImageCanvas : public Canvas {
public:
    ImageCanvas(int32_t width, int32_t height);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    // The font texts are written with when the canvas font has no height, and the family of
    // texts whose face is not named (a pinned font in tests).
    void setFont(const QFont& font) { font_ = font; }

    int32_t width() const override { return image_.width(); }
    int32_t height() const override { return image_.height(); }
    void moveTo(int32_t x, int32_t y) override;
    void lineTo(int32_t x, int32_t y) override;
    void polyline(const std::vector<PixelPoint>& points) override;
    void polygon(const std::vector<PixelPoint>& points) override;
    void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void textOut(int32_t x, int32_t y, const std::string& ansiText) override;
    int32_t textWidth(const std::string& ansiText) const override;
    int32_t textHeight(const std::string& ansiText) const override;

    // Fills the whole image with a colour word.
    void clear(Colour colour);

private:
    void plot(int32_t x, int32_t y, uint32_t rgb, PenMode mode);
    void span(int32_t left, int32_t right, int32_t y, uint32_t rgb, PenMode mode); // left..right-1
    void thinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    bool penDrawsAt(int step) const;
    void setUpPainter(class QPainter& painter, bool withPen, bool withBrush) const;
    QFont currentFont() const;

    QImage image_;
    QFont font_;
    PixelPoint current_;
};

} // namespace tevra::model
