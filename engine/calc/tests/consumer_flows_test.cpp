// Heating-point links, the sequential-scheme flags, the loads behind a
// central point, the consumer flows with the open-system split, and the
// ventilation air heater.
#include "engine/calc/consumers/air_heater.h"
#include "engine/calc/consumers/consumer_flows.h"
#include "engine/calc/network/heating_point_links.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace netcalc {
namespace {

ConsumerRecord consumerOfType(std::string_view type)
{
    ConsumerRecord c;
    c.type = std::string(type);
    return c;
}

// Objects: 1 source, 2 plain node, 3 the central point, 4..6 individual
// points hanging on it (supply nodes 1, 3, 5, 7, 9, 11).
TEST(SubAbon, IndividualPointsBehindACentralPointAreServedByIt)
{
    const std::vector<int16_t> begin{1, 3, 5, 5, 5, 2, 4};
    const std::vector<int16_t> end{3, 5, 7, 9, 11, 4, 6};
    std::vector<ConsumerRecord> pab{consumerOfType(text_code::kCentralHeatingPoint.view()),
                                    consumerOfType(text_code::kIndividualHeatingPoint.view()),
                                    consumerOfType(text_code::kIndividualHeatingPoint.view()),
                                    consumerOfType(text_code::kIndividualHeatingPoint.view())};
    std::vector<int16_t> serving(6, 0);
    findServingNodes(12, begin, end, {3, 4}, serving, pab);
    EXPECT_EQ(serving, (std::vector<int16_t>{1, 3, -5, 5, 5, 5}));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(pab[static_cast<size_t>(k)].servingObject, 1) << k;
    EXPECT_EQ(pab[0].servingObject, 0);
}

TEST(SubAbon, TheInnerOfTwoCentralPointsServesWhatLiesBehindIt)
{
    // 1 source, 2 plain node, 3 central point A, 4 central point B behind A,
    // 5 an individual point behind B.
    const std::vector<int16_t> begin{1, 3, 5, 7};
    const std::vector<int16_t> end{3, 5, 7, 9};
    std::vector<ConsumerRecord> pab{consumerOfType(text_code::kCentralHeatingPoint.view()),
                                    consumerOfType(text_code::kCentralHeatingPoint.view()),
                                    consumerOfType(text_code::kIndividualHeatingPoint.view())};
    std::vector<int16_t> serving(5, 0);
    findServingNodes(10, begin, end, {3, 3}, serving, pab);
    EXPECT_EQ(serving, (std::vector<int16_t>{1, 3, -5, -7, 7}));
    EXPECT_EQ(pab[2].servingObject, 2);
}

TEST(SubAbon, ASupplyLoopFoldsNothing)
{
    const std::vector<int16_t> begin{1, 3, 5, 7};
    const std::vector<int16_t> end{3, 5, 7, 3};
    std::vector<ConsumerRecord> pab(2);
    std::vector<int16_t> serving(4, 0);
    findServingNodes(8, begin, end, {3, 2}, serving, pab);
    EXPECT_EQ(serving, (std::vector<int16_t>{1, 3, 5, 7}));
}

TEST(AbPosl, SequentialFlags)
{
    const std::string sequential = std::string(text_code::kHotWaterSequential.view());
    const std::string parallel = std::string(text_code::kHotWaterParallel.view());
    // Consumer 1 (object 3) a central point with a sequential scheme, 2 an
    // individual point it serves, 3 an ordinary consumer with a parallel one.
    std::vector<ConsumerRecord> pab{consumerOfType(text_code::kCentralHeatingPoint.view()),
                                    consumerOfType(text_code::kIndividualHeatingPoint.view()), consumerOfType("   ")};
    pab[0].meanHotWaterLoad = 0.2f;
    pab[2].meanHotWaterLoad = 0.2f;
    std::vector<HotWaterRecord> infgvs(3);
    infgvs[0].schemeCode = sequential;
    infgvs[2].schemeCode = parallel;
    const std::vector<int16_t> serving{1, 3, -5, 5, 9};
    const ConsumerObjects objects{3, 3};
    markSequentialSchemes(objects, pab, serving, infgvs);
    EXPECT_TRUE(pab[0].sequentialScheme);
    EXPECT_TRUE(pab[1].sequentialScheme); // served by a sequential central point
    EXPECT_FALSE(pab[2].sequentialScheme);
    pab[0].meanHotWaterLoad = 0; // no hot-water load: no sequential scheme
    EXPECT_FALSE(AB_POSL(objects, 1, pab, serving, infgvs));
    EXPECT_FALSE(AB_POSL(objects, 2, pab, serving, infgvs));
}

TEST(AbSumq, CountsWorkingLoadedConsumersServedThroughANode)
{
    std::vector<ConsumerRecord> pab(3);
    pab[0].working = pab[1].working = pab[2].working = 1;
    pab[0].heatingLoad = 0.3f;
    pab[1].heatingLoad = 0.2f;
    pab[1].ventilationLoad = 0.1f;
    pab[2].heatingLoad = 0.4f;
    pab[2].working = 0;
    const std::vector<int16_t> serving{1, 5, 5, 5};
    const ServedLoad served = AB_SUMQ({2, 3}, 5, serving, pab);
    EXPECT_EQ(served.count, 2);
    EXPECT_NEAR(served.load, 0.6f, 1e-6);
}

// One or two consumers at objects 2.. (supply nodes 3, 5) behind source 1.
struct FlowRig {
    std::vector<float> heat = std::vector<float>(6, 0.0f), q = std::vector<float>(6, 0.0f);
    std::vector<float> gvs, ot, ven;
    std::vector<int16_t> serving{1, 3, 5};
    std::vector<ConsumerRecord> pab;
    std::vector<HotWaterRecord> infgvs;
    std::vector<OpenHotWaterRecord> gvso{OpenHotWaterRecord{}};
    std::vector<CentralPointRecord> ctp{CentralPointRecord{}};
    std::vector<InletRecord> tec;
    std::vector<HeatingRecord> infot;
    std::vector<HotWaterHeaterRecord> podgvs{HotWaterHeaterRecord{}};
    explicit FlowRig(size_t consumers)
        : gvs(consumers, 0),
          ot(consumers, 0),
          ven(consumers, 0),
          pab(consumers),
          infgvs(consumers),
          tec(consumers),
          infot(consumers)
    {
        for (ConsumerRecord& c : pab)
            c.working = 1;
    }
    ConsumerFlowArrays arrays()
    {
        return {heat, q, gvs, ot, ven, serving, pab, infgvs, gvso, ctp, tec, infot, podgvs, nullptr};
    }
    ConsumerFlowSettings settings(int16_t heatingFlag)
    {
        ConsumerFlowSettings s;
        s.heatingFlag = heatingFlag;
        s.objects = {2, static_cast<int16_t>(pab.size())};
        s.T_NV = -26;
        s.R_T_NV = -26;
        s.R_T_GVS = 60;
        s.R_T_HV = 5;
        return s;
    }
};

TEST(RashAb, HeatingAndAGivenHotWaterFlow)
{
    FlowRig rig(1);
    rig.ot[0] = 10;
    rig.pab[0].meanHotWaterLoad = 0.2f;
    rig.pab[0].hotWaterFlow = 3;
    rig.infgvs[0].schemeCode = std::string(text_code::kHotWaterParallel.view());
    const ConsumerFlowFindings findings = computeConsumerFlows(rig.settings(1), rig.arrays());
    EXPECT_TRUE(findings.hotWaterHeaterPending.empty());
    EXPECT_FLOAT_EQ(rig.q[2], -13);
    EXPECT_FLOAT_EQ(rig.q[3], 13);
    EXPECT_FLOAT_EQ(rig.heat[3], 0.2f);
    EXPECT_FLOAT_EQ(rig.gvs[0], 3);

    FlowRig summer(1);
    summer.ot[0] = 10;
    summer.pab[0] = rig.pab[0];
    summer.infgvs[0] = rig.infgvs[0];
    computeConsumerFlows(summer.settings(0), summer.arrays());
    EXPECT_FLOAT_EQ(summer.q[2], -3); // no heating withdrawal without the heating flag
    EXPECT_FLOAT_EQ(summer.q[3], 3);
}

TEST(AbZabor, SupplyShareOfAnOpenSystem)
{
    const char mixed = text_code::kIntakeMixed.view()[0];
    struct Case {
        float t1, t2;
        float share;
    };
    // x = (60 - t2) / (t1 - t2), limited to 0 .. 1.
    for (const Case c : {Case{100, 40, 1.0f / 3}, Case{150, 70, 0.0f}, Case{50, 40, 1.0f}}) {
        ConsumerRecord consumer;
        consumer.chartTemperatures = {0, 0, c.t1, c.t2};
        const OpenDraw draw{0, 1, mixed, 60, 1.0f, 10, 0, 3};
        float x = -1, supply = -10, back = 10;
        EXPECT_EQ(AB_ZABOR(draw, consumer, {}, InletRecord{}, x, supply, back), 0);
        EXPECT_NEAR(x, c.share, 1e-6) << c.t1;
        // The network loses the drawn 3 t/h; the circulation returns.
        EXPECT_NEAR(supply, -10 - 4 * c.share, 1e-5);
        EXPECT_NEAR(back, 1 + 10 - 4 * (1 - c.share), 1e-5);
        EXPECT_NEAR(supply + back, -3, 1e-5);
    }
    // A later pass without a thermal result leaves everything as it was.
    ConsumerRecord consumer;
    float x = 0.5f, supply = -10, back = 10;
    EXPECT_EQ(AB_ZABOR({1, 1, mixed, 60, 1, 10, 0, 3}, consumer, {}, InletRecord{}, x, supply, back), -1);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(supply, -10);
}

TEST(RashAb, CentralPointServingConsumersTakesNoVentilationFlow)
{
    FlowRig rig(2);
    rig.pab[0] = consumerOfType(text_code::kCentralHeatingPoint.view());
    rig.pab[0].working = 1;
    rig.pab[0].ctpListIndex = 1;
    rig.pab[0].ventilationLoad = 0.1f;
    rig.ven[0] = 7;
    rig.pab[1].working = 1;
    rig.pab[1].heatingLoad = 0.3f;
    rig.serving = {1, -3, 3}; // consumer 2 is fed through the central point's supply node 3
    computeConsumerFlows(rig.settings(1), rig.arrays());
    EXPECT_EQ(rig.ctp[0].servedCount, 1);
    EXPECT_FLOAT_EQ(rig.ctp[0].servedLoad, 0.3f);
    EXPECT_FLOAT_EQ(rig.ven[0], 0);
}

// After the first pass the air heater keeps its first rating (the consumer has no return-node temperature of
// its own); its water must still give up that rating's heat, so the cooling term stays at the return node.
TEST(RashAb, AKeptAirHeaterRatingKeepsItsCoolingOfTheReturnWater)
{
    FlowRig rig(1);
    ConsumerRecord& c = rig.pab[0];
    c.ventilationLoad = 0.1f;
    c.chartTemperatures = {117.1f, 58.9f, 90.0f, 50.0f};
    rig.infot[0].indoorTemperature = 18;
    ConsumerFlowSettings first = rig.settings(1);
    first.T_NV = -5;
    first.R_T_NV = -14;
    first.pass = 0;
    computeConsumerFlows(first, rig.arrays());
    const float G = rig.ven[0], epsilon = c.ventilationFactor;
    ASSERT_GT(G, 0);
    ASSERT_GT(epsilon, 0);
    const float cooling = -(-5.0f) * epsilon * G * 0.001f;
    EXPECT_FLOAT_EQ(rig.heat[3], cooling);

    rig.tec[0].supplyTemperature = 88;
    rig.tec[0].returnTemperature = 0; // an ordinary consumer has no return-node temperature
    ConsumerFlowSettings later = first;
    later.pass = 1;
    computeConsumerFlows(later, rig.arrays());
    EXPECT_FLOAT_EQ(rig.ven[0], G);
    EXPECT_FLOAT_EQ(c.ventilationFactor, epsilon);
    EXPECT_FLOAT_EQ(rig.heat[3], cooling);
    EXPECT_FLOAT_EQ(rig.q[2], -G);
    EXPECT_FLOAT_EQ(rig.q[3], G);
}

TEST(AirHeater, AtTheDesignPointTheAirLeavesAtTheIndoorTemperature)
{
    const float t1 = 117.1f, t2 = 58.9f, designOutdoor = -14, indoor = 18, Q = 0.1f;
    const AirHeaterResult r = CTP_PODOG(t1, t2, designOutdoor, indoor, t1, designOutdoor, Q);
    const float Ww = Q * 1000 / (t1 - t2), Wa = Q * 1000 / (indoor - designOutdoor);
    EXPECT_FLOAT_EQ(r.G, Ww);
    EXPECT_NEAR(r.q / Wa + designOutdoor, indoor, 1e-3);
    EXPECT_NEAR(r.epsilon, (t1 - t2) / (t1 - designOutdoor), 1e-5);
}

TEST(AirHeater, AWarmerDayThrottlesTheWaterUntilTheAirIsRight)
{
    const float t1 = 117.1f, t2 = 58.9f, designOutdoor = -14, indoor = 18, Q = 0.1f;
    const float outdoor = 0, tau = 90;
    const AirHeaterResult r = CTP_PODOG(t1, t2, designOutdoor, indoor, tau, outdoor, Q);
    const float Ww = Q * 1000 / (t1 - t2), Wa = Q * 1000 / (indoor - designOutdoor);
    EXPECT_TRUE(r.settled);
    EXPECT_LT(r.G, Ww);
    EXPECT_LE(std::fabs(r.q / Wa + outdoor - indoor), 0.1f);
    EXPECT_LE(r.epsilon, 1.0f);
}

TEST(AirHeater, DesignDataWithoutADifferenceAreRefused)
{
    EXPECT_FALSE(airHeaterRateable(70, 70, -26, 18));
    EXPECT_FALSE(airHeaterRateable(95, 70, 18, 18));
    EXPECT_FALSE(airHeaterRateable(20, 0, 0, 20)); // water and air means equal
    EXPECT_TRUE(airHeaterRateable(95, 70, -26, 18));
}

} // namespace
} // namespace netcalc
