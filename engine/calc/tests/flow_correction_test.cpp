// Flow correction: which consumers are examined and which are within the
// band, the corrected flows of dependent systems (direct and behind an
// elevator) worked out by hand, the flow limit, the sequential scheme's
// relaxation, and the secant search of an independent system over a model.
#include "engine/calc/hydraulics/flow_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace netcalc {
namespace {

// One pot consumer with a 95-70 heating system at the design outdoor
// temperature -26 °C: Q 0.5 Gcal/h, read flow 6.25 t/h, limit factor 1.2
// (Gmax 7.5 t/h), indoor 20 °C, supply 150 °C.
struct OneConsumer {
    std::vector<ConsumerRecord> pab{1};
    std::vector<HeatingRecord> infot{1};
    std::vector<InletRecord> tec{1};
    std::vector<CentralPointRecord> ctp_list{1};
    std::vector<HotWaterRecord> infgvs{1};
    std::vector<float> G_OT{6.25f};
    float T_NV = -26, R_T_NV = -26;

    OneConsumer()
    {
        ConsumerRecord& p = pab[0];
        p.working = 1;
        p.heatingLoad = 0.5f;
        p.heatingFlow = 6.25f;
        p.heatingHeat = 0.5f;
        p.chartTemperatures = {117.1f, 70.0f, 150.0f, 70.0f};
        HeatingRecord& h = infot[0];
        h.schemeCode = "nepos";
        h.radiatorSupplyTemperature = 95;
        h.indoorTemperature = 20;
        h.heatingCorrection = 1.2f;
        tec[0].supplyTemperature = 150;
    }
    CorrectionCounts run(const HeatingSystemModel& model = nullptr)
    {
        return correctDesignFlows(1, T_NV, R_T_NV, {pab, infot, tec, ctp_list, infgvs, G_OT}, model);
    }
};

TEST(FlowCorrection, BandAndExamination)
{
    struct Case {
        float ratio, G, correction;
        int16_t nall, ngood;
        bool flowKept;
    };
    const Case cases[] = {
        {0.995f, 6.25f, 1.2f, 1, 1, true},                                 // within the band, any flow
        {0.995f, 1.0f, 1.2f, 1, 1, true},  {0.9f, 7.6f, 1.2f, 1, 1, true}, // short of heat, but at the flow limit (7.5)
        {0.9f, 6.25f, 1.2f, 1, 0, false},                                  // short of heat below the limit: corrected
        {1.05f, 6.25f, 1.2f, 1, 0, false},                                 // too much heat: corrected
        {1.05f, 6.25f, 1.0f, 0, 0, true},                                  // limit factor 1: never examined
    };
    for (const Case& c : cases) {
        OneConsumer one;
        one.pab[0].heatingHeat = c.ratio * 0.5f;
        one.G_OT[0] = c.G;
        one.infot[0].heatingCorrection = c.correction;
        const CorrectionCounts counts = one.run();
        EXPECT_EQ(counts.nall, c.nall) << c.ratio << " " << c.G;
        EXPECT_EQ(counts.ngood, c.ngood) << c.ratio << " " << c.G;
        EXPECT_EQ(one.G_OT[0] == c.G, c.flowKept) << c.ratio << " " << c.G;
    }
    OneConsumer idle;
    idle.pab[0].working = 0;
    EXPECT_EQ(idle.run().nall, 0);
}

TEST(FlowCorrection, DependentSystemsByHand)
{
    // dt0 = (95 + 70)/2 - 20 = 62.5; U = 150 - (0.995^0.8 x 62.5 + 20) = 67.750.
    OneConsumer direct;
    direct.pab[0].heatingHeat = 0.525f; // 1.05 of the need
    direct.run();
    EXPECT_NEAR(direct.G_OT[0], 0.5 * 0.995 * 0.5 * 1000 / 67.7501, 1e-3); // 3.6716, down from 6.25

    // Behind an elevator (u 2.2): t3r = 62.5 + 25 x 0.5 + 20 = 95, a = 55,
    // u' = 0.5 x 55 / (67.750 - 55) = 2.15684, G = (u' + 0.5)/(u' + 1) x 497.5 / 67.750.
    OneConsumer elevator;
    elevator.infot[0].schemeCode = "eleva";
    elevator.infot[0].mixingCoefficient = 2.2f;
    elevator.pab[0].heatingHeat = 0.525f;
    elevator.run();
    EXPECT_NEAR(elevator.infot[0].mixingCoefficient, 2.15684f, 1e-3f);
    EXPECT_NEAR(elevator.G_OT[0], 6.18010f, 2e-3f);

    // A warmer day (-10 °C): Qr = 30 x 0.5 / 46 = 0.32609, r = 0.65217;
    // U = 150 - ((0.995 r)^0.8 x 62.5 + 20) = 85.779.
    OneConsumer warmer;
    warmer.T_NV = -10;
    warmer.pab[0].heatingHeat = 0.2f;
    warmer.run();
    EXPECT_NEAR(warmer.G_OT[0], 1.89124f, 2e-3f);
}

TEST(FlowCorrection, TooColdASupplyTakesTheFlowLimit)
{
    OneConsumer cold;
    cold.tec[0].supplyTemperature = 82; // U = 82 - 82.25 < 0.01
    cold.pab[0].heatingHeat = 0.3f;
    cold.run();
    EXPECT_FLOAT_EQ(cold.G_OT[0], 7.5f);
}

TEST(FlowCorrection, SequentialSchemeLowersTheSupplyAndRelaxes)
{
    OneConsumer sequential;
    sequential.pab[0].sequentialScheme = true;
    sequential.pab[0].heatingHeat = 0.525f;
    sequential.infgvs[0].inletDrop = 10; // tau 140: U = 57.750
    sequential.run();
    const double corrected = 0.5 * 0.995 * 0.5 * 1000 / 57.7501;
    EXPECT_NEAR(sequential.G_OT[0], 0.5 * 6.25 + 0.5 * corrected, 1e-3);
    // A central heating point serving consumers keeps its supply temperature.
    OneConsumer serving;
    serving.pab[0].sequentialScheme = true;
    serving.pab[0].ctpListIndex = 1;
    serving.ctp_list[0].servedCount = 2;
    serving.pab[0].heatingHeat = 0.525f;
    serving.infgvs[0].inletDrop = 10;
    serving.run();
    EXPECT_NEAR(serving.G_OT[0], 0.5 * 6.25 + 0.5 * 0.5 * 0.995 * 0.5 * 1000 / 67.7501, 1e-3);
}

// A heating system whose heat saturates with the flow: Q(G) = 600 (1 - e^(-G/5)) Mcal/h.
float saturatingHeat(int16_t, float G)
{
    return 600.0f * (1.0f - std::exp(-G / 5.0f));
}

TEST(FlowCorrection, IndependentSystemBySecantSearch)
{
    OneConsumer independent;
    independent.infot[0].schemeCode = "nezav";
    independent.G_OT[0] = 3.0f;
    independent.pab[0].heatingHeat = saturatingHeat(1, 3.0f) / 1000; // 0.271: short of 0.5
    independent.pab[0].heatingFlow = 10;                             // Gmax 12
    const CorrectionCounts counts = independent.run(saturatingHeat);
    EXPECT_EQ(counts.ngood, 0);
    const float reached = saturatingHeat(1, independent.G_OT[0]) / 1000;
    EXPECT_NEAR(reached, 0.995f * 0.5f, 0.01f * 0.995f * 0.5f);
    // The exact flow: 5 ln(600 / (600 - 497.5)) = 8.836 t/h.
    EXPECT_NEAR(independent.G_OT[0], 8.836f, 0.3f);

    // A system that cannot take the heat even at its limit stops there.
    IndependentSystem weak{1, 0.5f, 0.1f, 3.0f, 4.0f};
    EXPECT_FLOAT_EQ(G_CORR_AB(weak, saturatingHeat), 4.0f);
}

} // namespace
} // namespace netcalc
