// Edge cases of the source, consumer and generalised consumer readers, of
// the numbering they share with the other readers, and of the load
// completion routines, as tables of cases where the cases share a shape.
#include "engine/calc/consumers/consumer_loads.h"
#include "engine/table_io/tests/reader_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace netcalc {

// Converts UTF-8 text to single bytes so that the expected values compare with what the readers
// see: bytes below 0x80 are copied unchanged, and any other lead byte is taken with exactly one
// following byte as a two-byte sequence.
std::string test::oem(std::string_view utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        // The code point is rebuilt from the lead byte's low five bits and the next byte's low six
        // bits, and the loop index moves past that second byte; for U+0418 the first branch gives
        // 0x80 + 8 = 0x88.
        const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3Fu);
        unsigned byte = 0;
        // Upper case U+0410..U+042F maps from 0x80, lower case U+0430..U+043F from 0xA0, and
        // U+0440..U+044F from 0xE0. U+0401 and U+0451 map to 0xF0 and 0xF1.
        if (code >= 0x410 && code <= 0x42F)
            byte = 0x80 + code - 0x410;
        else if (code >= 0x430 && code <= 0x43F)
            byte = 0xA0 + code - 0x430;
        else if (code >= 0x440 && code <= 0x44F)
            byte = 0xE0 + code - 0x440;
        else if (code == 0x401)
            byte = 0xF0;
        else if (code == 0x451)
            byte = 0xF1;
        // A code point outside these ranges becomes a zero byte rather than being skipped, so the
        // output always has one byte per decoded character.
        out += static_cast<char>(byte);
    }
    return out;
}

namespace {

using test::oem;

// Shared first lines of every run: the common settings and a chart G1 of four points with three
// numbers each, starting at +8, +2, −10 and −26. The tests below rely on T_NV at or below the
// first point's 8 setting the heating flag, and on the third and fourth points' temperatures.
constexpr const char* kCommon =
    "common REZIM=Расчетный T_NV=-5 R_T_GVS=60 R_T_HV=5 R_T_W_A_P=90 R_T_W_A_O=50 R_S_T_G=5 R_S_T_NV=3 "
    "ABS_SHER=0.5 GOD_RAC=2000\n"
    "chart G1 8 70 42 2 70 44 -10 110 60 -26 150 70\n";

// The expected head 120 and H0 60 equal GEO_OTM + PRESS_IN and PRESS_OUT − PRESS_IN. S and G1 of 0
// give a characteristic with no slope, so the X1 points of the record do not show in the pump row.
TEST(SourceReader, SimplifiedMainSourceHasOnePumpWithAFixedHead)
{
    test::ReaderRun run(std::string(kCommon) +
                        "source И GEO_OTM=100 PRESS_IN=20 PRESS_OUT=80 PRIZN_IST=Основ. SP_INF=Упрощ. "
                        "X1_KOL_R=2 X1_G1=100 X1_H1=50 X1_G2=200 X1_H2=35 RASH_NOMIN=100 POT_NOMIN=20\n");
    ASSERT_TRUE(run.built);
    ASSERT_EQ(run.readAll(), 0);
    const NetworkDescription& d = run.storage.description;
    EXPECT_FLOAT_EQ(run.ist[0].head, 120.0f);
    EXPECT_EQ(run.ist[0].letter, oem("У")[0]);
    ASSERT_EQ(d.numbers.nextBranch, 2); // one pump branch, then the closure place
    EXPECT_FLOAT_EQ(d.branches.C1[0], 1e-15f);
    EXPECT_EQ(d.branches.element[0], 1);
    EXPECT_EQ(d.branches.pumpRow[0], 1);
    EXPECT_FLOAT_EQ(d.pumps.S[0], 0.0f);
    EXPECT_FLOAT_EQ(d.pumps.H0[0], 60.0f);
    EXPECT_FLOAT_EQ(d.pumps.G1[0], 0.0f);
    EXPECT_EQ(d.pumps.workingPumps[0], 1);
    // The pump runs from node 2 back to node 1, the two nodes of the first object.
    EXPECT_EQ(std::make_pair(d.pumps.begin[0], d.pumps.end[0]), std::make_pair(int16_t{2}, int16_t{1}));
    EXPECT_EQ(run.results.mainSources, 1);
}

TEST(SourceReader, KindAndDescriptionDecideTheSourceLetterAndCounts)
{
    // Additional sources given the simplified way are read as detailed; a
    // kind beginning with neither "О" nor "Д" counts with the additional.
    test::ReaderRun run(std::string(kCommon) +
                        "source A PRIZN_IST=Допол. SP_INF=Упрощ. PRESS_IN=20 PRESS_OUT=80\n"
                        "source B PRIZN_IST=Резерв SP_INF=Упрощ. X2_KOL_R=1 X2_G1=50 X2_H1=60 X2_G2=150 X2_H2=40\n"
                        "source C PRIZN_IST=Основ. SP_INF=Детал. X3_KOL_R=1 X3_G1=50 X3_H1=60 X3_G2=150 X3_H2=40\n");
    ASSERT_TRUE(run.built);
    ASSERT_EQ(run.readAll(), 0);
    const NetworkDescription& d = run.storage.description;
    EXPECT_EQ(run.results.mainSources, 1);
    EXPECT_EQ(run.results.additionalSources, 2);
    for (const SourceRecord& s : run.ist)
        EXPECT_EQ(s.letter, oem("Д")[0]);
    // A makes no branch; B's group 2 is element 3 + 2, C's group 3 element 6 + 3;
    // without a nominal point the source resistance is 1e-15.
    ASSERT_EQ(d.numbers.nextBranch, 3);
    EXPECT_EQ(d.branches.element[0], 5);
    EXPECT_EQ(d.branches.element[1], 9);
    EXPECT_FLOAT_EQ(d.branches.C1[0], 1e-15f);
    // C is the third object, so it owns nodes 5 and 6, and its branch runs from the first to the
    // second of them.
    EXPECT_EQ(std::make_pair(d.branches.begin[1], d.branches.end[1]), std::make_pair(int16_t{5}, int16_t{6}));
}

// Each object takes one romc row and two nodes. A, B and M fill rows 0..2 and nodes 1..6, so
// N1..N3 land in rows 3..5 with first nodes 7, 9 and 11, and the counters end at 6 + 1 objects and
// 12 + 1 nodes. With no pump groups given, no branch is numbered.
TEST(SourceReader, NumberingOfSourcesStationsAndPlainNodes)
{
    test::ReaderRun run(std::string(kCommon) + "source A PRIZN_IST=Основ.\nsource B PRIZN_IST=Допол.\nmixing M\n"
                                               "node N1\nnode N2\nnode N3\n");
    ASSERT_TRUE(run.built);
    ASSERT_EQ(run.readAll(), 0);
    const NetworkDescription& d = run.storage.description;
    EXPECT_EQ(d.romc[3], "N1        ");
    EXPECT_EQ(d.romc[4], "N2        ");
    EXPECT_EQ(d.romc[5], "N3        ");
    EXPECT_EQ(d.numbers.nextObject, 7);
    EXPECT_EQ(d.numbers.nextNode, 13); // the plain nodes have first nodes 7, 9, 11
    EXPECT_EQ(d.numbers.nextBranch, 1);
}

// Group 2 has G1 = G2 = 100, so a slope through its two points would divide by zero. The log line
// names the table, the name blank-filled to ten characters and the reason, and ends with the group
// number 2.
TEST(SourceReader, EqualPumpFlowsRefuseTheRun)
{
    test::ReaderRun run(std::string(kCommon) + "source И PRIZN_IST=Основ. SP_INF=Детал. "
                                               "X2_KOL_R=1 X2_G1=100 X2_H1=50 X2_G2=100 X2_H2=35\n");
    ASSERT_TRUE(run.built);
    EXPECT_EQ(run.readAll(), 1);
    EXPECT_EQ(run.context.IERR, error_code::kInvalidInput);
    EXPECT_EQ(run.context.log.written(), " " + std::string(text::kInputError.view()) + "POS.DBF " + oem("И") +
                                             "         " + std::string(text::kEqualPumpFlows.view()) + "2\n");
}

// −12 is colder than the third point's −10, so the third point's 110 / 60 are taken rather than a
// value between the third and fourth points.
TEST(ConsumerReader, ColderThanTheThirdChartPointTakesItsTemperatures)
{
    test::ReaderRun run(std::string(kCommon) + "source И PRIZN_IST=Основ. chart=G1\n"
                                               "consumer A POLOG_ZADV=Открыта chart=G1 NAGR_OTOPL=1\n"
                                               "general B POLOG_ZADV=Открыта chart=G1 NAGR_OTOPL=1\n");
    ASSERT_TRUE(run.built);
    run.common.T_NV = -12;
    ASSERT_EQ(run.readAll(), 0);
    for (size_t k : {0u, 1u}) {
        EXPECT_FLOAT_EQ(run.pab[k].chartTemperatures[2], 110.0f) << k;
        EXPECT_FLOAT_EQ(run.pab[k].chartTemperatures[3], 60.0f) << k;
    }
}

// A sequential hot-water scheme gets a branch in summer (+15 is above the first point's 8) or when
// a heating load is also given. In winter without heating it gets none.
TEST(ConsumerReader, SequentialHotWaterOnlyGetsABranchInSummer)
{
    struct Case {
        const char* season; // T_NV against the source chart's first point, +8
        float T_NV;
        const char* extra;
        int branches;
    };
    const Case cases[] = {
        {"summer", 15, "", 1},
        {"winter", -5, "", 0},
        {"winter with heating", -5, " NAGR_OTOPL=0.5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        test::ReaderRun run(std::string(kCommon) +
                            "source И PRIZN_IST=Основ. chart=G1\n"
                            "consumer A POLOG_ZADV=Открыта chart=G1 MAX_N_GVS=0.2 KOEF_NERAV=2 "
                            "SHEMA_GVS=Послед." +
                            c.extra + "\n");
        ASSERT_TRUE(run.built);
        run.common.T_NV = c.T_NV;
        ASSERT_EQ(run.readAll(), 0);
        EXPECT_EQ(run.results.heatingFlag, c.T_NV <= 8 ? 1 : 0);
        EXPECT_EQ(run.results.consumerBranches, c.branches);
    }
}

TEST(ConsumerReader, ResistanceByCalculationMode)
{
    struct Case {
        int16_t mode;
        const char* resistance;
        float expected;
    };
    // Mode 2 takes POT_OTOPL / Got^2 = 20 / 12.5^2.
    const Case cases[] = {{kModeDesign, "0.25E-02", 0.0f},
                          {kModeOperation, "0.25E-02", 0.0025f},
                          {kModeOperation, "25", 0.000025f}, // six implied fraction digits
                          {kModeOperation, "Нет", 0.0f},
                          {kModeOther, "Нет", 0.128f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resistance) + " mode " + std::to_string(c.mode));
        test::ReaderRun run(std::string(kCommon) +
                            "source И PRIZN_IST=Основ. chart=G1\n"
                            "consumer A POLOG_ZADV=Открыта chart=G1 NAGR_OTOPL=1 POT_OTOPL=20 "
                            "SHEMA_OTOP=Элеватор. SOPR_AB=" +
                            c.resistance + "\n");
        ASSERT_TRUE(run.built);
        run.common.modeCode = c.mode;
        ASSERT_EQ(run.readAll(), 0);
        EXPECT_NEAR(run.pab[0].resistance, c.expected, 1e-7);
    }
}

// Each case makes one subtraction in a denominator zero, through either the consumer's own chart
// temperatures or cold water raised to the hot-water temperature. The run must be refused with the
// invalid-input code and the matching reason in the log, and the return value may be either of two
// counts.
TEST(ConsumerReader, DivisionsByZeroInTheInputsRefuseTheRun)
{
    struct Case {
        const char* what;
        const char* consumer;
        std::string_view reason;
    };
    const Case cases[] = {
        {"heating flow from equal point-4 temperatures",
         "consumer A POLOG_ZADV=Открыта chart=G1 NAGR_OTOPL=1 KT_T_POD=70 KT_T_OBR=70", text::kEqualChartTemperatures},
        {"ventilation flow from equal point-3 temperatures",
         "consumer A POLOG_ZADV=Открыта chart=G1 TEPL_N_VEN=1 SR_T_POD=60 SR_T_OBR=60", text::kEqualChartTemperatures},
        {"circulation with hot water as cold as the cold water",
         "consumer A POLOG_ZADV=Открыта chart=G1 MAX_N_GVS=0.2 KOEF_NERAV=2 SHEMA_GVS=Смешан.",
         text::kEqualHotColdWater},
        {"generalised consumer heating from equal point-3 temperatures",
         "general A POLOG_ZADV=Открыта chart=G1 NAGR_OTOPL=1 SR_T_POD=60 SR_T_OBR=60", text::kEqualChartTemperatures},
        {"generalised open system with hot water as cold as the cold water",
         "general A POLOG_ZADV=Открыта chart=G1 MAX_N_GVS=1 KOEF_NERAV=2 SHEMA_GVS=Открытая ZABOR=Прям.",
         text::kEqualHotColdWater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ReaderRun run(std::string(kCommon) + "source И PRIZN_IST=Основ. chart=G1\n" + c.consumer + "\n");
        ASSERT_TRUE(run.built);
        run.common.R_T_HV = run.common.R_T_GVS; // only the hot-water cases divide by it
        const int failed = run.readAll();
        EXPECT_TRUE(failed == 5 || failed == 6) << failed;
        EXPECT_EQ(run.context.IERR, error_code::kInvalidInput);
        EXPECT_NE(run.context.log.written().find(std::string(c.reason)), std::string::npos);
    }
}

TEST(ConsumerReader, GeneralisedConsumerLoadsAndTheSummerFormula)
{
    test::ReaderRun run(std::string(kCommon) +
                        "source И PRIZN_IST=Основ. chart=G1\n"
                        "general A POLOG_ZADV=Открыта chart=G1 MAX_N_GVS=1.2 KOEF_NERAV=2.4 SHEMA_GVS=Закрытая\n");
    ASSERT_TRUE(run.built);
    run.common.T_NV = 15; // summer: above the chart's first point
    ASSERT_EQ(run.readAll(), 0);
    EXPECT_EQ(run.results.heatingFlag, 0);
    // Mean load 1.2 / 2.4 = 0.5; at +15 the chart gives 70 / 44, so the flow is
    // 1000 x 0.5 x 55 / ((70 - 44) x (60 - 5)) = 19.2308.
    EXPECT_FLOAT_EQ(run.pab[0].meanHotWaterLoad, 0.5f);
    // Written with the denominator unreduced, so that (70 − 44) × (60 − 5) reads as the chart
    // difference times the hot-minus-cold difference. The two 55s cancel, leaving 500 / 26.
    EXPECT_NEAR(run.pab[0].hotWaterFlow, 1000.0 * 0.5 * 55 / (26.0 * 55), 1e-4);
    EXPECT_EQ(run.results.consumerBranches, 1); // a closed system with hot water
}

// With temperatures 150 and 70, the missing quantity is completed through the difference of 80.
// Q_TO_G returns false only when it would have to divide by a zero difference, so equal
// temperatures pass when Q is 0.
TEST(QToG, CompletesFlowOrLoadOnlyWithTheHeatingFlag)
{
    struct Case {
        int16_t flag;
        float G, Q;
        float expectedG, expectedLoad;
    };
    const Case cases[] = {
        {1, 0.0f, 1.0f, 12.5f, 1.0f},  // G = 1 x 1000 / 80
        {1, 10.0f, 0.0f, 10.0f, 0.8f}, // Q = 10 x 80 / 1000
        {1, 10.0f, 2.0f, 10.0f, 2.0f}, // both given: kept
        {0, 10.0f, 2.0f, 0.0f, 0.0f},  // no heating: both 0
    };
    for (const Case& c : cases) {
        float G = c.G, load = -1;
        ASSERT_TRUE(Q_TO_G(c.flag, 150.0f, 70.0f, G, c.Q, load));
        EXPECT_FLOAT_EQ(G, c.expectedG);
        EXPECT_FLOAT_EQ(load, c.expectedLoad);
    }
    float G = 0, load = 0;
    EXPECT_FALSE(Q_TO_G(1, 70.0f, 70.0f, G, 1.0f, load));
    EXPECT_TRUE(Q_TO_G(1, 70.0f, 70.0f, G, 0.0f, load)); // nothing to complete: no division
}

// For "С" with the heating flag, the share is (60 − t2) / (t1 − t2) limited to 0..1. "П" always
// gives 1 and "О" always gives 0, and without the flag "С" gives 1. In every case the flow is load
// × 1000 / (60 − 5).
TEST(ObpZabor, SupplyShareByWithdrawalLetter)
{
    struct Case {
        const char* letter;
        int16_t flag;
        float t1, t2;
        float share;
    };
    const Case cases[] = {
        {"П", 1, 90, 50, 1},
        {"О", 1, 90, 50, 0},
        {"С", 0, 90, 50, 1},
        {"С", 1, 90, 50, 0.25f}, // (60 - 50) / 40
        {"С", 1, 90, 65, 0},     // t2 above R_T_GVS: below 0, limited to 0
        {"С", 1, 55, 40, 1},     // t1 below R_T_GVS: above 1, limited to 1
        // Equal chart temperatures: the limit of the quotient, without dividing.
        {"С", 1, 50, 50, 1}, // +10 / 0: above 1
        {"С", 1, 70, 70, 0}, // -10 / 0: below 0
        {"С", 1, 60, 60, 0}, // 0 / 0: not a number, counts as below 0
    };
    for (const Case& c : cases) {
        float load = 0.2f, flow = 0, share = -1;
        ASSERT_TRUE(OBP_ZABOR(oem(c.letter)[0], 60, 5, c.t1, c.t2, c.flag, load, flow, share));
        EXPECT_FLOAT_EQ(share, c.share) << c.letter << " " << c.t1 << " " << c.t2;
        EXPECT_NEAR(flow, 0.2 * 1000 / 55, 1e-4);
    }
    // With a zero load and a given flow, the load is completed backwards: 11 × 55 / 1000.
    float load = 0, flow = 11, share = 0;
    ASSERT_TRUE(OBP_ZABOR(oem("П")[0], 60, 5, 90, 50, 1, load, flow, share));
    EXPECT_FLOAT_EQ(load, 11.0f * 55 / 1000);
    load = 0.2f;
    flow = 0;
    // Hot and cold water both at 60 leave nothing to divide by, so OBP_ZABOR reports failure.
    EXPECT_FALSE(OBP_ZABOR(oem("П")[0], 60, 60, 90, 50, 1, load, flow, share));
}

} // namespace
} // namespace netcalc
