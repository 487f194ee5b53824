// Straightening of a segment to the axes or to its preceding segment.
#include "editor/model/polylines/Straighten.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/common/Settings.h"

#include <cmath>
#include <numbers>

namespace tevra::model {

// The value -1 means that no straightening has been applied yet.
long double StraightenAngle = -1;

namespace {

// True when the angle (degrees) lies within `tolerance` degrees of a multiple of 90.
bool nearRightAngle(long double angle, long double tolerance)
{
    // f is the fraction of the angle past a multiple of 90, and fabs also handles negative angles.
    // For example, an angle of 88 with a tolerance of 5 gives f≈0.978, which is at least
    // 85/90≈0.944, so it counts as near.
    const long double f = std::fabs(angle / 90 - std::trunc(angle / 90));
    return f <= tolerance / 90 || f >= (90 - tolerance) / 90;
}

// q moved by the distance q-m in the direction `degrees`.
WorldPoint pointInDirection(WorldPoint q, WorldPoint m, long double degrees)
{
    // The length q-m is kept, and only the direction changes, using cos and sin with world y up.
    const long double d = std::hypot(static_cast<long double>(m.x) - q.x, static_cast<long double>(m.y) - q.y);
    const long double radians = degrees * std::numbers::pi_v<long double> / 180;
    return {q.x + roundEven(d * std::cos(radians)), q.y + roundEven(d * std::sin(radians))};
}

} // namespace

long double StraightenTolerance(int angleSetting, long double screenLength, int32_t pixelsPerInch)
{
    // Up to 10 pixels the setting is used as it stands; beyond that the tolerance shrinks with
    // length. For example, a setting of 5 at 96 dpi gives 5 at 192 pixels and 10 at 96 pixels.
    if (screenLength <= 10)
        return angleSetting;
    return angleSetting * 2.0L * pixelsPerInch / screenLength;
}

long double StraightenToleranceFor(const DShape& shape, WorldPoint q, WorldPoint m)
{
    const long double dx = (static_cast<long double>(m.x) - q.x) * shape.view().scale().PixelsPerUnitX;
    const long double dy = (static_cast<long double>(m.y) - q.y) * shape.view().scale().PixelsPerUnitY;
    return StraightenTolerance(tevra::GetAngleStraighter(), std::hypot(dx, dy), shape.host().pixelsPerInch());
}

long double DirectionDegrees(WorldPoint q, WorldPoint m)
{
    // VectorAngle gives the direction from its second point to its first.
    return VectorAngle(m.x, m.y, q.x, q.y) * 180.0L / std::numbers::pi_v<long double>;
}

WorldPoint StraightenToAxis(WorldPoint q, WorldPoint m, long double tolerance)
{
    const long double phi = DirectionDegrees(q, m);
    if (!nearRightAngle(phi, tolerance)) {
        StraightenAngle = -1;
        return m;
    }
    // The direction is the nearest multiple of 90, so an angle near 360 may give 360, which points
    // the same way as 0.
    const long double direction = roundEven(phi / 90) * 90.0L;
    StraightenAngle = direction;
    return pointInDirection(q, m, direction);
}

WorldPoint StraightenToSegment(WorldPoint p, WorldPoint q, WorldPoint m, long double tolerance)
{
    const long double psi = DirectionDegrees(p, q);
    const long double phi = DirectionDegrees(q, m);
    // u is the turn from p->q to q->m plus 90, rounded to whole degrees. For example, psi 0 and
    // phi 3 give u 93, so the direction is 90-90=0, which continues the previous segment.
    const long double u = roundEven(phi - psi + 90);
    if (!nearRightAngle(u, tolerance)) {
        StraightenAngle = -1;
        return m;
    }
    const long double direction = roundEven(u / 90) * 90.0L - roundEven(90 - psi);
    StraightenAngle = direction;
    return pointInDirection(q, m, direction);
}

WorldPoint StraightenTwice(const DShape& shape, WorldPoint fixed, WorldPoint point)
{
    // The first pass settles x; the second starts again from that x with the original y and
    // settles y. Each pass has its own tolerance.
    const WorldPoint first = StraightenToAxis(fixed, point, StraightenToleranceFor(shape, fixed, point));
    const WorldPoint across{first.x, point.y};
    const WorldPoint second = StraightenToAxis(fixed, across, StraightenToleranceFor(shape, fixed, across));
    return {first.x, second.y};
}

PixelPoint StraightenTwiceOnScreen(const DShape& shape, PixelPoint fixed, PixelPoint point)
{
    // Pixels are straightened as they stand: the axes are the same with y growing downwards.
    const auto tolerance = [&](WorldPoint q, WorldPoint m) {
        const long double length = std::hypot(static_cast<long double>(m.x) - q.x, static_cast<long double>(m.y) - q.y);
        return StraightenTolerance(tevra::GetAngleStraighter(), length, shape.host().pixelsPerInch());
    };
    // Pixel coordinates are copied into world points so the same routine can be reused, and the
    // tolerance comes from the unscaled pixel length.
    const WorldPoint q{fixed.x, fixed.y};
    const WorldPoint m{point.x, point.y};
    const WorldPoint first = StraightenToAxis(q, m, tolerance(q, m));
    const WorldPoint across{first.x, m.y};
    const WorldPoint second = StraightenToAxis(q, across, tolerance(q, across));
    return {first.x, second.y};
}

} // namespace tevra::model
