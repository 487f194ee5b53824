// The rotation result of a text and the anchor change of a caption.
#include "editor/model/texts/TextEditing.h"

#include "editor/model/document/Shape.h"

#include <cmath>
#include <numbers>

namespace tevra::model {

int16_t RotatedTextAngle(int32_t angle, double turnRadians)
{
    // Radians times 1800 / pi gives tenths of a degree; for example, angle 900 turned by pi/2
    // becomes 900 - 900 = 0.
    int32_t turned = roundEven(static_cast<long double>(angle) - turnRadians * 1800.0 / std::numbers::pi);
    if (std::abs(turned) > 3600)
        turned %= 3600; // the remainder keeps the sign
    return static_cast<int16_t>(turned);
}

int CornerOfAnchor(uint8_t anchor)
{
    for (int corner = 0; corner < 4; ++corner)
        if (kCornerAnchors[corner] == anchor)
            return corner;
    return -1;
}

uint8_t NearestCornerAnchor(const DResText& caption, const DShape& shape, PixelPoint point)
{
    const std::array<PixelPoint, 4> frame = caption.screenFrame(shape);
    int nearest = 0;
    // A best of -1 means no distance has been taken yet, and the strict < keeps the first of
    // several equal distances.
    double best = -1.0;
    for (int corner = 0; corner < 4; ++corner) {
        const double dx = frame[static_cast<size_t>(corner)].x - point.x;
        const double dy = frame[static_cast<size_t>(corner)].y - point.y;
        const double distance = std::sqrt(dx * dx + dy * dy);
        if (best < 0.0 || distance < best) {
            best = distance;
            nearest = corner;
        }
    }
    return kCornerAnchors[nearest];
}

bool ChangeCaptionAnchor(DResText& caption, DShape& shape, uint8_t anchor)
{
    const int corner = CornerOfAnchor(anchor);
    // Nothing changes for an anchor that is not a corner, for the current anchor, or for a caption
    // with no vertex.
    if (corner < 0 || caption.textParams().anchor == anchor || caption.vertices().empty())
        return false;
    // The corner is read from the frame before the anchor changes, so the vertex moves onto that
    // corner and the frame laid out for the new anchor stays in place.
    const PixelPoint at = caption.screenFrame(shape)[static_cast<size_t>(corner)];
    caption.vertices().front() = shape.ScreenToWorld(at);
    caption.textParams().anchor = anchor;
    // Once the vertex has moved, the key points and both bounds are refreshed.
    caption.resetKeyPointPositions();
    caption.calcBounds();
    caption.calcScreenBounds(shape);
    return true;
}

} // namespace tevra::model
