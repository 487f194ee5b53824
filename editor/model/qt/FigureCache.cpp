// The sprites of small figures: keys, lookup and the pixel copy onto the back buffer.
#include "editor/model/qt/FigureCache.h"

#include <algorithm>

namespace tevra::model {

bool FigureKey::operator==(const FigureKey& other) const
{
    // Points compare as whole vectors, so keys are equal only when they have the same points in
    // the same order.
    return kind == other.kind && points == other.points && penRgb == other.penRgb && penWidth == other.penWidth &&
           penStyle == other.penStyle && brushRgb == other.brushRgb && brushStyle == other.brushStyle;
}

// The hash mixes exactly the fields that operator== compares, so equal keys always hash alike.
size_t FigureKeyHash::operator()(const FigureKey& key) const
{
    // FNV-1a over the fields that tell figures apart.
    uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ULL;
    };
    mix(static_cast<uint64_t>(key.kind));
    for (const PixelPoint& p : key.points) {
        // Negative coordinates are cast to uint32_t, so they mix as their two's-complement bit
        // patterns.
        mix(static_cast<uint32_t>(p.x));
        mix(static_cast<uint32_t>(p.y));
    }
    mix(key.penRgb);
    mix(static_cast<uint32_t>(key.penWidth));
    mix(static_cast<uint64_t>(key.penStyle));
    mix(key.brushRgb);
    mix(static_cast<uint64_t>(key.brushStyle));
    return static_cast<size_t>(hash);
}

const FigureSprite* FigureCache::find(const FigureKey& key) const
{
    auto it = sprites_.find(key);
    return it == sprites_.end() ? nullptr : &it->second;
}

const FigureSprite& FigureCache::keep(FigureKey key, FigureSprite sprite)
{
    // Once 1024 sprites are held, the cache is emptied before inserting. Every sprite pointer or
    // reference handed out earlier stops being valid then.
    if (sprites_.size() >= kMaxSprites)
        sprites_.clear();
    // An existing entry under an equal key is replaced. The returned reference is to the stored
    // sprite.
    return sprites_.insert_or_assign(std::move(key), std::move(sprite)).first->second;
}

void CopySprite(const QImage& sprite, int32_t x, int32_t y, QImage& target, const PixelRect& clip)
{
    // Example: with clip.top 10 and y 4, the first row is max(10 − 4, 0) = 6, so sprite rows 0 to
    // 5 lie above the clip and are skipped.
    const int32_t firstRow = std::max(std::max(0, clip.top) - y, 0);
    // The last row is bounded by the sprite's own height and by the target's lower edge or the
    // clip's, whichever is higher up.
    const int32_t lastRow = std::min(sprite.height(), std::min(target.height(), clip.bottom) - y);
    const int32_t firstColumn = std::max(std::max(0, clip.left) - x, 0);
    const int32_t lastColumn = std::min(sprite.width(), std::min(target.width(), clip.right) - x);
    const uchar* fromBits = sprite.constBits();
    uchar* toBits = target.bits(); // one detach check for the whole copy
    const qsizetype fromStride = sprite.bytesPerLine();
    const qsizetype toStride = target.bytesPerLine();
    for (int32_t row = firstRow; row < lastRow; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(fromBits + row * fromStride);
        auto* to = reinterpret_cast<QRgb*>(toBits + (y + row) * toStride);
        // Pixels with zero alpha are left untouched on the target. Every other pixel is written
        // with its alpha forced to opaque.
        for (int32_t column = firstColumn; column < lastColumn; ++column)
            if (qAlpha(from[column]) != 0)
                to[x + column] = 0xFF000000u | from[column];
    }
}

} // namespace tevra::model
