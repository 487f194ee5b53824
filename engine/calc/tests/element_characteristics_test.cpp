// Element characteristics against formulas written out here independently:
// Darcy-Weisbach with the rough-pipe (Nikuradse) friction law for pipes, and
// the head-flow curve of pumps sharing the flow in parallel.
#include "engine/calc/elements/element_characteristics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace netcalc {
namespace {

// Head loss in metres of a pipe with diameter D (m), length L (m), friction
// factor lambda and local coefficients zeta, carrying G t/h of water
// (1 t = 1 m^3): Darcy-Weisbach with the velocity head v^2 / 2g.
double darcyWeisbachHeadLoss(double D, double L, double lambda, double zeta, double G)
{
    const double g = 9.81;
    const double Q = G / 3600.0;
    const double v = Q / (std::numbers::pi * D * D / 4.0);
    return (lambda * L / D + zeta) * v * v / (2.0 * g);
}

// Nikuradse's law for fully rough pipes: 1 / sqrt(lambda) = 2 lg(3.7 D / k).
double nikuradseFriction(double D, double k)
{
    const double root = 2.0 * std::log10(3.7 * D / k);
    return 1.0 / (root * root);
}

TEST(SoprTr, HundredMillimetrePipeMatchesDarcyWeisbachWithRoughPipeLaw)
{
    for (const float zeta : {0.0f, 2.5f}) {
        float S = 0;
        ASSERT_EQ(SOPR_TR(2000, 2000, 0.5f, zeta, 100.0f, S, 100.0f, 0.0f), ElementFault::None);
        const double G = 50.0;
        const double expected = darcyWeisbachHeadLoss(0.1, 100.0, nikuradseFriction(0.1, 0.0005), zeta, G);
        EXPECT_NEAR(S * G * G, expected, expected * 0.005) << "zeta " << zeta;
    }
}

TEST(SoprTr, HandWorkedValue)
{
    // lambda = 1 / (1.14 + 2 lg 200)^2 = 1 / 5.742060^2 = 1 / 32.97125 = 0.03032945
    // S = lambda x 100 / 0.1 x 0.6375 / 10^4 = 30.32945 x 6.375e-5 = 1.9335024e-3
    float S = 0;
    ASSERT_EQ(SOPR_TR(2000, 2000, 0.5f, 0.0f, 100.0f, S, 100.0f, 0.0f), ElementFault::None);
    EXPECT_NEAR(S, 1.9335024e-3, 1e-9);
}

TEST(SoprTr, RoughnessGrowsWithTheYearsInService)
{
    EXPECT_NEAR(pipeRoughness(1980, 2000, 0.5f, 0.01f), 0.7f, 1e-6);
    EXPECT_FLOAT_EQ(pipeRoughness(2000, 2000, 0.5f, 0.01f), 0.5f);

    float aged = 0, fresh = 0;
    ASSERT_EQ(SOPR_TR(1980, 2000, 0.5f, 0.0f, 100.0f, aged, 100.0f, 0.01f), ElementFault::None);
    ASSERT_EQ(SOPR_TR(2000, 2000, 0.7f, 0.0f, 100.0f, fresh, 100.0f, 0.0f), ElementFault::None);
    EXPECT_NEAR(aged, fresh, fresh * 1e-6);
}

TEST(SoprTr, NonPositiveRoughnessUsesTheSmoothFriction)
{
    for (const float k0 : {0.0f, -0.2f}) {
        float S = 0;
        ASSERT_EQ(SOPR_TR(2000, 2000, k0, 0.0f, 100.0f, S, 100.0f, 0.0f), ElementFault::None);
        // 0.04 x 100 / 0.1 x 6.375e-5
        EXPECT_NEAR(S, 2.55e-3, 1e-8);
    }
}

TEST(SoprTr, RefusesInputsItCannotComputeAndKeepsTheResult)
{
    struct Case {
        float d;
        float k0;
        ElementFault fault;
    };
    const Case cases[] = {
        {0.0f, 0.5f, ElementFault::NonPositiveDiameter},
        {-5.0f, 0.5f, ElementFault::NonPositiveDiameter},
        {std::nanf(""), 0.5f, ElementFault::NonPositiveDiameter},
        {1e-12f, 0.5f, ElementFault::OutOfRange},
    };
    for (const Case& c : cases) {
        float S = -1;
        const ElementFault fault = SOPR_TR(2000, 2000, c.k0, 0.0f, 100.0f, S, c.d, 0.0f);
        EXPECT_EQ(fault, c.fault) << "d " << c.d;
        EXPECT_EQ(S, -1) << "d " << c.d;
    }
}

// One pump through (100 t/h, 50 m) and (200 t/h, 35 m): S = 15 / 30000 =
// 5e-4, H0 = 50 + 5e-4 x 100^2 = 55.
TEST(NasHar, OnePumpThroughTwoPoints)
{
    float S = 0, H0 = 0;
    ASSERT_EQ(NAS_HAR(1, 100.0f, 50.0f, 200.0f, 35.0f, S, H0), ElementFault::None);
    EXPECT_FLOAT_EQ(S, 5e-4f);
    EXPECT_FLOAT_EQ(H0, 55.0f);
}

// n equal pumps in parallel each carry G / n at the common head, so the
// group delivers the one-pump head H_i at n times the point's flow.
TEST(NasHar, PumpsInParallelShareTheFlow)
{
    for (const int8_t n : {int8_t{2}, int8_t{3}}) {
        float S = 0, H0 = 0;
        ASSERT_EQ(NAS_HAR(n, 100.0f, 50.0f, 200.0f, 35.0f, S, H0), ElementFault::None);
        EXPECT_FLOAT_EQ(H0, 55.0f);
        const double G1 = n * 100.0, G2 = n * 200.0;
        EXPECT_NEAR(H0 - S * G1 * G1, 50.0, 1e-4) << int{n};
        EXPECT_NEAR(H0 - S * G2 * G2, 35.0, 1e-4) << int{n};
    }
    float one = 0, two = 0, h = 0;
    NAS_HAR(1, 100.0f, 50.0f, 200.0f, 35.0f, one, h);
    NAS_HAR(2, 100.0f, 50.0f, 200.0f, 35.0f, two, h);
    EXPECT_FLOAT_EQ(two, one / 4);
}

TEST(NasHar, RefusesPointsWithEqualFlowSquaresAndNoPumps)
{
    float S = -1, H0 = -1;
    EXPECT_EQ(NAS_HAR(1, 100.0f, 50.0f, 100.0f, 35.0f, S, H0), ElementFault::EqualPumpFlows);
    EXPECT_EQ(NAS_HAR(1, 100.0f, 50.0f, -100.0f, 35.0f, S, H0), ElementFault::EqualPumpFlows);
    EXPECT_EQ(NAS_HAR(0, 100.0f, 50.0f, 200.0f, 35.0f, S, H0), ElementFault::NoWorkingPump);
    EXPECT_EQ(S, -1);
    EXPECT_EQ(H0, -1);
}

TEST(OrificeTerms, HandWorkedValues)
{
    float S = 0;
    ASSERT_EQ(throttleOrificeResistance(50.0f, S), ElementFault::None);
    EXPECT_FLOAT_EQ(S, 0.0016f); // 10000 / 50^4
    ASSERT_EQ(nominalPointResistance(20.0f, 100.0f, S), ElementFault::None);
    EXPECT_FLOAT_EQ(S, 0.002f); // 20 / 100^2
    ASSERT_EQ(regulatorResistance(2.0f, S), ElementFault::None);
    EXPECT_FLOAT_EQ(S, 2.5f); // 10 / 2^2

    S = -1;
    EXPECT_EQ(throttleOrificeResistance(0.0f, S), ElementFault::ZeroDivisor);
    EXPECT_EQ(throttleOrificeResistance(1e-15f, S), ElementFault::OutOfRange);
    EXPECT_EQ(nominalPointResistance(20.0f, 0.0f, S), ElementFault::ZeroDivisor);
    EXPECT_EQ(regulatorResistance(0.0f, S), ElementFault::NonPositiveCapacity);
    EXPECT_EQ(regulatorResistance(-2.0f, S), ElementFault::NonPositiveCapacity);
    EXPECT_EQ(S, -1);
}

} // namespace
} // namespace netcalc
