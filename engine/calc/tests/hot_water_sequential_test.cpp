// The sequential and pre-connected schemes: the share search reaches th
// within 0.01 °C, every heater record balances its energy, the network gives
// exactly the heat the hot water, heating and ventilation take, and the
// edge cases (pre-connected, ventilation only, no circulation, too small a
// stage II, overheating) end with the statuses and log lines an engineer
// reads.
#include "engine/calc/consumers/hot_water_sequential.h"
#include "engine/calc/consumers/share_search.h"
#include "engine/calc/tests/heater_test_support.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace netcalc {
namespace {

using testing::expectBalanced;
using testing::logHas;
using testing::sectionalHeater;

// An individual heating point: 0.5 Gcal/h heating by elevator (150/70, 95),
// 0.1 Gcal/h ventilation, 0.15 Gcal/h mean hot water, at -10 °C outdoors.
SequentialSchemeInput sequentialPoint(bool preconnected = false)
{
    SequentialSchemeInput in;
    in.th = 60;
    in.tc = 5;
    in.T_NV = -10;
    in.R_T_NV = -26;
    in.T_VN = 18;
    in.tau = 110;
    in.hotWaterLoad = 0.15f;
    in.heatingLoad = 0.5f;
    in.G_OT = 500.0f / 80;
    in.u = 2.2f;
    in.G_VEN = 1.5f;
    in.ventilationFactor = 0.4f;
    in.t2 = 70;
    in.t3 = 95;
    in.stageOne = sectionalHeater(4);
    in.stageTwo = sectionalHeater(3);
    in.circulation = in.hotWaterLoad * 1000 / 55 * 0.1f;
    in.circulationTemperature = in.tau - 8;
    in.preconnected = preconnected;
    return in;
}

float networkFlow(const SequentialSchemeInput& in)
{
    return in.G_OT + in.G_VEN;
}

// The network gives what the hot water, heating and ventilation take.
void expectHeatBalance(const SequentialSchemeInput& in, const SequentialSchemeResult& out)
{
    const float given = networkFlow(in) * (in.tau - out.networkReturn);
    const float taken = out.QI + out.QII + out.heatingHeat + out.ventilationHeat;
    EXPECT_NEAR(given, taken, 1e-3f * given);
}

TEST(SequentialScheme, ShareSearchReachesTheHotWaterTemperature)
{
    for (const bool preconnected : {false, true}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 1     ", "ИТП"};
        const SequentialSchemeInput in = sequentialPoint(preconnected);
        HotWaterHeaterRecord record;
        record.stageOne.fill(7);
        SequentialSchemeResult out;
        ASSERT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kDone) << log.written();
        EXPECT_NEAR(out.tout, in.th, 0.01f);
        expectBalanced(record.stageTwo);
        expectHeatBalance(in, out);
        EXPECT_GT(out.dt, 0.0f);
        EXPECT_NEAR(record.stageTwo[2], in.tau - out.QII / record.stageTwo[3], 1e-3f * in.tau);
        if (preconnected) {
            EXPECT_EQ(out.QI, 0.0f);
            EXPECT_EQ(record.stageOne[0], 7.0f); // no stage I values stored
        } else {
            expectBalanced(record.stageOne);
            EXPECT_GT(out.QI, 0.0f);
            EXPECT_EQ(record.stageOne[6], in.tc);
            EXPECT_NEAR(record.passingFlow, networkFlow(in), 1e-4f); // one group
        }
        EXPECT_GT(out.phi, 0.0f);
        EXPECT_LT(out.networkReturn, in.tau - out.dt);
    }
}

// The heat of a stage record against the counterflow law Q = ε Wmin (t1 -
// t2) with ε of the heater at the record's own flows and mean temperatures:
// a stage balanced at the flows of an earlier round of the share search
// gives a different heat.
void expectHeatOfItsFlows(const HeaterGeometry& heater, const StageResult& r)
{
    const float annulusMean = (r[1] + r[2]) / 2, tubeMean = (r[6] + r[7]) / 2;
    float epsilon = 0;
    const HeaterTerms terms(heater);
    const HeaterAtFlows part(terms, heater.sections * heater.sectionSurface, r[3], r[8]);
    ASSERT_TRUE(part.effectiveness(annulusMean, tubeMean, epsilon));
    const float heat = epsilon * std::min(r[3], r[8]) * (r[1] - r[6]);
    EXPECT_NEAR(r[0], heat, 1e-3f * heat) << "flows " << r[3] << " " << r[8];
}

TEST(SequentialScheme, EachStageGivesTheHeatOfItsEffectivenessAtTheFinalFlows)
{
    for (const bool preconnected : {false, true}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 1     ", "ИТП"};
        const SequentialSchemeInput in = sequentialPoint(preconnected);
        HotWaterHeaterRecord record;
        SequentialSchemeResult out;
        ASSERT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kDone) << log.written();
        // The search moved the share away from its start of one half.
        ASSERT_GT(std::fabs(record.stageTwo[3] / networkFlow(in) - 0.5f), 0.05f);
        expectHeatOfItsFlows(in.stageTwo, record.stageTwo);
        if (!preconnected)
            expectHeatOfItsFlows(in.stageOne, record.stageOne);
    }
}

TEST(SequentialScheme, VentilationOnlyHasNoHeatingFactor)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 2     ", "ИТП"};
    SequentialSchemeInput in = sequentialPoint();
    in.heatingLoad = 0;
    in.G_OT = 0;
    in.G_VEN = 4;
    HotWaterHeaterRecord record;
    SequentialSchemeResult out;
    const int16_t status = GVS_SH(who, in, out, record, nullptr);
    ASSERT_NE(status, consumer_status::kInvalidInputs) << log.written();
    EXPECT_EQ(out.phi, 0.0f);
    EXPECT_EQ(out.heatingHeat, 0.0f);
    EXPECT_GT(out.ventilationHeat, 0.0f);
    expectHeatBalance(in, out);
}

TEST(SequentialScheme, WithoutCirculationStageTwoTakesTheStageOneWater)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 3     ", "ИТП"};
    SequentialSchemeInput in = sequentialPoint();
    in.circulation = 0;
    HotWaterHeaterRecord record;
    SequentialSchemeResult out;
    ASSERT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kDone);
    EXPECT_FLOAT_EQ(record.stageTwo[6], record.stageOne[7]);
}

TEST(SequentialScheme, IndependentHeatingWritesABalancedHeaterRecord)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 4     ", "ИТП"};
    SequentialSchemeInput in = sequentialPoint();
    in.scheme = HeatingScheme::independent;
    in.heatingHeater = sectionalHeater(8);
    in.Gc = 500.0f / 25;
    in.stageOne = sectionalHeater(1); // the circuit returns warm: a small stage I
    in.hotWaterLoad = 0.3f;
    HotWaterHeaterRecord record;
    SequentialSchemeResult out;
    StageResult heater{};
    ASSERT_EQ(GVS_SH(who, in, out, record, &heater), consumer_status::kDone) << log.written();
    ASSERT_GT(heater[0], 0.0f);
    EXPECT_NEAR(heater[3] * (heater[1] - heater[2]), heater[0], 1e-3f * heater[0]);
    EXPECT_NEAR(heater[8] * (heater[6] - heater[7]), heater[0], 1e-3f * heater[0]);
    expectHeatBalance(in, out);
}

TEST(SequentialScheme, TooSmallStageTwoCannotReachTheTemperature)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 5     ", "ИТП"};
    SequentialSchemeInput in = sequentialPoint(true);
    in.stageTwo = sectionalHeater(1);
    in.hotWaterLoad = 0.6f;
    in.tau = 75;
    HotWaterHeaterRecord record;
    SequentialSchemeResult out;
    ASSERT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kCannotReach) << log.written();
    EXPECT_LT(out.tout, in.th - 0.01f);
    expectBalanced(record.stageTwo);
    logSequentialStatus(who, true, consumer_status::kCannotReach, out.tout);
    EXPECT_TRUE(logHas(log.written(), text::kPreconnectedScheme.view()));
    EXPECT_TRUE(logHas(log.written(), text::kCannotReachHotWater.view()));
    EXPECT_TRUE(logHas(log.written(), text::kActualHotWater.view()));
}

TEST(SequentialScheme, OverheatedHotWaterShrinksTheTapFlowUntilItSettles)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 6     ", "ИТП"};
    SequentialSchemeInput in = sequentialPoint();
    in.stageOne = sectionalHeater(12);
    in.hotWaterLoad = 0.03f;
    in.tau = 130;
    in.u = 0.5f;
    HotWaterHeaterRecord record;
    SequentialSchemeResult out;
    ASSERT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kOverheated) << log.written();
    EXPECT_GT(out.tout, in.th + 0.01f);
    EXPECT_EQ(out.dt, 0.0f); // no network water through stage II
    EXPECT_EQ(out.QII, 0.0f);
    expectBalanced(record.stageOne);
    // The tap flow that settled draws the mean load at the reached temperature.
    EXPECT_NEAR(record.stageOne[8], in.hotWaterLoad * 1000 / (out.tout - in.tc), 0.02f);
    expectHeatBalance(in, out);
}

TEST(SequentialScheme, DegenerateInputsAreLogged)
{
    for (auto spoil :
         {+[](SequentialSchemeInput& in) { in.th = in.tc; }, +[](SequentialSchemeInput& in) { in.stageTwo.groups = 0; },
          +[](SequentialSchemeInput& in) { in.G_OT = in.G_VEN = 0; },
          +[](SequentialSchemeInput& in) { in.R_T_NV = in.T_VN; }}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 7     ", "ИТП"};
        SequentialSchemeInput in = sequentialPoint();
        spoil(in);
        HotWaterHeaterRecord record;
        SequentialSchemeResult out;
        EXPECT_EQ(GVS_SH(who, in, out, record, nullptr), consumer_status::kInvalidInputs);
        EXPECT_TRUE(logHas(log.written(), text::kConsumerNotCalculated.view()));
    }
}

} // namespace
} // namespace netcalc

namespace netcalc {
namespace {

// A scheme whose hot water jumps across th whatever the share: the search
// stops at its bound, logs the consumer and the loop, and keeps the last
// balance.
struct JumpingScheme {
    float share = 0.5f;
    int balances = 0;
    void capacities() {}
    void startValues() {}
    bool startMeans() { return true; }
    int16_t settle()
    {
        ++balances;
        return consumer_status::kDone;
    }
    float tout() const { return balances % 2 == 0 ? 61.0f : 59.0f; }
    float x() const { return share; }
    void setShare(float x) { share = std::min(1.0f, std::max(0.0f, x)); }
    bool shrinkTapFlow(float) { return true; }
};

TEST(ShareSearch, SearchThatNeverSettlesStopsAtItsBoundAndSaysSo)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 9     ", "ИТП"};
    JumpingScheme scheme;
    const int16_t status = searchShare(scheme, who, 60, "GVS_SH");
    EXPECT_EQ(status, consumer_status::kDone);
    EXPECT_EQ(scheme.balances, kSearchLimit);
    EXPECT_TRUE(logHas(log.written(), std::string(text::kLoopBoundReached.view()) + "GVS_SH"));
    EXPECT_TRUE(logHas(log.written(), text::kLastValuesKept.view()));
    EXPECT_TRUE(logHas(log.written(), "Дом 9     "));
}

} // namespace
} // namespace netcalc
