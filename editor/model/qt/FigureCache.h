// Small figures that Qt rasterises (ellipses, wide lines, polygon fills), kept as sprites.
//
// A scheme draws the same few figures thousands of times: every object of a kind is the same
// symbol at one scale, and at a small scale most pipes are a few pixels long. Rasterising each
// of them anew through QPainter is most of a full view's painting time. A figure is keyed by
// its kind, its points relative to its top-left corner and its pen and brush; the first time
// it is drawn onto a transparent sprite, and every time it is copied from there pixel by pixel.
// Drawing is aliased and opaque, so a sprite pixel is either the figure's colour or untouched,
// and the copy leaves the image exactly as drawing it there would.
#pragma once

#include "editor/model/core/Geometry.h"
#include "editor/model/core/Canvas.h"

#include <QImage>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tevra::model {

enum class FigureKind : uint8_t { Ellipse, Line, Polyline, PolygonFill, PolygonOutline };

struct FigureKey {
    FigureKind kind = FigureKind::Ellipse;
    std::vector<PixelPoint> points; // relative to the figure's origin
    uint32_t penRgb = 0;
    int32_t penWidth = 1;
    PenStyle penStyle = PenStyle::Solid;
    uint32_t brushRgb = 0;
    BrushStyle brushStyle = BrushStyle::Solid;

    bool operator==(const FigureKey& other) const;
};

struct FigureKeyHash {
    size_t operator()(const FigureKey& key) const;
};

// A figure drawn once: the sprite and where its pixel (0, 0) lies relative to the figure's origin.
struct FigureSprite {
    QImage image;
    PixelPoint offset;
};

class FigureCache {
public:
    // Figures larger than this on either side are drawn straight on the image.
    static constexpr int32_t kLargestSide = 64;
    // At most this many sprites are kept; when full the cache starts again empty.
    static constexpr size_t kMaxSprites = 1024;

    const FigureSprite* find(const FigureKey& key) const;
    const FigureSprite& keep(FigureKey key, FigureSprite sprite);
    size_t size() const { return sprites_.size(); }

private:
    std::unordered_map<FigureKey, FigureSprite, FigureKeyHash> sprites_;
};

// Copies the sprite's drawn pixels onto `target` with its pixel (0, 0) at (x, y), clipped to the
// target and to `clip`.
void CopySprite(const QImage& sprite, int32_t x, int32_t y, QImage& target, const PixelRect& clip);

} // namespace tevra::model
