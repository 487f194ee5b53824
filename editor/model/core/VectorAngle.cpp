// Directions of vectors through the law of cosines, in [0, 2*pi).
#include "editor/model/core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tevra::model {

namespace {

// The angle of the vector from the second point to the first, measured from the direction
// of -x, before the side is decided.
double angleFromNegativeX(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0)
        return 0.0;
    const double length = std::sqrt(lengthSquared);
    const double ex = x2 - (x1 - length);
    const double ey = y2 - y1;
    const double cosine = (2.0 * lengthSquared - (ex * ex + ey * ey)) / (2.0 * lengthSquared);
    return std::acos(std::clamp(cosine, -1.0, 1.0));
}

double reduced(double angle)
{
    return angle >= 2.0 * std::numbers::pi ? angle - 2.0 * std::numbers::pi : angle;
}

} // namespace

double VectorAngleScreen(double x1, double y1, double x2, double y2)
{
    const double angle = angleFromNegativeX(x1, y1, x2, y2);
    return reduced(y2 < y1 ? 2.0 * std::numbers::pi - angle : angle);
}

double VectorAngle(double x1, double y1, double x2, double y2)
{
    const double angle = angleFromNegativeX(x1, y1, x2, y2);
    return reduced(y2 > y1 ? 2.0 * std::numbers::pi - angle : angle);
}

} // namespace tevra::model
