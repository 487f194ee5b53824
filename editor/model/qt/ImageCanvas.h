// A canvas over a persistent back-buffer image. Thin lines and rectangles are set pixel by
// pixel, so a figure drawn twice in not-XOR mode leaves the image exactly as it was. What Qt
// rasterises goes through one painter kept open between calls (ended whenever the image is
// handed out); small figures drawn in copy mode come from the figure cache.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/qt/FigureCache.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tevra::model {

class ImageCanvas : public Canvas {
public:
    ImageCanvas(int32_t width, int32_t height);
    ImageCanvas(ImageCanvas&& other) noexcept;
    ImageCanvas& operator=(ImageCanvas&& other) noexcept;
    ~ImageCanvas() override;

    // The image, with every drawing done so far in it (the canvas's painter is ended first).
    QImage& image();
    const QImage& image() const;

    // The font texts are written with when the canvas font has no height, and the family of
    // texts whose face is not named (a pinned font in tests).
    void setFont(const QFont& font);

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

    // Fills the image with a colour word (only the clip area while one is set).
    void clear(Colour colour);

    // Moves the image's pixels by (dx, dy), as a window scrolls its contents; the part that comes
    // into view keeps its old pixels until it is painted again. A move of the whole width or
    // height or more leaves the image as it is: everything has to be painted again then.
    void scroll(int32_t dx, int32_t dy);
    // Confines every drawing, clearing included, to `area` (cut to the image) until clearClip, so
    // that a strip can be painted again alone.
    void setClip(const PixelRect& area);
    void clearClip();

private:
    // A font texts are measured and written with, and its line measures.
    struct TextFont {
        QFont font;
        int32_t ascent = 0;
        int32_t height = 0;
    };

    // The image's pixels for the drawing call under way (one detach check per call, not one
    // per pixel); plot and span write through them.
    void takePixels();
    void applyClip(QPainter& painter) const;
    void plot(int32_t x, int32_t y, uint32_t rgb, PenMode mode);
    void span(int32_t left, int32_t right, int32_t y, uint32_t rgb, PenMode mode); // left..right-1
    void thinLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Of every `period` pixels along a thin line the pen sets the first `on`.
    struct ThinPattern {
        int32_t on;
        int32_t period;
    };
    ThinPattern thinPattern() const;
    void setUpPainter(QPainter& painter, bool withPen, bool withBrush) const;
    QFont currentFont() const;
    // What names the current font in the cache of text measures (`textWidth`, `textHeight`);
    // made again only when the font changed since the last measure.
    const std::string& measureFontKey() const;
    // The current font as Qt makes it, kept by its measure key for the run.
    const TextFont& textFont() const;
    // The widths measured so far in the current font, by text.
    std::unordered_map<std::string, int32_t>& widthsInFont() const;
    // The canvas's painter on the image, begun on first use.
    QPainter& painter();
    void endPainting() const;
    // Draws a figure Qt rasterises from its points: copied from the figure cache when it is
    // small and drawn in copy mode, else drawn with `draw` straight on the image.
    void drawFigure(FigureKind kind, const std::vector<PixelPoint>& points, bool withPen, bool withBrush,
                    const std::function<void(QPainter&, const std::vector<PixelPoint>&)>& draw);
    // Draws a figure that the clip (or, for a dashed or dotted pen, the image's edge) cuts as if
    // nothing cut it, and keeps what lies in the clip: Qt cutting a stroke starts its dots
    // elsewhere, so the part in view would differ from the same figure drawn whole and then
    // scrolled into view. `box` holds the figure with its pen.
    void drawWhole(const PixelRect& box, const std::vector<PixelPoint>& points, bool withPen, bool withBrush,
                   const std::function<void(QPainter&, const std::vector<PixelPoint>&)>& draw);
    // Cut figures larger than this (in pixels) are drawn cut: a figure far past the view would
    // need an image as large.
    static constexpr int64_t kLargestWholeArea = int64_t{1} << 20;

    QImage image_;
    QFont font_;
    std::string fontKey_; // font_.key(), taken when the font is set
    // The Qt fonts by measure key: a QFont made afresh finds its glyph engine again at its first
    // measure or paint, one kept finds it once.
    mutable std::unordered_map<std::string, TextFont> textFonts_;
    // The last font measured with and its measure key (valid while measuredWith_ is set).
    mutable std::optional<FontState> measuredWith_;
    mutable std::string measureKey_;
    // The widths of the font last measured with, and the times the widths were emptied then
    // (set again after either changes).
    mutable std::unordered_map<std::string, int32_t>* fontWidths_ = nullptr;
    mutable uint64_t fontWidthsGeneration_ = 0;
    PixelPoint current_;
    mutable std::unique_ptr<QPainter> painter_;
    // The measure key of the font last given to the painter (empty while it has none).
    mutable std::string painterFontKey_;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    PixelRect clip_; // where drawing may write: the whole image unless a clip is set
    bool clipped_ = false;
    FigureCache figures_;
};

} // namespace tevra::model
