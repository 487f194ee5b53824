// The heating system model: the connection identity (the network water
// returns at (1 - φ) τ + φ T_VN), the design point of a direct and an
// elevator connection worked out by hand, a large independent heater, fixed
// heat below the indoor temperature, and degenerate inputs.
#include "engine/calc/consumers/consumer_heat.h"
#include "engine/calc/tests/heater_test_support.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace netcalc {
namespace {

using testing::expectBalanced;
using testing::logHas;
using testing::sectionalHeater;

// 1 Gcal/h with the chart 150/70 °C, radiators at 95 °C, design -26 °C, indoor 18 °C.
HeatingSystemInput designInput(HeatingScheme scheme, float u)
{
    HeatingSystemInput in;
    in.T_NV = -26;
    in.R_T_NV = -26;
    in.T_VN = 18;
    in.tau = 150;
    in.Q = 1;
    // G = 1000 / 80 = 12.5 t/h: the 1 Gcal/h (1000 Mcal/h) load carried over the chart drop 150 -
    // 70 = 80 °C.
    in.G = 1000.0f / 80;
    in.u = u;
    // Gc equal to G makes the circuit carry the network flow, as in a direct connection; tests
    // that need a 95/70 circuit overwrite it.
    in.Gc = in.G;
    in.t2 = 70;
    in.t3 = 95;
    in.scheme = scheme;
    return in;
}

TEST(HeatingSystem, ElevatorAtTheDesignPointReturnsAtTheChartTemperature)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 1     ", "ИТП"};
    HeatingSystemResult out;
    // u = (150 - 95) / (95 - 70) = 2.2
    ASSERT_EQ(OTOPL_SH(who, designInput(HeatingScheme::dependent, 2.2f), out, nullptr), consumer_status::kDone);
    // With u = 2.2 the mixed supply is (150 + 2.2 x 70) / 3.2 = 95 °C, the radiators cool it to 70
    // °C, and that water goes back to the network, so the return is the chart's 70 °C.
    EXPECT_NEAR(out.networkReturn, 70, 0.1);
    EXPECT_NEAR(out.heat, 1000, 5); // the whole design load
    EXPECT_NEAR(out.relativeHeat, 1, 0.01);
}

TEST(HeatingSystem, DirectConnectionAtTheDesignPoint)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 2     ", "ИТП"};
    // u = 0 and tau lowered to 95 °C send network water straight into the radiators; G = 1000 / 25
    // = 40 t/h over the 95 - 70 drop.
    HeatingSystemInput in = designInput(HeatingScheme::dependent, 0);
    in.tau = 95;
    in.G = 1000.0f / 25;
    in.Gc = in.G;
    HeatingSystemResult out;
    ASSERT_EQ(OTOPL_SH(who, in, out, nullptr), consumer_status::kDone);
    // εs = 1 / (0.5 + Gc / kF0) with kF0 = 1000 / 64.5
    EXPECT_NEAR(out.systemEffectiveness, 1 / (0.5 + 40 / (1000 / 64.5)), 1e-3);
    EXPECT_NEAR(out.networkReturn, 70, 0.1);
}

TEST(HeatingSystem, ConnectionIdentityHoldsForEveryScheme)
{
    struct Case {
        HeatingScheme scheme;
        float u, tau, T_NV;
    };
    // Elevator, direct, independent and fixed schemes, each on a milder day than the design -26
    // °C, so the identity is checked off the design point.
    for (const Case c : {Case{HeatingScheme::dependent, 2.2f, 110, -10}, Case{HeatingScheme::dependent, 0, 85, -5},
                         Case{HeatingScheme::independent, 0, 120, -15}, Case{HeatingScheme::fixed, 0, 100, -10}}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 3     ", "ИТП"};
        HeatingSystemInput in = designInput(c.scheme, c.u);
        in.tau = c.tau;
        in.T_NV = c.T_NV;
        // The heater geometry matters for the independent case, whose stage record is checked
        // below.
        in.heater = sectionalHeater(6);
        in.Gc = 25; // circuit 95/70
        HeatingSystemResult out;
        StageResult heater{};
        const int16_t status = OTOPL_SH(who, in, out, &heater);
        ASSERT_EQ(status, consumer_status::kDone) << log.written();
        EXPECT_GT(out.phi, 0.0f);
        // The tolerance scales with tau: at tau 110 it is 0.11 °C.
        EXPECT_NEAR(out.networkReturn, (1 - out.phi) * c.tau + out.phi * in.T_VN, 1e-3 * c.tau);
        // Any φ between 0 and 1 puts the return strictly between the indoor temperature and the
        // supply.
        EXPECT_LT(out.networkReturn, c.tau);
        EXPECT_GT(out.networkReturn, in.T_VN);
        if (c.scheme == HeatingScheme::independent) {
            ASSERT_GT(heater[0], 0.0f);
            // Record values 0..3 are heat, heating water in, heating water out and flow, the order
            // expectBalanced reads.
            EXPECT_NEAR(heater[3] * (heater[1] - heater[2]), heater[0], 1e-3f * heater[0]);
            // The circuit side is stored supply first: tcs in, tcr out.
            EXPECT_NEAR(heater[8] * (heater[6] - heater[7]), heater[0], 1e-3f * heater[0]);
        }
    }
}

TEST(HeatingSystem, LargeIndependentHeaterReturnsNearTheCircuitReturn)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 4     ", "ИТП"};
    HeatingSystemInput in = designInput(HeatingScheme::independent, 0);
    in.tau = 110;
    in.T_NV = -10;
    // 40 sections in 2 groups give a surface large enough for a heater effectiveness above 0.9.
    in.heater = sectionalHeater(40, 2);
    in.Gc = 40;
    HeatingSystemResult out;
    ASSERT_EQ(OTOPL_SH(who, in, out, nullptr), consumer_status::kDone);
    EXPECT_GT(out.heaterEffectiveness, 0.9f);
    // A near-perfect heater cools the network water almost to the circuit return, here within 3
    // °C.
    EXPECT_NEAR(out.networkReturn, out.circuitReturn, 3.0f);
}

TEST(HeatingSystem, FixedHeatBelowTheIndoorTemperatureGivesNoHeat)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 5     ", "ИТП"};
    HeatingSystemInput in = designInput(HeatingScheme::fixed, 0);
    // Supply at 15 °C is below the indoor 18 °C, so no heat flows.
    in.tau = 15;
    HeatingSystemResult out;
    ASSERT_EQ(OTOPL_SH(who, in, out, nullptr), consumer_status::kDone);
    EXPECT_EQ(out.systemEffectiveness, 0.0f);
    EXPECT_EQ(out.heat, 0.0f);
    EXPECT_EQ(out.phi, 0.0f);
    // φ = 0 in the identity gives (1 - 0) x 15, so the water returns at its supply temperature.
    EXPECT_FLOAT_EQ(out.networkReturn, 15);
}

TEST(HeatingSystem, HeaterFlowsKeptForTheIterationGiveThePlainTemperaturesAndFactorBitForBit)
{
    // φ and the temperatures as the plain expressions give them at every
    // step, the flows checked and divided each time.
    const auto plainFactor = [](float epsH, float epsS, float wmin, float g1, float g2) {
        // The negated comparisons also send NaN inputs to factor 0.
        if (!(epsH > 0.0f) || !(epsS > 0.0f) || !(wmin > 0.0f) || !(g1 > 0.0f) || !(g2 > 0.0f))
            return 0.0f;
        // For the dependent flows (all 6.25) with epsH 1 and epsS 0.43: (1 + 2.3256 - 1) x 1 gives
        // φ = 0.43, the radiator effectiveness itself.
        return 1 / ((g2 / (epsH * wmin) + 1 / epsS - 1) * (g1 / g2));
    };
    const auto plainCircuitReturn = [](float epsS, float epsH, float wmin, float g1, float g2, float tau, float T_VN,
                                       float& tcr) {
        // Both flows must be positive and the divisor nonzero, or no temperatures are computed.
        return g1 > 0.0f && g2 > 0.0f &&
               checkedDivide((epsS - 1) * epsH * tau * wmin - T_VN * epsS * g2, (epsS - 1) * epsH * wmin - epsS * g2,
                             tcr);
    };
    struct Flows {
        float wmin, g1, g2;
    };
    // Dependent (wmin = g1 = g2), independent either way round, and refused ones.
    const Flows flows[] = {
        {6.25f, 6.25f, 6.25f}, {4.1f, 4.1f, 11.3f}, {0.37f, 12.5f, 0.37f}, {0, 3, 3}, {3, 0, 3}, {3, 3, -1}};
    struct Step {
        float epsH, epsS, tau;
    };
    // The step with epsH 0 gives factor 0 even for accepted flows.
    const Step steps[] = {{1, 0.43f, 95}, {0.71f, 0.43f, 95}, {0.7125f, 0.4309f, 101.5f}, {0, 0.5f, 70}, {0.9f, 1, 18}};
    int computed = 0;
    for (const Flows& f : flows) {
        const HeatingFlows kept = heatingFlowsOf(f.wmin, f.g1, f.g2);
        for (const Step& s : steps) {
            const float phi = overallFactor(s.epsH, s.epsS, kept);
            EXPECT_EQ(std::bit_cast<uint32_t>(phi),
                      std::bit_cast<uint32_t>(plainFactor(s.epsH, s.epsS, f.wmin, f.g1, f.g2)))
                << f.wmin << " " << f.g1 << " " << f.g2 << " " << s.epsH;
            HeatingTemperatures t;
            float tcr = -1;
            const bool done = heatingTemperatures(s.epsS, s.epsH, kept, s.tau, 18, t);
            // The kept-flow path and the plain path must agree on whether a result exists before
            // any value is compared.
            ASSERT_EQ(done, plainCircuitReturn(s.epsS, s.epsH, f.wmin, f.g1, f.g2, s.tau, 18, tcr))
                << f.wmin << " " << f.g1 << " " << f.g2 << " " << s.epsH;
            if (!done)
                continue;
            // The heat comes from the heater side; the network return and the circuit supply then
            // follow from it through g1 and g2.
            const float heat = (s.tau - tcr) * s.epsH * f.wmin;
            EXPECT_EQ(std::bit_cast<uint32_t>(t.circuitReturn), std::bit_cast<uint32_t>(tcr));
            EXPECT_EQ(std::bit_cast<uint32_t>(t.heaterHeat), std::bit_cast<uint32_t>(heat));
            EXPECT_EQ(std::bit_cast<uint32_t>(t.networkReturn), std::bit_cast<uint32_t>(s.tau - heat / f.g1));
            EXPECT_EQ(std::bit_cast<uint32_t>(t.circuitSupply), std::bit_cast<uint32_t>(tcr + heat / f.g2));
            computed += phi > 0.0f ? 1 : 0;
        }
    }
    // Three accepted flow sets times four steps with positive epsH give 12 factors.
    EXPECT_GT(computed, 8); // most steps give a factor, the refused flows none
}

TEST(HeatingSystem, RadiatorsKeptForTheIterationGiveThePlainEffectivenessBitForBit)
{
    // The effectiveness as the plain expressions give it at every step,
    // the mixing term divided each time.
    const auto plain = [](float r, float kF0, float u, float Gc, float& epsS) {
        // Zero, negative and NaN r are refused before pow is taken.
        if (!(r > 0.0f))
            return false;
        // r = 0.5 gives kF = 0.5^0.2 x kF0, about 0.871 kF0.
        const float kF = std::pow(r, 0.2f) * kF0;
        float term = 0, mixing = 0, eps = 0;
        if (!(kF > 0.0f) || !checkedDivide(Gc, kF, term) || !checkedDivide(u + 0.5f, u + 1, mixing) ||
            !checkedDivide(1, mixing + term, eps))
            return false;
        // The effectiveness is capped at 1.
        epsS = std::min(1.0f, eps);
        return true;
    };
    struct Case {
        float kF0, u, Gc;
    };
    // u = -1 makes u + 1 zero in the mixing term; kF0 = 0 makes kF zero; the last case drives Gc /
    // kF far past the float range.
    const Case cases[] = {{15384.6f, 0, 11.1f},  {15384.6f, 2.2f, 11.1f}, {912.5f, 0.37f, 48.25f}, {0.003f, 9.5f, 7},
                          {15384.6f, -1, 11.1f}, {0, 2.2f, 11.1f},        {1e-30f, 1, 1e30f}};
    // Steps 0 and -0.25 are refused for every case.
    const float steps[] = {1, 0.5f, 0.0173f, 1.37f, 0, -0.25f, 3e-7f};
    int computed = 0;
    for (const Case& c : cases) {
        const Radiators kept = radiatorsOf(c.kF0, c.u, c.Gc);
        for (const float r : steps) {
            float fast = -1, slow = -1;
            const bool fastDone = radiatorEffectiveness(kept, r, fast);
            EXPECT_EQ(fastDone, plain(r, c.kF0, c.u, c.Gc, slow)) << c.kF0 << " " << c.u << " " << r;
            EXPECT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(slow)) << c.kF0 << " " << c.u << " " << r;
            computed += fastDone ? 1 : 0;
        }
    }
    // Of the 7 x 7 = 49 pairs, the two refused steps alone remove 14.
    EXPECT_GT(computed, 15); // most steps give an effectiveness, some are refused
    EXPECT_LT(computed, 49);
}

TEST(HeatingSystem, DegenerateInputsAreLogged)
{
    // The unary plus turns each captureless lambda into a function pointer, so the braced list has
    // one element type.
    for (auto spoil : {+[](HeatingSystemInput& in) { in.R_T_NV = in.T_VN; },
                       +[](HeatingSystemInput& in) { in.t2 = in.t3 = in.T_VN; },
                       +[](HeatingSystemInput& in) { in.G = 0; }, +[](HeatingSystemInput& in) { in.T_NV = 25; }}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 6     ", "ИТП"};
        HeatingSystemInput in = designInput(HeatingScheme::dependent, 1);
        spoil(in);
        HeatingSystemResult out;
        const int16_t status = OTOPL_SH(who, in, out, nullptr);
        // Outdoors at 25 °C is not an invalid input: the call must not refuse and must give a
        // finite return.
        if (in.T_NV == 25) { // warmer outdoors than indoors: no heat needed, no NaN
            EXPECT_NE(status, consumer_status::kInvalidInputs);
            EXPECT_TRUE(std::isfinite(out.networkReturn));
            continue;
        }
        // The other spoils make the design point degenerate: an outdoor design at indoor
        // temperature, radiators at indoor temperature, or no flow.
        EXPECT_EQ(status, consumer_status::kInvalidInputs);
        EXPECT_TRUE(logHas(log.written(), text::kConsumerNotCalculated.view()));
    }
}

} // namespace
} // namespace netcalc
