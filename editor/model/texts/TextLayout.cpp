// Frame layout of a text block, the screen turn of its points and the inside test of its frame.
#include "editor/model/texts/TextLayout.h"
#include "editor/model/document/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tevra::model {

double TextAngleRadians(int32_t tenthsOfDegree)
{
    // For example, 900 tenths is 90 degrees, which is pi/2.
    return tenthsOfDegree / 10.0 * std::numbers::pi / 180.0;
}

PixelPoint TurnAboutScreen(PixelPoint point, PixelPoint centre, double radians)
{
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The point's angle about the centre plus the turn gives the new direction, and y is
    // subtracted because screen y grows downwards.
    const double d = VectorAngleScreen(point.x, point.y, centre.x, centre.y);
    return {saturate32(int64_t{centre.x} + roundEven(r * std::cos(d + radians))),
            saturate32(int64_t{centre.y} - roundEven(r * std::sin(d + radians)))};
}

DTextLayout LayOutText(const DTextParams& params, const Canvas& canvas)
{
    // A measure of a huge font saturates at the int32 maximum; the sums and products of measures
    // are worked out in 64 bits and saturate the same way.
    DTextLayout layout;
    // The width of an empty string is the floor, so widestLine stays -1 when no line is wider, for
    // instance when every line is empty.
    int32_t widest = canvas.textWidth("");
    for (size_t i = 0; i < params.lines.size(); ++i) {
        const int32_t lineWidth = canvas.textWidth(params.lines[i]);
        // The strict > keeps the first of several equally wide lines.
        if (lineWidth > widest) {
            widest = lineWidth;
            layout.widestLine = static_cast<int16_t>(i);
        }
    }
    // A tenth of the width of "W" is added; for example, a widest line of 120 with a "W" of 20
    // gives 122.
    const int32_t width = saturate32(int64_t{widest} + roundEven(0.1L * canvas.textWidth("W")));
    const int64_t lineHeight = canvas.textHeight("W");
    const auto count = static_cast<int64_t>(params.lines.size());
    int32_t height = saturate32(count * lineHeight);
    if ((params.style & kTextUnderline) != 0)
        height = saturate32(count * (lineHeight + roundEven(0.1L * lineHeight)));
    const int32_t right = saturate32(int64_t{width} + 2 * kTextMargin);
    layout.corners = {PixelPoint{0, 0}, PixelPoint{0, height}, PixelPoint{right, height}, PixelPoint{right, 0}};

    // The row shifts the block up by none, half or all of its height, and the column shifts it
    // left by none, half the width without margins, or the full right edge.
    int32_t up = 0;
    if (params.anchorRow() == 1)
        up = height / 2;
    else if (params.anchorRow() == 2)
        up = height;
    int32_t left = 0;
    if (params.anchorColumn() == 1)
        left = width / 2;
    else if (params.anchorColumn() == 2)
        left = right;
    for (PixelPoint& corner : layout.corners) {
        corner.x -= left;
        corner.y -= up;
        if (params.angle != 0)
            corner = TurnAboutScreen(corner, {0, 0}, TextAngleRadians(params.angle));
    }
    return layout;
}

bool FrameContains(const std::array<PixelPoint, 4>& frame, PixelPoint point)
{
    std::vector<double> crossings;
    for (size_t i = 0; i < frame.size(); ++i) {
        const PixelPoint a = frame[i];
        const PixelPoint b = frame[(i + 1) % frame.size()];
        // The half-open test counts a shared corner only once, and vertical edges never span, so
        // the division below never has a zero denominator.
        const bool spans = (a.x <= point.x && point.x < b.x) || (b.x < point.x && point.x <= a.x);
        if (!spans)
            continue;
        crossings.push_back(a.y + (static_cast<double>(b.y) - a.y) * (point.x - a.x) / (b.x - a.x));
    }
    // The crossings are sorted from the highest y down and taken in pairs; for an unturned frame x
    // 0..100, y 0..50 and the point (10, 20), the crossings are 50 and 0, so the point is inside.
    std::sort(crossings.begin(), crossings.end(), std::greater<>());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (point.y <= crossings[i] && point.y >= crossings[i + 1])
            return true;
    return false;
}

} // namespace tevra::model
