// World points, pixel rectangles and the rounding rules shared by the scheme model.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tevra::model {

// A point in world units (millimetres on the ground), y growing upwards.
struct WorldPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};

using PointArray = std::vector<WorldPoint>;

// The corners of the rectangle round some world points: top-left (smallest x, largest y) and
// bottom-right (largest x, smallest y).
struct WorldBounds {
    WorldPoint topLeft;
    WorldPoint bottomRight;
};

// The bounds of a point list that is not empty.
inline WorldBounds BoundsOf(const PointArray& points)
{
    WorldBounds bounds{points.front(), points.front()};
    for (const WorldPoint& p : points) {
        bounds.topLeft.x = std::min(bounds.topLeft.x, p.x);
        bounds.topLeft.y = std::max(bounds.topLeft.y, p.y);
        bounds.bottomRight.x = std::max(bounds.bottomRight.x, p.x);
        bounds.bottomRight.y = std::min(bounds.bottomRight.y, p.y);
    }
    return bounds;
}

// A point in screen pixels, y growing downwards.
struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// A pixel rectangle: left, top, right, bottom with top <= bottom.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// True when the two rectangles meet, borders included.
inline bool rectsMeet(const PixelRect& a, const PixelRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The value, or the nearest end of the int32 range when it lies beyond: pixel sums of measures
// that may themselves have saturated.
inline int32_t saturate32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// "Round": to the nearest integer, halves to the even neighbour.
// Values beyond the int32 range give its nearest end; NaN gives 0.
inline int32_t roundEven(long double value)
{
    if (std::isnan(value))
        return 0;
    // rint rounds in the current rounding mode, which this program never changes: to nearest,
    // halves to even, the value nearbyint gives, without its saving and restoring of the
    // floating-point state (some 130 ns a call, most of a full view's painting time).
    const long double rounded = std::rintl(value);
    if (rounded >= 2147483647.0L)
        return INT32_MAX;
    if (rounded <= -2147483648.0L)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// Direction of the vector from the second point to the first, counter-clockwise as seen on a
// screen whose y grows downwards; radians in [0, 2*pi), 0 when the points coincide.
double VectorAngleScreen(double x1, double y1, double x2, double y2);
// The same direction counted with y growing upwards.
double VectorAngle(double x1, double y1, double x2, double y2);

} // namespace tevra::model
