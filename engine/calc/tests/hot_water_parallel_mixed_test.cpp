// The one-stage and two-stage hot-water heaters: the flow search reaches the
// hot-water temperature, every stage record balances its energy, the stages
// chain their temperatures, and the edge cases (idle part 1, heating water
// alone, a heater too small, degenerate inputs) behave as an engineer expects.
#include "engine/calc/consumers/hot_water_flow.h"
#include "engine/calc/consumers/hot_water_parallel_mixed.h"
#include "engine/calc/tests/heater_test_support.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace netcalc {
namespace {

using testing::expectBalanced;
using testing::logHas;
using testing::sectionalHeater;

HotWaterDemand demand(float circulationShare = 0.1f)
{
    HotWaterDemand d;
    d.th = 60;
    d.tc = 5;
    d.Q = 0.2f; // Gcal/h: 3.64 t/h of tap water
    d.circulation = d.Q * 1000 / 55 * circulationShare;
    d.circulationTemperature = 52;
    return d;
}

TEST(ParallelHeater, FlowSearchHeatsTheTapWaterToItsTemperature)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 1     ", "ИТП"};
    HotWaterHeaterRecord record;
    float G = 0;
    const HotWaterDemand d = demand();
    ASSERT_EQ(PODOG1(who, d, 75, sectionalHeater(), 2, 2, record, G), consumer_status::kDone) << log.written();
    const StageResult& r = record.stageTwo;
    expectBalanced(r);
    EXPECT_NEAR(r[7], d.th, 0.1f + 0.05f); // tap water leaves at th within the search tolerance
    EXPECT_EQ(r[1], 75.0f);
    EXPECT_NEAR(r[3], G, 1e-4f * G); // one group
    EXPECT_NEAR(r[8], (d.Q * 1000 / 55 + d.circulation), 1e-3f);
    EXPECT_GT(r[6], d.tc); // part 1 warmed the tap water before the circulation joined
    EXPECT_GT(G, 0.5f);
    EXPECT_LT(G, 20.0f);
    // The network water cannot leave colder than the cold water enters.
    EXPECT_GT(r[2], d.tc);
}

TEST(ParallelHeater, WithoutCirculationAllSectionsHeatTheTapWater)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 2     ", "ИТП"};
    HotWaterHeaterRecord record;
    record.slotB = sectionalHeater(3, 2); // two groups
    ConsumerRecord pab;
    pab.chartTemperatures = {95, 70, 72, 45};
    ConsumerHeaterInputs in;
    in.pab = &pab;
    float G = 0;
    const HotWaterDemand d = demand(0);
    ASSERT_EQ(AB_PODOG1(who, in, d, record, G), consumer_status::kDone);
    expectBalanced(record.stageTwo);
    EXPECT_FLOAT_EQ(record.stageTwo[6], d.tc); // part 1 idle: tx = tc
    EXPECT_NEAR(record.stageTwo[3] * 2, G, 1e-4f * G);
    EXPECT_NEAR(record.stageTwo[7], d.th, 0.15f);
}

TEST(ParallelHeater, LaterPassWithoutInflowIsNotRun)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 3     ", "ИТП"};
    HotWaterHeaterRecord record;
    record.slotB = sectionalHeater();
    ConsumerRecord pab;
    InletRecord tec; // no inflow
    ConsumerHeaterInputs in{1, &pab, &tec};
    float G = 12;
    EXPECT_EQ(AB_PODOG1(who, in, demand(), record, G), consumer_status::kNoInflow);
    EXPECT_EQ(G, 12.0f);
}

TEST(ParallelHeater, TooSmallHeaterStopsAtTheSpeedWarning)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 4     ", "ИТП"};
    HeaterGeometry tiny = sectionalHeater(1);
    tiny.shellDiameter = 76; // narrow annulus
    tiny.tubes = 7;
    tiny.sectionSurface = 7 * 3.14f * 0.015f * 2;
    HotWaterHeaterRecord record;
    float G = 0;
    HotWaterDemand d = demand(0);
    d.Q = 0.8f;
    const int16_t status = PODOG1(who, d, 70, tiny, 0, 1, record, G);
    EXPECT_EQ(status, consumer_status::kDone);
    EXPECT_TRUE(logHas(log.written(), text::kSpeedExceeded.view())) << log.written();
    expectBalanced(record.stageTwo);
    EXPECT_LT(record.stageTwo[7], d.th);
}

TEST(ParallelHeater, DegenerateInputsAreLoggedAndNothingIsStored)
{
    struct Case {
        float th, tc, tau;
        int16_t groups;
    };
    for (const Case c : {Case{50, 50, 70, 1}, Case{60, 5, 5, 1}, Case{60, 5, 70, 0}}) {
        Protocol log;
        const ConsumerLog who{log, "Дом 5     ", "ИТП"};
        HotWaterHeaterRecord record;
        record.stageTwo.fill(9);
        HotWaterDemand d = demand();
        d.th = c.th;
        d.tc = c.tc;
        float G = 3;
        EXPECT_EQ(PODOG1(who, d, c.tau, sectionalHeater(4, c.groups), 2, 2, record, G),
                  consumer_status::kInvalidInputs);
        EXPECT_TRUE(logHas(log.written(), text::kConsumerNotCalculated.view()));
        EXPECT_EQ(G, 3.0f);
        EXPECT_EQ(record.stageTwo[0], 9.0f);
    }
}

TEST(MixedHeater, TwoStagesChainAndBalance)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 6     ", "ИТП"};
    HotWaterHeaterRecord record;
    float G = 0;
    const HotWaterDemand d = demand();
    const float Go = 6, to = 40; // heating return joining before stage I
    ASSERT_EQ(PODOG2(who, d, 75, to, Go, sectionalHeater(3), sectionalHeater(2), record, G), consumer_status::kDone)
        << log.written();
    expectBalanced(record.stageOne);
    expectBalanced(record.stageTwo);
    const float Gh = d.Q * 1000 / 55;
    EXPECT_NEAR(record.stageTwo[7], d.th, 0.05f + 0.05f);
    EXPECT_FLOAT_EQ(record.stageOne[6], d.tc);
    // Stage II takes the tap water of stage I mixed with the circulation water.
    EXPECT_NEAR(record.stageTwo[6], (d.circulation * 52 + Gh * record.stageOne[7]) / (Gh + d.circulation), 1e-3f);
    // Stage I takes the network water of stage II mixed with the heating water.
    EXPECT_NEAR(record.stageOne[1], (G * record.stageTwo[2] + Go * to) / (G + Go), 1e-3f);
    EXPECT_EQ(record.passingFlow, Go);
    EXPECT_EQ(record.passingTemperature, to);
}

TEST(MixedHeater, HotHeatingReturnAloneOverheatsAndStageTwoGetsNoWater)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 7     ", "ИТП"};
    HotWaterHeaterRecord record;
    record.stageTwo.fill(5);
    float G = 0;
    const HotWaterDemand d = demand(0);
    ASSERT_EQ(PODOG2(who, d, 90, 85, 40, sectionalHeater(6), sectionalHeater(2), record, G), consumer_status::kDone);
    EXPECT_EQ(G, 0.0f);
    for (float v : record.stageTwo)
        EXPECT_EQ(v, 0.0f); // no heat in stage II: cleared
    expectBalanced(record.stageOne);
    EXPECT_GT(record.stageOne[7], d.th);
}

TEST(MixedHeater, TooSmallSecondStageStopsAtItsSpeedWarningWithTheLastBalancedFlow)
{
    Protocol log;
    const ConsumerLog who{log, "Дом 8     ", "ИТП"};
    HeaterGeometry tiny = sectionalHeater(1);
    tiny.shellDiameter = 76; // narrow annulus: the network water of stage II runs fast
    tiny.tubes = 7;
    tiny.sectionSurface = 7 * 3.14f * 0.015f * 2;
    HotWaterHeaterRecord record;
    float G = 0;
    HotWaterDemand d = demand(0);
    d.Q = 0.8f;
    ASSERT_EQ(PODOG2(who, d, 70, 0, 0, sectionalHeater(1), tiny, record, G), consumer_status::kDone) << log.written();
    const std::string exceeded(text::kSpeedExceeded.view());
    const std::string stageOneLine = std::string(text::kHeaterSpeedStageOne.view()) + exceeded;
    const std::string stageTwoLine = std::string(text::kHeaterSpeedStageTwo.view()) + exceeded;
    EXPECT_TRUE(logHas(log.written(), stageTwoLine)) << log.written();
    EXPECT_FALSE(logHas(log.written(), stageOneLine)) << log.written();
    // One warning ends the search: it is written once.
    const std::string& written = log.written();
    const std::string_view warning = text::kWarningForConsumer.view();
    EXPECT_EQ(written.find(warning), written.rfind(warning));
    // The record describes the flow that was balanced, not the faster one tried.
    expectBalanced(record.stageOne);
    expectBalanced(record.stageTwo);
    EXPECT_GT(G, 0.0f);
    EXPECT_NEAR(record.stageTwo[3], G, 1e-4f * G);
    EXPECT_NEAR(record.stageOne[3], G, 1e-4f * G);
    EXPECT_LT(record.stageTwo[7], d.th);
}

TEST(MixedHeater, CentralPointServingConsumersTakesItsReturnFromTheInlet)
{
    Protocol log;
    const ConsumerLog who{log, "ЦТП 1     ", "ЦТП"};
    ConsumerRecord pab;
    pab.type = std::string(text_code::kCentralHeatingPoint.view());
    pab.chartTemperatures = {95, 70, 72, 45};
    CentralPointRecord ctp;
    ctp.servedCount = 2;
    InletRecord tec{74, 42, 30, 0};
    ConsumerHeaterInputs in{1, &pab, &tec, &ctp, 10, 0, 1};
    HotWaterHeaterRecord record;
    record.slotA = sectionalHeater(3);
    record.slotB = sectionalHeater(2);
    float G = 0;
    EXPECT_EQ(AB_PODOG2(who, in, demand(), record, G), consumer_status::kNoInflow); // no return inflow
    tec.returnInflow = 25;
    ASSERT_EQ(AB_PODOG2(who, in, demand(), record, G), consumer_status::kDone);
    EXPECT_EQ(record.passingFlow, 25.0f);
    EXPECT_EQ(record.passingTemperature, 42.0f);
    EXPECT_EQ(record.stageTwo[1], 74.0f);
}

} // namespace
} // namespace netcalc

namespace netcalc {
namespace {

// The dispatch the consumer flow module uses: a pre-connected scheme run
// stand-alone puts every section into the part that heats the cold water
// alone, so its stored stage result (the circulation part) is all zero; a
// sequential scheme runs the two-stage heater without heating water.
TEST(HotWaterFlow, StandAloneSchemesFindTheirFlow)
{
    for (const bool preconnected : {true, false}) {
        Protocol log;
        ConsumerRecord pab;
        pab.name = "Дом 8     ";
        pab.meanHotWaterLoad = 0.2f;
        pab.chartTemperatures = {95, 70, 72, 45};
        HotWaterRecord hot;
        hot.schemeCode =
            std::string(preconnected ? text_code::kHotWaterPreconnected.view() : text_code::kHotWaterSequential.view());
        hot.circulationFlow = 0.3f;
        HotWaterHeaterRecord heater;
        heater.slotA = sectionalHeater(3);
        heater.slotB = sectionalHeater(3);
        heater.stageTwo.fill(4);
        InletRecord tec;
        HotWaterFlowInputs in{0, 0, &pab, &hot, &heater, &tec, nullptr, 0, 0, 60, 5, &log};
        float G = 0;
        ASSERT_TRUE(hotWaterHeaterFlow(in, G)) << log.written();
        EXPECT_GT(G, 0.5f);
        if (preconnected) {
            for (float v : heater.stageTwo)
                EXPECT_EQ(v, 0.0f);
        } else {
            expectBalanced(heater.stageOne);
            expectBalanced(heater.stageTwo);
            EXPECT_NEAR(heater.stageTwo[7], 60, 0.1f);
        }
        // A later pass without inflow keeps the flow the consumer had.
        in.pass = 1;
        float kept = 7;
        EXPECT_FALSE(hotWaterHeaterFlow(in, kept));
        EXPECT_EQ(kept, 7.0f);
    }
}

} // namespace
} // namespace netcalc
