// The findings and the design-mode sizing of a consumer's inlet: elevator,
// direct and independent connections, the circuits' orifices, operation
// mode, the shortage test, the generalised consumer's own rules, and the
// resistance text in exponent form.
#include "engine/calc/consumers/consumer_inlet.h"
#include "engine/table_io/write/orifices.h"
#include "engine/table_io/write/write_regulator_results.h"
#include "engine/tables/cp866_literal.h"
#include "engine/tables/dbf_convert.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

const std::string kElevator{Cp866Literal{u8"Элеватор."}.view()};
const std::string kDirect{Cp866Literal{u8"Непосред."}.view()};
const std::string kIndependent{Cp866Literal{u8"Независ."}.view()};
const std::string kFixed{Cp866Literal{u8"Фикс.тепл"}.view()};

// A design-mode consumer: 10 t/h of heating water, 20 m available, return
// pressure 30 m, system loss 1.5 m at its design flow 10 t/h.
ConsumerInletInputs designConsumer(const std::string& scheme)
{
    ConsumerInletInputs in;
    in.availableHead = 20;
    in.returnPressure = 30;
    in.Go = 10;
    in.POT_OTOPL = 1.5f;
    in.PROC_N_PR = 60;
    in.VYSOTA = 15;
    in.POT_VENT = 2;
    in.POT_GVS = 3;
    in.SHEMA_OTOP = scheme;
    in.designMode = true;
    in.leastNozzle = 3;
    in.chartSupply = 117.1f;
    in.chartReturn = 58.9f;
    in.radiatorSupply = 95;
    in.designHeatingFlow = 10;
    return in;
}

bool throttles(const std::optional<OrificeRequest>& r, float least = 3)
{
    return r && sizeOrifices(r->G, r->H1, r->H2, least).needed;
}

TEST(ConsumerInlet, SizedElevator)
{
    ConsumerInletInputs in = designConsumer(kElevator);
    in.u0 = 2.2f;
    const ConsumerInletPlan plan = planConsumerInlet(in);
    ASSERT_TRUE(plan.elevator);
    // 9.6 sqrt(10 / sqrt(20)) = 14.355 mm, which takes the whole 20 m.
    EXPECT_NEAR(plan.elevator->nozzleDiameter, 14.355f, 1e-3f);
    EXPECT_NEAR(plan.elevator->loss, 20.0f, 1e-3f);
    // u = (117.1 - 95)/(95 - 58.9) = 0.612; Ss = 1.5 / (1.612 x 10)^2; dreq = 8.5 / Ss^(1/4) = 30.8: number 4.
    EXPECT_EQ(plan.elevator->number, 4);
    EXPECT_FALSE(plan.heatingOrifices); // the least nozzle was not needed
    ASSERT_TRUE(plan.resistance);
    EXPECT_FLOAT_EQ(*plan.resistance, 0.2f); // 20 / 10^2
    EXPECT_EQ(plan.findings.NEDOS_NAP, 0);
}

TEST(ConsumerInlet, HeatingConnectionsAndTheirOrifices)
{
    struct Case {
        const std::string* scheme;
        float u0;
        bool orifice;
        float loss;
    };
    const Case cases[] = {
        {&kDirect, 0, true, 1.5f}, // Ss = 1.5 / 10^2, loss 10^2 Ss
        {&kIndependent, 0, true, 1.5f},
        {&kElevator, 0, true, 1.5f}, // an elevator scheme without mixing acts as direct
        {&kFixed, 0, false, 0},      // no loss computed
    };
    for (const Case& c : cases) {
        ConsumerInletInputs in = designConsumer(*c.scheme);
        in.u0 = c.u0;
        const ConsumerInletPlan plan = planConsumerInlet(in);
        EXPECT_FALSE(plan.elevator);
        EXPECT_EQ(plan.heatingOrifices.has_value(), c.orifice) << in.SHEMA_OTOP;
        if (plan.heatingOrifices) {
            EXPECT_FLOAT_EQ(plan.heatingOrifices->G, 10);
            EXPECT_FLOAT_EQ(plan.heatingOrifices->H1, 20);
            EXPECT_FLOAT_EQ(plan.heatingOrifices->H2, c.loss);
        }
    }
}

TEST(ConsumerInlet, Findings)
{
    struct Case {
        const std::string* scheme;
        float dH, p, Go;
        int16_t reversal, strength, emptying;
    };
    const Case cases[] = {
        {&kDirect, 20, 30, 10, 0, 0, 0},      {&kDirect, -1, 30, 10, 1, 0, 0},
        {&kDirect, 20, 61, 10, 0, 1, 0},      // above PROC_N_PR 60
        {&kDirect, 20, 60, 10, 0, 0, 0},      // exactly at it
        {&kDirect, 20, 19.9f, 10, 0, 0, 1},   // below VYSOTA + 5
        {&kDirect, 20, 61, 0, 0, 0, 0},       // no heating flow: no pressure findings
        {&kIndependent, 20, 61, 10, 0, 0, 0}, // independent systems never get them
        {&kIndependent, 20, 10, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ConsumerInletInputs in = designConsumer(*c.scheme);
        in.availableHead = c.dH;
        in.returnPressure = c.p;
        in.Go = c.Go;
        const ConsumerFindings f = planConsumerInlet(in).findings;
        EXPECT_EQ(f.OPR_CIRK, c.reversal) << c.dH << " " << c.p;
        EXPECT_EQ(f.UNLIM_PROC, c.strength) << c.dH << " " << c.p;
        EXPECT_EQ(f.OPOR_SYS, c.emptying) << c.dH << " " << c.p;
    }
    // A negative available head: reversal, and nothing is throttled.
    ConsumerInletInputs reversed = designConsumer(kDirect);
    reversed.availableHead = -2;
    reversed.Gv = 3;
    const ConsumerInletPlan plan = planConsumerInlet(reversed);
    EXPECT_EQ(plan.findings.OPR_CIRK, 1);
    EXPECT_FALSE(plan.heatingOrifices);
    EXPECT_FALSE(throttles(plan.ventilationOrifices));
}

TEST(ConsumerInlet, CircuitsAndShortageInBothModes)
{
    ConsumerInletInputs in = designConsumer(kFixed);
    in.availableHead = 2;
    in.Gv = 4;
    in.Gh = 5;
    ConsumerInletPlan plan = planConsumerInlet(in);
    ASSERT_TRUE(plan.ventilationOrifices);
    EXPECT_FLOAT_EQ(plan.ventilationOrifices->H2, 2);
    ASSERT_TRUE(plan.hotWaterOrifices);
    EXPECT_FLOAT_EQ(plan.hotWaterOrifices->G, 5);
    EXPECT_FLOAT_EQ(plan.hotWaterOrifices->H2, 3);
    EXPECT_EQ(plan.findings.NEDOS_NAP, 0); // ventilation 2 m of 2 available; hot water no longer counts

    in.POT_VENT = 2.2f; // 0.2 m short: a shortage
    EXPECT_EQ(planConsumerInlet(in).findings.NEDOS_NAP, 1);
    in.POT_VENT = 2.05f; // within the 0.1 m tolerance
    EXPECT_EQ(planConsumerInlet(in).findings.NEDOS_NAP, 0);

    // An open system throttles its circulation flow against no loss of its own.
    in.openHotWater = true;
    in.circulationFlow = 0.5f;
    plan = planConsumerInlet(in);
    ASSERT_TRUE(plan.hotWaterOrifices);
    EXPECT_FLOAT_EQ(plan.hotWaterOrifices->G, 0.5f);
    EXPECT_FLOAT_EQ(plan.hotWaterOrifices->H2, 0);

    // Operation mode: findings only; the hot-water loss still counts.
    ConsumerInletInputs operation = designConsumer(kElevator);
    operation.designMode = false;
    operation.u0 = 2.2f;
    operation.availableHead = 2;
    operation.Gh = 5;
    plan = planConsumerInlet(operation);
    EXPECT_FALSE(plan.resistance);
    EXPECT_FALSE(plan.elevator);
    EXPECT_FALSE(plan.heatingOrifices || plan.ventilationOrifices || plan.hotWaterOrifices);
    EXPECT_EQ(plan.findings.NEDOS_NAP, 1); // 2 m against the hot water's 3 m
}

TEST(ConsumerInlet, DesignMixingCoefficient)
{
    EXPECT_NEAR(designMixingCoefficient(150, 70, 95, 2.2f), 2.2f, 1e-5f); // (150 - 95)/(95 - 70)
    EXPECT_FLOAT_EQ(designMixingCoefficient(150, 95, 95, 1.7f), 1.7f);    // no design head: the given one
}

TEST(GeneralConsumer, Findings)
{
    struct Case {
        float dH, p, Go, loss;
        int16_t reversal, shortage, strength, emptying;
    };
    const Case cases[] = {
        {3, 30, 10, 5, 0, 1, 0, 0},  // 3 m against 5 m: shortage
        {-1, 30, 10, 5, 1, 0, 0, 0}, // reversal, not shortage
        {8, 61, 10, 5, 0, 0, 1, 0},  {8, 10, 10, 5, 0, 0, 0, 1},
        {8, 10, 0, 5, 0, 0, 0, 0},   {0.5f, 30, 10, 0, 0, 0, 0, 0}, // loss 0: any positive head is excess, no shortage
    };
    for (const Case& c : cases) {
        const ConsumerFindings f = generalConsumerFindings(c.dH, c.p, c.Go, c.loss, 60, 15);
        EXPECT_EQ(f.OPR_CIRK, c.reversal) << c.dH;
        EXPECT_EQ(f.NEDOS_NAP, c.shortage) << c.dH;
        EXPECT_EQ(f.UNLIM_PROC, c.strength) << c.dH;
        EXPECT_EQ(f.OPOR_SYS, c.emptying) << c.dH;
    }
}

// The consumer resistance goes into `SOPR_AB` through the exponent form of the result writers.
TEST(ConsumerInlet, ResistanceInExponentForm)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.2f, " 0.200000E+00"},  {12.3457f, " 0.123457E+02"},   {0.00123f, " 0.123000E-02"},
        {-5.0f, "-0.500000E+01"}, {9.9999999f, " 0.100000E+02"}, {0.0f, " 0.000000E+00"},
    };
    for (const Case& c : cases) {
        const std::string text = exponentForm(c.value, 13);
        EXPECT_EQ(text, c.text);
        // The consumer reader reads it back in operation mode.
        const auto back = parseFixedField(text, 0);
        ASSERT_TRUE(back);
        EXPECT_NEAR(*back, c.value, 1e-6f + 1e-6f * std::abs(c.value));
    }
    EXPECT_EQ(exponentForm(0.2f, 10), "**********");
}

} // namespace
} // namespace netcalc
