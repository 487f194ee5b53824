// Orifice sizing in closed form. Adding orifices one at a time until one is
// wide enough takes about 10^14 steps for a tiny flow with a large least
// diameter, and even next to the closed-form estimate the 32-bit share
// h = excess / n stays the same for millions of neighbouring counts once n
// is large (a rounding plateau). The count is therefore found by a bounded
// search around the estimate that gives exactly the count the stepping rule
// reaches: at most a few hundred evaluations whatever the inputs.
#include "engine/table_io/write/orifices.h"

#include "engine/tables/dbf_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace netcalc {
namespace {

constexpr float kOrificeFactor = 10.0f; // d = 10 sqrt(G / sqrt(h))
// Counts up to this are exact in a double and are searched exactly.
constexpr double kExactCount = 9007199254740992.0; // 2^53

float shareOf(float excess, double count)
{
    return static_cast<float>(excess / count);
}

float diameterFor(float G, float share)
{
    return kOrificeFactor * std::sqrt(G / std::sqrt(share));
}

// The stepping rule's test, in the two parts that behave monotonically in
// the count: the share is still above zero (true up to some count, false
// beyond), and one orifice is wider than the least diameter (false up to
// some count, true beyond, while the share is above zero).
struct SteppingTest {
    float G, excess, leastDiameter;

    bool shareLeft(double count) const { return shareOf(excess, count) > 0; }
    bool wide(double count) const { return diameterFor(G, shareOf(excess, count)) > leastDiameter; }
    // n orifices are enough when one of them is wider than the least diameter.
    bool enough(double count) const { return shareLeft(count) && wide(count); }
    // False below the first count that is enough, true from it on (and true
    // wherever no share is left, where no later count can be enough).
    bool enoughOrNoShare(double count) const { return !shareLeft(count) || wide(count); }
};

// The least count in [low, high] for which `holds` is true, for a test that
// is false below some count and true from it on, and true at `high`.
template <typename Test>
double leastHolding(double low, double high, Test holds)
{
    while (low < high) {
        const double middle = low + std::floor((high - low) / 2);
        if (holds(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return high;
}

// Count - 1 is enough: the least enough count below it, found by doubling
// the step down until a count is not enough, then halving.
double stepDown(const SteppingTest& test, double count)
{
    double high = count - 1;
    for (double step = 1;; step *= 2) {
        const double probe = std::max(1.0, high - step);
        if (!test.enough(probe))
            return leastHolding(probe + 1, high, [&](double n) { return test.enough(n); });
        if (probe == 1)
            return 1;
        high = probe;
    }
}

// `count` is not enough: the least enough count above it, or the last count
// searched when none is (the stepping rule then ends there too).
double stepUp(const SteppingTest& test, double count)
{
    double low = count;
    for (double step = 1;; step *= 2) {
        const double probe = std::min(kExactCount, low + step);
        if (test.enoughOrNoShare(probe)) {
            const double first = leastHolding(low + 1, probe, [&](double n) { return test.enoughOrNoShare(n); });
            return test.shareLeft(first) ? first : kExactCount;
        }
        if (probe == kExactCount)
            return kExactCount;
        low = probe;
    }
}

// The count that adding one orifice at a time from the estimate reaches:
// down while one orifice fewer is still enough, else up until enough.
double steppedCount(const SteppingTest& test, double estimate)
{
    if (estimate > 1 && test.enough(estimate - 1))
        return stepDown(test, estimate);
    if (estimate >= kExactCount || test.enough(estimate))
        return estimate;
    return stepUp(test, estimate);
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
    if (count <= kExactCount)
        count = steppedCount(SteppingTest{G, excess, leastDiameter}, count);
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
