// Choice and sizing of elevators and their nozzles.
#include "engine/calc/consumers/elevators.h"

#include <cmath>
#include <limits>

namespace netcalc {
namespace {

constexpr float kPi = 3.14f;                         // as the elevator equation was fitted
constexpr float kThroatFactor = 8.5f;                // required throat 8.5 / S^(1/4)
constexpr float kNozzleFactor = 9.6f;                // sized nozzle 9.6 sqrt(G / sqrt(dH))
constexpr float kSmallestThroatLossFactor = 7071.0f; // loss G^2 7071 / d^4 of a least-diameter nozzle
constexpr float kJetEfficiency = 0.95f;
constexpr float kGravityTwice = 98.1f * 2.0f; // 2 g in dm/s^2
constexpr float kFlowUnits = 1296.0f;         // (t/h to dm^3/s)^-2 and the system's resistance units
constexpr float kDecimetresPerMm = 0.01f;
constexpr float kMmPerDecimetre = 100.0f;

// Throat thresholds of the sized elevator: above each, the next number.
constexpr std::array<float, kStandardElevators - 1> kSizedThresholds = {20, 25, 30, 35, 47, 59};

float fourthPower(float x)
{
    return x * x * x * x;
}

// Standard elevators are numbered from 1, so number n takes the throat kElevatorThroats[n - 1].
// failed is set only when there is no real root; a nozzle without a positive root comes back with
// diameter and loss 0 and is not failed.
Elevator standardWithNozzle(int16_t number, float S, float u, float G, bool& failed)
{
    const Nozzle nozzle = ELEV_SOPLO(S, kElevatorThroats[static_cast<size_t>(number - 1)], u, G);
    failed = nozzle.status == kNoRealRoot;
    Elevator e;
    e.number = number;
    e.nozzleDiameter = nozzle.diameter;
    e.loss = nozzle.loss;
    return e;
}

} // namespace

float requiredThroatDiameter(float S)
{
    // S of 0, below 0 or not a number gives the largest float, which exceeds every throat:
    // ELEV_VYBOR then takes elevator 7 and ELEV_GORL counts up to 7. E.g. S = 0.0016 has fourth
    // root 0.2, giving 42.5 mm.
    if (!(S > 0))
        return std::numeric_limits<float>::max();
    return kThroatFactor / std::sqrt(std::sqrt(S));
}

float roundToTenthMillimetre(float diameterMm)
{
    const float tenths = 10.0f * diameterMm;
    float n = std::trunc(tenths);
    if (tenths - n >= 0.5f)
        n += 1.0f;
    return n * 0.1f;
}

Nozzle ELEV_SOPLO(float S, float throat, float u, float G)
{
    const float throatDm = kDecimetresPerMm * throat;
    const float fg = kPi / 4.0f * throatDm * throatDm;
    const float Sp = S * kFlowUnits / 10.0f;
    const float A = kJetEfficiency * kJetEfficiency * kGravityTwice;
    // The elevator equation is a quadratic a x² + b x + c = 0 in the nozzle area x, in dm², with
    // fg the throat area and Sp the resistance in the equation's units.
    const float a = (A * Sp * fg * fg + 1.07f) * (u + 1.0f) * (u + 1.0f);
    const float b = -(a - 0.7f * u * u + 1.75f) * fg;
    const float c = 1.75f * fg * fg;
    const float discriminant = b * b - 4.0f * a * c;
    Nozzle nozzle;
    if (discriminant < 0 || !(a > 0)) {
        nozzle.status = kNoRealRoot;
        return nozzle;
    }
    const float root = std::sqrt(discriminant);
    const float x1 = (-b + root) / (2.0f * a);
    const float x2 = (-b - root) / (2.0f * a);
    const float x = x2 > 0 ? x2 : x1;
    if (!(x > 0))
        return nozzle; // no positive root: no nozzle and no loss
    const float d = std::sqrt(4.0f * x / kPi);
    const float area = kPi / 4.0f * d * d;
    // area equals x again. The loss is G² · 10 / (area² A · 1296), and the diameter goes from dm
    // to mm before rounding.
    const float k = 10.0f / (area * area * A * kFlowUnits);
    nozzle.loss = G * G * k;
    nozzle.diameter = roundToTenthMillimetre(kMmPerDecimetre * d);
    return nozzle;
}

Elevator ELEV_VYBOR(float availableHead, float G, float u, float S, float leastNozzle)
{
    const float required = requiredThroatDiameter(S);
    bool failed = false;
    Elevator chosen;
    if (required > kElevatorThroats.back()) {
        chosen = standardWithNozzle(kStandardElevators, S, u, G, failed);
    } else if (required <= kElevatorThroats.front()) {
        chosen = standardWithNozzle(1, S, u, G, failed);
    } else {
        int16_t i = 2;
        // Finds the first throat not below the required one and weighs it against the one below.
        // E.g. 42.5 mm stops at i = 6 and compares elevators 5 (35 mm) and 6 (47 mm), keeping the
        // smaller loss; a tie keeps 5.
        while (kElevatorThroats[static_cast<size_t>(i - 1)] < required)
            ++i;
        bool largerFailed = false;
        const Elevator smaller = standardWithNozzle(static_cast<int16_t>(i - 1), S, u, G, failed);
        if (failed)
            return Elevator{};
        const Elevator larger = standardWithNozzle(i, S, u, G, largerFailed);
        failed = largerFailed;
        chosen = larger.loss < smaller.loss ? larger : smaller;
    }
    if (failed)
        return Elevator{};
    chosen.done = true;
    // A nozzle under the least diameter steps down one elevator, and the stepped-down nozzle is
    // kept as found. Elevator 1 instead keeps its throat and takes the least nozzle, with loss G²
    // 7071 / d⁴.
    if (leastNozzle > chosen.nozzleDiameter) {
        if (chosen.number >= 2) {
            chosen = standardWithNozzle(static_cast<int16_t>(chosen.number - 1), S, u, G, failed);
            if (failed)
                return Elevator{};
            chosen.done = true;
        } else {
            chosen.nozzleDiameter = leastNozzle;
            chosen.loss = G * G * kSmallestThroatLossFactor / fourthPower(leastNozzle);
        }
    }
    chosen.secondFlag = availableHead > chosen.loss;
    return chosen;
}

Elevator ELEV_GORL(float availableHead, float G, float /*u*/, float S, float /*systemLoss*/, float leastNozzle)
{
    Elevator sized;
    // A flow of 0 or less has no nozzle (and would divide by zero below).
    if (!(availableHead > 0) || !(G > 0))
        return sized;
    sized.done = true;
    // E.g. G 16 t/h and dH 16 m give 9.6 sqrt(16 / 4) = 19.2 mm, whose loss (9.6 / 19.2)^4 · 256 =
    // 16 m uses up the whole head; only a larger least nozzle leaves head over.
    sized.nozzleDiameter = kNozzleFactor * std::sqrt(G / std::sqrt(availableHead));
    if (leastNozzle > sized.nozzleDiameter) {
        sized.nozzleDiameter = leastNozzle;
        sized.secondFlag = true;
    }
    sized.loss = fourthPower(kNozzleFactor / sized.nozzleDiameter) * G * G;
    const float required = requiredThroatDiameter(S);
    // Number 1 plus each threshold exceeded: a required 42.5 mm exceeds 20, 25, 30 and 35, giving
    // 5.
    sized.number = 1;
    for (float threshold : kSizedThresholds)
        if (required > threshold)
            ++sized.number;
    return sized;
}

} // namespace netcalc
