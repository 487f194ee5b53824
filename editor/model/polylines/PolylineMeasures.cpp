// The length and area of a polyline and their text in the status bar.
#include "editor/model/polylines/Polyline.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/common/GeneralFloat.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevra::model {

namespace {

struct RealPoint {
    long double x = 0;
    long double y = 0;
};

long double distance(const RealPoint& a, const RealPoint& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Polar angle of the vector from `from` to `to`, counter-clockwise from +x, in [0, 2*pi).
long double polarAngle(const RealPoint& from, const RealPoint& to)
{
    return VectorAngle(static_cast<double>(to.x), static_cast<double>(to.y), static_cast<double>(from.x),
                       static_cast<double>(from.y));
}

// Heron's formula from the three side lengths; a rounding error below zero counts as zero.
long double heronArea(const RealPoint& a, const RealPoint& b, const RealPoint& c)
{
    const long double ab = distance(a, b);
    const long double bc = distance(b, c);
    const long double ca = distance(c, a);
    const long double s = (ab + bc + ca) / 2;
    return std::sqrt(std::max(0.0L, s * (s - ab) * (s - bc) * (s - ca)));
}

} // namespace

int32_t DPolyline::Length(const PointArray& points, bool lastOnly) const
{
    const int64_t own = static_cast<int64_t>(vertices().size());
    if (lastOnly && own < 2)
        return 0;
    const int64_t first = lastOnly ? own - 2 : 0;
    const int64_t count = static_cast<int64_t>(points.size());
    if (count < first + 2)
        return 0;
    int64_t sum = 0;
    for (int64_t k = first; k <= count - 2; ++k) {
        const WorldPoint& a = points[static_cast<size_t>(k)];
        const WorldPoint& b = points[static_cast<size_t>(k + 1)];
        sum += roundEven(
            std::hypot(static_cast<long double>(int64_t{b.x} - a.x), static_cast<long double>(int64_t{b.y} - a.y)));
    }
    return roundEven(static_cast<long double>(sum));
}

double DPolyline::Area() const
{
    const size_t n = vertices().size();
    if (n < 3)
        return 0.0;
    // The ring starts at the vertex with the largest x (the first one on ties), so every other
    // vertex lies at a polar angle of 90 to 270 degrees from it and the triangles of the fan
    // from it are ordered by comparing those angles. The ring's direction only changes the sign
    // of the sum, which the absolute value removes.
    size_t extreme = 0;
    for (size_t k = 1; k < n; ++k)
        if (vertices()[k].x > vertices()[extreme].x)
            extreme = k;
    std::vector<RealPoint> ring;
    for (size_t k = 0; k < n; ++k) {
        const WorldPoint& p = vertices()[(extreme + k) % n];
        ring.push_back({static_cast<long double>(p.x), static_cast<long double>(p.y)});
    }
    long double sum = 0;
    for (size_t k = 1; k + 1 < n; ++k) {
        const long double area = heronArea(ring[0], ring[k], ring[k + 1]);
        const bool negative = polarAngle(ring[0], ring[k]) >= polarAngle(ring[0], ring[k + 1]);
        sum += negative ? -area : area;
    }
    return static_cast<double>(std::fabs(sum));
}

std::string DPolyline::LengthAndAreaText(char decimalSeparator) const
{
    const auto metres = [decimalSeparator](long double value) {
        return tevra::FormatGeneralFloat(static_cast<double>(value), decimalSeparator);
    };
    const std::string text = "Длина: " + metres(Length() / 1000.0L) + " [" + metres(Length(true) / 1000.0L) +
                             "] (м) ;   Площадь: " + metres(Area() / 1000000.0L) + " кв. м";
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, text);
}

void DPolyline::ShowLengthAndArea(DShape& shape) const
{
    shape.host().showStatusText(0, LengthAndAreaText(shape.host().decimalSeparator()));
}

} // namespace tevra::model
