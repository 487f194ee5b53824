// The central heating point with served consumers: the hot water reaches th,
// every heater record balances its energy, the network gives exactly what
// the hot water, the served heating systems and their ventilation take, every
// served consumer returns at (1 - φ) τ' + φ T_VN, and the records are the
// served consumers with a heating load only.
#include "engine/calc/consumers/central_heating_point.h"
#include "engine/calc/tests/heater_test_support.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using testing::expectBalanced;
using testing::logHas;
using testing::sectionalHeater;

ServedConsumer served(int16_t k, HeatingScheme scheme, float Q, float u)
{
    ServedConsumer s;
    s.k = k;
    s.scheme = scheme;
    s.Q = Q;
    s.G = Q * 1000 / 80; // 150/70 chart
    s.u = u;
    s.T_VN = 18;
    s.t2 = 70;
    s.t3 = 95;
    return s;
}

CentralPointInput point(bool preconnected = false)
{
    CentralPointInput in;
    in.th = 60;
    in.tc = 5;
    in.T_NV = -10;
    in.R_T_NV = -26;
    in.tau = 110;
    in.hotWaterLoad = 0.3f;
    in.stageOne = sectionalHeater(4, 2);
    in.stageTwo = sectionalHeater(3, 2);
    in.circulation = 0.3f * 1000 / 55 * 0.1f;
    in.circulationTemperature = in.tau - 8;
    in.preconnected = preconnected;
    in.served = {served(2, HeatingScheme::dependent, 0.4f, 2.2f), served(3, HeatingScheme::dependent, 0.3f, 0)};
    ServedConsumer independent = served(4, HeatingScheme::independent, 0.5f, 0);
    independent.heater = sectionalHeater(8);
    independent.circuitFlow = 500.0f / 25;
    independent.G_VEN = 2;
    independent.ventilationLoad = 0.05f;
    independent.ventilationFactor = 0.4f;
    in.served.push_back(independent);
    in.Gs = 0;
    for (const ServedConsumer& s : in.served)
        in.Gs += s.G + s.G_VEN;
    in.Gs += 1; // water that passes a consumer without heating load
    return in;
}

TEST(CentralHeatingPoint, BalancesTheHeatersWithTheServedHeatingSystems)
{
    for (const bool preconnected : {false, true}) {
        Protocol log;
        const ConsumerLog who{log, "ЦТП 1     ", "ЦТП"};
        const CentralPointInput in = point(preconnected);
        HotWaterHeaterRecord record;
        record.stageOne.fill(7);
        CentralPointResult out;
        ASSERT_EQ(GVS_ITER(who, in, out, record), consumer_status::kDone) << log.written();
        EXPECT_NEAR(out.tout, in.th, 0.01f);
        expectBalanced(record.stageTwo);
        ASSERT_EQ(out.served.size(), 3u);
        double taken = out.QI + out.QII;
        for (size_t i = 0; i < out.served.size(); ++i) {
            const ServedConsumerResult& r = out.served[i];
            const ServedConsumer& s = in.served[i];
            EXPECT_EQ(r.k, s.k);
            EXPECT_GT(r.phi, 0.0f);
            // The heating connection identity at the consumer's supply τ'.
            EXPECT_NEAR(r.networkReturn, (1 - r.phi) * r.supply + r.phi * s.T_VN, 1e-3f * r.supply);
            EXPECT_FLOAT_EQ(r.nodeHeat, -0.001f * s.T_VN * r.phi * s.G);
            taken += s.G * (r.supply - r.networkReturn) + s.ventilationFactor * s.G_VEN * (r.supply - in.T_NV);
            EXPECT_EQ(r.heaterStored, s.scheme == HeatingScheme::independent);
            if (r.heaterStored) {
                EXPECT_NEAR(r.heaterRecord[3] * (r.heaterRecord[1] - r.heaterRecord[2]), r.heaterRecord[0],
                            1e-3f * r.heaterRecord[0]);
                EXPECT_NEAR(r.heaterRecord[8] * (r.heaterRecord[6] - r.heaterRecord[7]), r.heaterRecord[0],
                            1e-3f * r.heaterRecord[0]);
            }
        }
        const double given = in.Gs * (in.tau - out.networkReturn);
        EXPECT_NEAR(given, taken, 2e-3 * given);
        if (preconnected) {
            EXPECT_EQ(out.QI, 0.0f);
            EXPECT_EQ(record.stageOne[0], 7.0f);
        } else {
            expectBalanced(record.stageOne);
            EXPECT_GT(out.QI, 0.0f);
        }
    }
}

TEST(CentralHeatingPoint, RecordsAreTheServedConsumersWithAHeatingLoad)
{
    Protocol log;
    const ConsumerLog who{log, "ЦТП 2     ", "ЦТП"};
    CentralPointInput in = point();
    ServedConsumer ventilationOnly = served(5, HeatingScheme::dependent, 0, 0);
    ventilationOnly.G = 0;
    ventilationOnly.G_VEN = 3;
    ventilationOnly.ventilationLoad = 0.1f;
    in.served.push_back(ventilationOnly);
    in.served.push_back(served(6, HeatingScheme::fixed, 0.2f, 0));
    in.served[1].delta = 3; // supplied 3 °C below the point's outlet
    in.Gs += 3 + in.served.back().G;
    in.hotWaterLoad = 0.6f; // more return water to take the heat from
    HotWaterHeaterRecord record;
    CentralPointResult out;
    ASSERT_EQ(GVS_ITER(who, in, out, record), consumer_status::kDone) << log.written();
    ASSERT_EQ(out.served.size(), 4u); // the ventilation-only consumer has no record
    EXPECT_EQ(out.served[3].k, 6);
    EXPECT_FALSE(out.served[3].heaterStored); // fixed heat: no heater
    EXPECT_NEAR(out.served[1].supply, out.served[0].supply - 3, 1e-4f);
}

TEST(CentralHeatingPoint, DegenerateInputsAreLogged)
{
    for (auto spoil : {+[](CentralPointInput& in) { in.Gs = 0; }, +[](CentralPointInput& in) { in.th = in.tc; },
                       +[](CentralPointInput& in) { in.served[2].heater.groups = 0; },
                       +[](CentralPointInput& in) { in.R_T_NV = in.served[0].T_VN; }}) {
        Protocol log;
        const ConsumerLog who{log, "ЦТП 3     ", "ЦТП"};
        CentralPointInput in = point();
        spoil(in);
        HotWaterHeaterRecord record;
        CentralPointResult out;
        EXPECT_EQ(GVS_ITER(who, in, out, record), consumer_status::kInvalidInputs);
        EXPECT_TRUE(logHas(log.written(), text::kConsumerNotCalculated.view()));
    }
}

} // namespace
} // namespace netcalc
