// Orifice sizing in closed form. Adding orifices one at a time until one is
// wide enough takes about 10^14 steps for a tiny flow with a large least
// diameter; the count is instead computed directly and then checked against
// the stepping rule at its neighbours, so the result is the same.
#include "orifices.h"

#include "dbf_convert.h"

#include <cmath>
#include <limits>

namespace netcalc {
namespace {

constexpr float kOrificeFactor = 10.0f; // d = 10 sqrt(G / sqrt(h))
// Counts up to this are exact in a double and are checked at their neighbours.
constexpr double kExactCount = 9007199254740992.0; // 2^53

float shareOf(float excess, double count) { return static_cast<float>(excess / count); }

float diameterFor(float G, float share) { return kOrificeFactor * std::sqrt(G / std::sqrt(share)); }

// The stepping rule: n orifices are enough when one of them is wider than the least diameter.
bool wideEnough(float G, float excess, double count, float leastDiameter)
{
    const float share = shareOf(excess, count);
    return share > 0 && diameterFor(G, share) > leastDiameter;
}

} // namespace

OrificeSet sizeOrifices(float G, float H1, float H2, float leastDiameter)
{
    OrificeSet set;
    const float excess = H1 - H2;
    if (!(excess > 0) || !(G > 0))
        return set;
    // d(n) = 10 sqrt(G) (n / excess)^(1/4) grows with n, and d(n) > Dmin
    // exactly when n > excess Dmin^4 / (10^4 G^2).
    const double least = leastDiameter > 0 ? leastDiameter : 0.0;
    const double bound = double{excess} * std::pow(least / kOrificeFactor, 4.0) / (double{G} * double{G});
    double count = std::isfinite(bound) ? std::floor(bound) + 1.0 : std::numeric_limits<double>::max();
    if (count < 1)
        count = 1;
    if (count <= kExactCount) {
        while (count > 1 && wideEnough(G, excess, count - 1, leastDiameter))
            count -= 1;
        while (count < kExactCount && !wideEnough(G, excess, count, leastDiameter))
            count += 1;
    }
    set.needed = true;
    set.count = count;
    const float share = shareOf(excess, count);
    if (!(share > 0)) {
        // So many orifices that one takes no measurable head: each is as
        // narrow as allowed (the count is far wider than any field).
        set.diameter = leastDiameter;
        return set;
    }
    set.diameter = diameterFor(G, share);
    const double d = set.diameter;
    set.loss = static_cast<float>(std::pow(double{kOrificeFactor}, 4.0) * double{G} * double{G} / (d * d * d * d));
    return set;
}

void DROSSEL(ByteFile& channel, int64_t recordPosition, float G, float H1, float H2, const OrificeFields& fields,
             float leastDiameter)
{
    const OrificeSet set = sizeOrifices(G, H1, H2, leastDiameter);
    if (!set.needed)
        return;
    DBF_PUTR(channel, set.diameter, recordPosition, fields.diameter);
    if (set.count <= std::numeric_limits<int32_t>::max())
        DBF_PUTI(channel, static_cast<int32_t>(set.count), recordPosition, fields.count);
    else
        DBF_PUTC(channel, std::string(static_cast<size_t>(fields.count.WIDTH), '*'), recordPosition, fields.count);
    DBF_PUTR(channel, set.loss, recordPosition, fields.loss);
}

} // namespace netcalc
