// The water heater formulas against textbook values: water density, the
// counterflow effectiveness against a numerical integration of the heater's
// two temperature profiles, the section loss factors, the speed warnings
// and the stage records.
#include "engine/calc/tests/heater_test_support.h"
#include "engine/calc/consumers/water_heater.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace netcalc {
namespace {

using testing::logHas;
using testing::sectionalHeater;

// At 0 °C the law 1000.3 − 0.06·t − 0.0037·t² gives 1000.3 exactly. At 100 °C it gives 1000.3 − 6
// − 37 = 957.3, which is checked to 1e-3 because the float terms round.
TEST(WaterHeater, DensityFollowsTheQuadraticLaw)
{
    EXPECT_FLOAT_EQ(waterDensity(0), 1000.3f);
    EXPECT_NEAR(waterDensity(100), 957.3f, 1e-3f);
}

// Counterflow exchanger integrated along its length: hot water (capacity Ch)
// enters at x = 0, cold water (Cc) at x = 1. The profiles are linear in the
// unknown cold outlet, so two shots give it exactly.
double integratedEffectiveness(double kF, double Ch, double Cc)
{
    // Integrates both profiles from x = 0, where the hot water enters at 100 °C, to x = 1,
    // starting the cold profile from a guessed cold outlet. It returns the cold temperature
    // reached at x = 1, which is the cold inlet that goes with that guess.
    const auto coldInletFor = [&](double coldOutlet) {
        // Fixed-step RK4 with 20000 steps keeps the integration error far below the 2e-4 tolerance
        // the tests allow.
        const int steps = 20000;
        const double h = 1.0 / steps;
        double th = 100, tcold = coldOutlet;
        for (int i = 0; i < steps; ++i) { // RK4 on d(th)/dx = -kF/Ch (th - tc), d(tc)/dx = -kF/Cc (th - tc)
            // Both derivatives depend only on the difference a − b, scaled by the reciprocal
            // capacity of each stream.
            const auto f = [&](double a, double b, double& da, double& db) {
                da = -kF / Ch * (a - b);
                db = -kF / Cc * (a - b);
            };
            double k1a, k1b, k2a, k2b, k3a, k3b, k4a, k4b;
            f(th, tcold, k1a, k1b);
            f(th + h / 2 * k1a, tcold + h / 2 * k1b, k2a, k2b);
            f(th + h / 2 * k2a, tcold + h / 2 * k2b, k3a, k3b);
            f(th + h * k3a, tcold + h * k3b, k4a, k4b);
            th += h / 6 * (k1a + 2 * k2a + 2 * k3a + k4a);
            tcold += h / 6 * (k1b + 2 * k2b + 2 * k3b + k4b);
        }
        return tcold;
    };
    const double a = coldInletFor(0), b = coldInletFor(50);
    const double outlet = 0 + (10 - a) * 50 / (b - a); // cold water enters at 10 °C
    const double heat = Cc * (outlet - 10);
    // The heat taken up by the cold stream is divided by the largest possible exchange, min(Ch,
    // Cc)·(100 − 10). That quotient is the effectiveness.
    return heat / (std::min(Ch, Cc) * (100 - 10));
}

// The cases have the heating stream larger, the heated stream larger, and a very lopsided pair at
// low kF. Flows are multiplied by 1000 to form the capacities given to the integration, matching
// the kF/(wmin·1000) scale of the model.
TEST(WaterHeater, CounterflowEffectivenessAgreesWithTheIntegratedProfiles)
{
    struct Case {
        float kF, heating, heated;
    };
    for (const Case c : {Case{20000, 10, 5}, Case{20000, 5, 10}, Case{50000, 8, 6}, Case{5000, 3, 30}}) {
        const Capacities cap = capacitiesOf(c.heating, c.heated);
        const float eps = counterflowEffectiveness(c.kF, counterflowFlows(cap.wmin, cap.R, c.heated));
        EXPECT_NEAR(eps, integratedEffectiveness(c.kF, c.heating * 1000.0, c.heated * 1000.0), 2e-4)
            << c.kF << " " << c.heating << " " << c.heated;
    }
}

// With R = 1 the counterflow formula degenerates, and the effectiveness must be NTU/(1 + NTU). For
// example, ntu = 3 gives 0.75, and kF = ntu·W·1000 makes NTU exactly ntu.
TEST(WaterHeater, EqualCapacitiesGiveNtuOverOnePlusNtu)
{
    for (float ntu : {0.5f, 1.0f, 3.0f}) {
        const float W = 7;
        const float eps = counterflowEffectiveness(ntu * W * 1000, counterflowFlows(W, 1.0f, W));
        EXPECT_NEAR(eps, ntu / (1 + ntu), 1e-6);
        EXPECT_NEAR(eps, integratedEffectiveness(ntu * W * 1000, W * 1000, W * 1000), 2e-4);
    }
    // With no transfer surface (kF = 0) or with zero flows, the effectiveness comes out as exactly
    // 0.
    EXPECT_EQ(counterflowEffectiveness(0, counterflowFlows(5, 0.5f, 5)), 0.0f);
    EXPECT_EQ(counterflowEffectiveness(1000, counterflowFlows(0, 1.0f, 0)), 0.0f);
}

// The reference speeds use a 114 mm shell with 19 tubes of 16 mm outside and 14 mm inside
// diameter. The speed is G·1000/density/(area·3600).
TEST(WaterHeater, SectionLengthPicksTheLossFactors)
{
    // Long sections: ζ2 = 7.5 and, for tube diameters in mm, ζ1 = 20; short: 5 and 11.
    for (const bool longSection : {true, false}) {
        HeaterGeometry g = sectionalHeater();
        // Halving the section surface of the support heater is what turns it into a short section
        // here.
        if (!longSection)
            g.sectionSurface /= 2;
        HeaterHydraulics h;
        ASSERT_TRUE(PODOG_HAR(g, 10, 4, 70, 40, 3, 1.5f, h));
        const double annulus = 3.14 * 0.114 * 0.114 / 4 - 19 * 3.14 * 0.016 * 0.016 / 4;
        const double tubes = 19 * 3.14 * 0.014 * 0.014 / 4;
        // The density at 70 °C by the quadratic law: 1000.3 − 4.2 − 18.13 = 977.97.
        const double w1 = 10 * 1000 / (1000.3 - 0.06 * 70 - 0.0037 * 4900) / (annulus * 3600);
        const double w2 = 4 * 1000 / (1000.3 - 0.06 * 40 - 0.0037 * 1600) / (tubes * 3600);
        EXPECT_NEAR(h.w1, w1, 1e-4 * w1);
        EXPECT_NEAR(h.w2, w2, 1e-4 * w2);
        EXPECT_NEAR(h.dH2, 3 * w2 * w2 * 1.5 * (longSection ? 7.5 : 5.0) / 9.8, 1e-4 * h.dH2);
        EXPECT_NEAR(h.dH1, 3 * w1 * w1 * (longSection ? 20.0 : 11.0) / 9.8, 1e-4 * h.dH1);
    }
}

// K as a model finds it: the heater's terms, the part held at the flows, K at
// the mean temperatures.
bool transferAt(const HeaterTerms& terms, float G1, float G2, float t1, float t2, float& K)
{
    // K does not depend on the surface, so the part is built with surface 0.
    return HeaterAtFlows(terms, 0, G1, G2).PODOG_KT(t1, t2, K);
}

bool transferAt(const HeaterGeometry& heater, float G1, float G2, float t1, float t2, float& K)
{
    // This overload builds fresh terms from the geometry at every call, unlike a HeaterTerms
    // object that is kept and reused.
    return transferAt(HeaterTerms(heater), G1, G2, t1, t2, K);
}

TEST(WaterHeater, TransferCoefficientByHandAndDegenerateGeometryRefused)
{
    const HeaterGeometry g = sectionalHeater();
    float K = 0;
    ASSERT_TRUE(transferAt(g, 10, 4, 70, 40, K));
    const double D = 0.114, dn = 0.016, dv = 0.014, n = 19;
    const double w1 =
        10 * 1000 / (1000.3 - 0.06 * 70 - 0.0037 * 4900) / ((3.14 * D * D / 4 - n * 3.14 * dn * dn / 4) * 3600);
    const double w2 = 4 * 1000 / (1000.3 - 0.06 * 40 - 0.0037 * 1600) / (n * 3.14 * dv * dv / 4 * 3600);
    // This is the equivalent diameter of the annulus: the free cross-section over the wetted
    // perimeter, both without their π/4 and π factors.
    const double de = (D * D - n * dn * dn) / (n * dn + D);
    const double a1 = (1403.6 + 20.88 * 70 - 0.04408 * 4900) * std::pow(w1, 0.8) / std::pow(de, 0.2);
    const double a2 = (1403.6 + 20.88 * 40 - 0.04408 * 1600) * std::pow(w2, 0.8) / std::pow(dv, 0.2);
    // The 0.95 is the heat transfer factor of the support heater, the same factor that
    // plainTransfer reads from heatTransferFactor.
    EXPECT_NEAR(K, 0.95 / ((dn - dv) / 2 / 105 + 1 / a1 + 1 / a2) / 1.16, 1e-3 * K);

    // Each spoiler breaks one flow area. With no tubes there is no tube area. A 50 mm shell (1963
    // mm²) is smaller than the 19 tubes of 16 mm (3820 mm²), so the annulus area goes negative. A
    // zero inner diameter leaves no tube area.
    for (auto spoil : {+[](HeaterGeometry& h) { h.tubes = 0; }, +[](HeaterGeometry& h) { h.shellDiameter = 50; },
                       +[](HeaterGeometry& h) { h.tubeInnerDiameter = 0; }}) {
        HeaterGeometry bad = g;
        spoil(bad);
        HeaterHydraulics h;
        EXPECT_FALSE(transferAt(bad, 10, 4, 70, 40, K));
        EXPECT_FALSE(PODOG_HAR(bad, 10, 4, 70, 40, 3, 1, h));
    }
    EXPECT_FALSE(transferAt(g, 0, 4, 70, 40, K)); // no flow, no transfer
}

// The coefficient as the plain float expressions give it at every call,
// nothing kept between calls.
float plainTransfer(const HeaterGeometry& h, float G1, float G2, float t1, float t2)
{
    // Diameters are held in millimetres and converted to metres here.
    const float D = h.shellDiameter * 0.001f, dIn = h.tubeInnerDiameter * 0.001f, dOut = h.tubeOuterDiameter * 0.001f;
    const float n = h.tubes;
    const float annulus = 3.14f * D * D / 4 - n * 3.14f * dOut * dOut / 4;
    const float tubes = n * 3.14f * dIn * dIn / 4;
    const auto density = [](float t) { return 1000.3f - 0.06f * t - 0.0037f * t * t; };
    const float w1 = G1 * 1000.0f / density(t1) / (annulus * 3600.0f);
    const float w2 = G2 * 1000.0f / density(t2) / (tubes * 3600.0f);
    const float de = (D * D - n * dOut * dOut) / (n * dOut + D);
    const float a1 = (1403.6f + 20.88f * t1 - 0.04408f * t1 * t1) * std::pow(w1, 0.8f) / std::pow(de, 0.2f);
    const float a2 = (1403.6f + 20.88f * t2 - 0.04408f * t2 * t2) * std::pow(w2, 0.8f) / std::pow(dIn, 0.2f);
    return h.heatTransferFactor / ((dOut - dIn) / 2 / 105.0f + 1 / a1 + 1 / a2) / 1.16f;
}

// Keeping precomputed terms must not change a single rounding. Comparing bit patterns also makes
// identical NaN results, and a sign difference on zero, count as equal or unequal as they really
// are.
TEST(WaterHeater, TermsKeptForManyCallsGiveThePlainCoefficientAndSpeedsBitForBit)
{
    HeaterGeometry wide = sectionalHeater();
    wide.shellDiameter = 259;
    wide.tubes = 109;
    HeaterGeometry odd = sectionalHeater();
    odd.tubeInnerDiameter = 13.3f;
    odd.heatTransferFactor = 0.83f;
    struct Point {
        float G1, G2, t1, t2;
    };
    // The points include near-zero and very large flows, equal means, and temperatures up to 150
    // °C, so the kept terms are compared across the whole range of the float expressions.
    const Point points[] = {{10, 4, 70, 40},
                            {0.37f, 12.5f, 118.25f, 9.5f},
                            {55, 0.01f, 64.3f, 59.9f},
                            {3.3f, 3.3f, 95, 95},
                            {0.002f, 800, 150, 5}};
    for (const HeaterGeometry& g : {sectionalHeater(), wide, odd}) {
        HeaterTerms kept(g); // one object for every call, as the models keep it
        for (const Point& p : points) {
            float K = 0;
            ASSERT_TRUE(transferAt(kept, p.G1, p.G2, p.t1, p.t2, K));
            const float plain = plainTransfer(g, p.G1, p.G2, p.t1, p.t2);
            EXPECT_EQ(std::bit_cast<uint32_t>(K), std::bit_cast<uint32_t>(plain)) << p.G1 << " " << p.t1;
            float fresh = 0;
            ASSERT_TRUE(transferAt(g, p.G1, p.G2, p.t1, p.t2, fresh));
            EXPECT_EQ(std::bit_cast<uint32_t>(K), std::bit_cast<uint32_t>(fresh));
            // Speeds and losses from the kept terms and from the geometry alone.
            HeaterHydraulics fromTerms, fromGeometry;
            ASSERT_TRUE(PODOG_HAR(kept, p.G1, p.G2, p.t1, p.t2, 3, 1.25f, fromTerms));
            ASSERT_TRUE(PODOG_HAR(g, p.G1, p.G2, p.t1, p.t2, 3, 1.25f, fromGeometry));
            // The pointer-to-member loop compares all four hydraulic fields from both overloads
            // bit for bit.
            for (const auto field :
                 {&HeaterHydraulics::w1, &HeaterHydraulics::w2, &HeaterHydraulics::dH1, &HeaterHydraulics::dH2})
                EXPECT_EQ(std::bit_cast<uint32_t>(fromTerms.*field), std::bit_cast<uint32_t>(fromGeometry.*field));
        }
    }
}

// The effectiveness of a part as the plain float expressions give it at
// every call, from the plain coefficient.
float plainEffectiveness(const HeaterGeometry& h, float surface, float G1, float G2, float t1, float t2)
{
    // NTU is kF/(wmin·1000), and R = wmin/wmax. For unequal capacities the effectiveness is (1 −
    // e)/(1 − e·R) with e = exp(−NTU·(1 − R)).
    const float kF = plainTransfer(h, G1, G2, t1, t2) * surface;
    const float wmin = std::min(G1, G2), R = wmin / std::max(G1, G2);
    if (std::fabs(R - 1.0f) >= 0.0001f) {
        const float e = std::exp(-(kF / (wmin * 1000.0f)) * (1 - R));
        return (1 - e) / (1 - e * R);
    }
    // Within 1e-4 of R = 1 that formula would divide almost 0 by 0. The limit NTU/(1 + NTU) is
    // used instead, written as 1/(G2·1000/kF + 1).
    return 1 / (G2 * 1000.0f / kF + 1);
}

TEST(WaterHeater, HeaterKeptAtItsFlowsGivesThePlainValuesAtEveryStepBitForBit)
{
    HeaterGeometry wide = sectionalHeater();
    wide.shellDiameter = 259;
    wide.tubes = 109;
    struct Flows {
        float annulus, tubes;
    };
    // Unequal capacities either way round, and equal ones (R = 1).
    const Flows flows[] = {{10, 4}, {0.37f, 12.5f}, {3.3f, 3.3f}, {55, 0.01f}};
    // Mean temperatures as an iteration walks them: both move, one settles.
    const float means[][2] = {{70, 40}, {64.3f, 40}, {64.3f, 52.75f}, {118.25f, 9.5f}, {118.25f, 9.5f}, {95, 95}};
    for (const HeaterGeometry& g : {sectionalHeater(), wide}) {
        const HeaterTerms terms(g);
        // The surface of the whole heater is the number of sections times the surface of one
        // section.
        const float surface = g.sections * g.sectionSurface;
        for (const Flows& f : flows) {
            // A single HeaterAtFlows is reused for the whole walk of means. Any state it kept from
            // an earlier mean would show up as a bit difference at a later one; the repeated mean
            // pair checks a second identical call too.
            const HeaterAtFlows kept(terms, surface, f.annulus, f.tubes); // one object for the whole walk
            for (const auto& m : means) {
                float K = 0, epsilon = 0;
                ASSERT_TRUE(kept.PODOG_KT(m[0], m[1], K));
                EXPECT_EQ(std::bit_cast<uint32_t>(K),
                          std::bit_cast<uint32_t>(plainTransfer(g, f.annulus, f.tubes, m[0], m[1])))
                    << f.annulus << " " << f.tubes << " " << m[0] << " " << m[1];
                ASSERT_TRUE(kept.effectiveness(m[0], m[1], epsilon));
                EXPECT_EQ(std::bit_cast<uint32_t>(epsilon),
                          std::bit_cast<uint32_t>(plainEffectiveness(g, surface, f.annulus, f.tubes, m[0], m[1])))
                    << f.annulus << " " << f.tubes << " " << m[0] << " " << m[1];
            }
        }
    }
}

TEST(WaterHeater, HeaterKeptAtNoFlowOrDegenerateGeometryRefusesAndLeavesEffectivenessAlone)
{
    HeaterGeometry noTubes = sectionalHeater();
    noTubes.tubes = 0;
    const HeaterGeometry good = sectionalHeater();
    const HeaterTerms goodTerms(good), noTubesTerms(noTubes);
    // The refused parts are a default-constructed part, a zero annulus flow, a negative tube flow
    // and a heater without tubes.
    const HeaterAtFlows refused[] = {HeaterAtFlows(), HeaterAtFlows(goodTerms, 10, 0, 4),
                                     HeaterAtFlows(goodTerms, 10, 10, -1), HeaterAtFlows(noTubesTerms, 10, 10, 4)};
    for (const HeaterAtFlows& part : refused) {
        // K and epsilon are preset to values a refusal must leave behind. Only epsilon is checked,
        // so a refused effectiveness never overwrites the caller's value.
        float K = 7, epsilon = 0.25f;
        EXPECT_FALSE(part.PODOG_KT(70, 40, K));
        EXPECT_FALSE(part.effectiveness(70, 40, epsilon));
        EXPECT_EQ(epsilon, 0.25f);
    }
}

TEST(WaterHeater, AnnulusSpeedIsThatOfTheFullHydraulicsBitForBit)
{
    HeaterGeometry wide = sectionalHeater();
    wide.shellDiameter = 259;
    wide.tubes = 109;
    HeaterGeometry noAreas = sectionalHeater();
    noAreas.tubes = 0; // no flow areas: no speed
    const float flows[] = {0, 0.002f, 0.37f, 3.3f, 55, 800};
    const float temperatures[] = {5, 40.25f, 64.3f, 118.25f, 150};
    for (const HeaterGeometry& g : {sectionalHeater(), wide, noAreas}) {
        const HeaterTerms terms(g);
        for (const float G1 : flows)
            for (const float t1 : temperatures) {
                HeaterHydraulics h;
                // The return value is ignored because the no-tube geometry and zero flows may be
                // refused. w1 is compared with whatever PODOG_HAR leaves in it.
                PODOG_HAR(terms, G1, 4, t1, 40, 3, 1.25f, h);
                EXPECT_EQ(std::bit_cast<uint32_t>(annulusSpeed(terms, G1, t1)), std::bit_cast<uint32_t>(h.w1))
                    << G1 << " " << t1;
            }
    }
}

TEST(WaterHeater, SpeedWarningsStartAboveFiveMetresPerSecond)
{
    Protocol log;
    // Exactly 5.0 m/s is not a warning; only a speed strictly above it, such as 5.01, is logged.
    EXPECT_FALSE(WARN_SKOR1(log, 5.0f, "Дом 1     ", 55));
    EXPECT_TRUE(log.written().empty());
    EXPECT_TRUE(WARN_SKOR1(log, 5.01f, "Дом 1     ", 55.5f));
    EXPECT_TRUE(
        logHas(log.written(), std::string(" ") + std::string(text::kWarningForConsumer.view()) + "Дом 1     > :\n"));
    EXPECT_TRUE(logHas(log.written(), std::string(text::kSpeedExceeded.view())));
    EXPECT_TRUE(logHas(log.written(), std::string(text::kHotWaterReached.view()) + "55.5\n"));

    Protocol two;
    // With WARN_SKOR2, stage speeds 5 and 5 stay silent. With 4 and 6, only the second stage is
    // named in the log.
    EXPECT_FALSE(WARN_SKOR2(two, 5, 5, "A", 50));
    EXPECT_TRUE(WARN_SKOR2(two, 4, 6, "A", 50));
    const std::string exceeded(text::kSpeedExceeded.view());
    EXPECT_FALSE(logHas(two.written(), std::string(text::kHeaterSpeedStageOne.view()) + exceeded));
    EXPECT_TRUE(logHas(two.written(), std::string(text::kHeaterSpeedStageTwo.view()) + exceeded));
}

TEST(WaterHeater, StageWithoutHeatHasAnAllZeroRecord)
{
    StageResult record;
    // The record is first filled with 7 so that any field the call leaves unset would show up.
    record.fill(7);
    // A first value of 0 (no heat) zeros the whole record; a non-zero first value copies the
    // inputs, so record[7] gets the eighth input, 20.
    PODOG_SAV({0, 70, 60, 1, 1, 1, 10, 20, 1, 1, 1}, record);
    for (float v : record)
        EXPECT_EQ(v, 0.0f);
    PODOG_SAV({10, 70, 60, 1, 1, 1, 10, 20, 1, 1, 1}, record);
    EXPECT_EQ(record[0], 10.0f);
    EXPECT_EQ(record[7], 20.0f);

    HotWaterHeaterRecord two;
    two.stageTwo.fill(3);
    PODOG_SAV1({5, 50, 40, 0.5f, 1, 1, 5, 15, 0.5f, 1, 1}, 8, 45, two);
    // A negative first value also counts as no heat: stageTwo, filled with 3, comes back as zeros.
    // The stage-one values and the passing flow and temperature from PODOG_SAV1 stay as they were.
    PODOG_SAV2({-1, 70, 60, 1, 1, 1, 10, 20, 1, 1, 1}, two);
    EXPECT_EQ(two.stageOne[0], 5.0f);
    EXPECT_EQ(two.passingFlow, 8.0f);
    EXPECT_EQ(two.passingTemperature, 45.0f);
    EXPECT_EQ(two.stageTwo[5], 0.0f);
}

} // namespace
} // namespace netcalc
