// The network description read from a table set with every kind of object
// (every_object.net, written by the fixture builder), dumped and compared
// with the description worked out by hand:
// - objects in the order pos, ctp, zdv, tk, pot, obp, nas, krd, first nodes
//   ИСТ1 1, ИСТ2 3, ЦТП1 5, ПЕР1 7, ПЕР2 9, У1 11, У2 13, У3 15, АБ1..АБ7
//   17..29, ОБ1 31, ОБ2 33, АБ4 35, НС1 37 (outlet 39), РД1 41 (outlet 43);
// - element bases with npos 2, nctp 1, nzdv 2, nnas 1, nkrd 1, nuch 12:
//   sources 1-6, mixing 7-9, jumpers 10-11, booster 12-17, regulators 18-19,
//   pipes from E = 19 on, closure 19 + 24 + 1 = 44;
// - pipes: d = 108 - 2 x 4 = 100, L = 100, k = 0.5:
//   S = 1 / (1.14 + 2 lg 200)^2 x 1000 x 0.6375 / 10^4 = 0.0019335;
//   aged 20 years at 0.01 mm/year (k = 0.7): 0.00214644, + 10000 / 50^4 =
//   0.00374644; + 20 / 100^2 = 0.0039335; heat loss supply channel
//   -50 / (90 - 5), return channelless -40 / (50 - 5), above ground
//   40 / (50 - 3), "Не определен" counts as ground;
// - jumper d = 159 - 9 = 150, L 5, zeta 2: S = (0.0269253 x 5 / 0.15 + 2) x
//   0.6375 / 15^4 = 3.64872e-05;
// - pumps (100, 50), (200, 35): S = 15 / 30000 = 5e-4, two pumps 1.25e-4,
//   H0 = 55; (50, 60), (150, 40): S = 0.001, H0 = 62.5;
// - charts at T_NV = -5: G1 between IG (2: 70/44) and SR (-10: 110/60):
//   93.3333 / 53.3333; G2 between IG (0: 65/42) and SR (-15: 105/55):
//   78.3333 / 46.3333; heating on since -5 <= 8;
// - consumers: heating flow of pot from point 4, 1 x 1000 / 80 = 12.5;
//   ventilation from point 3, 0.2 x 1000 / 50 = 4; mean hot-water loads
//   0.24 / 2.4, 0.3 / 2, 0.6 / 2, 0.2 / 2; circulation of АБ1 0.1 x 1000 /
//   55 x 10 % = 0.181818; open АБ3 flow 0.3 x 1000 / 55 = 5.45455,
//   circulation 5 % = 0.272727; ОБ1 heating from point 3: 2 x 1000 / 50 =
//   40, resistance 10 / 40^2; ОБ2 flow 0.2 x 1000 / 55 = 3.63636,
//   resistance 5 / 3.63636^2 = 0.378125, share (60 - 53.3333) / 40;
// - heaters: smooth tubes x 0.95 on "по" supports, else x 1.2; profiled
//   tubes x 1 / x 1.65 and scale x 3; the parallel scheme's heater (АБ2)
//   from stage 2, the pre-connected one (АБ7) from stage 1, both in slot B.
#include "engine/run/driver_steps.h"
#include "engine/run/reading_steps.h"
#include "engine/table_io/read/network_dump.h"
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/object_record_readers.h"
#include "engine/table_io/tests/fixture_table_set.h"
#include "engine/table_io/tests/network_test_support.h"
#include "engine/tables/cp866_literal.h"
#include "engine/tables/engine_messages.h"

#include <gtest/gtest.h>

#include <numeric>

namespace netcalc {
namespace {

constexpr Cp866Literal kExpected{u8R"(numbers
 node 45 branch 31 pump 6 regulator 3 object 21
objects
 1 ИСТ1       100
 2 ИСТ2       90
 3 ЦТП1       10
 4 ПЕР1       12
 5 ПЕР2       12
 6 У1         1
 7 У2         2
 8 У3         3
 9 АБ1        0
 10 АБ2        0
 11 АБ3        0
 12 АБ4        0
 13 АБ5        0
 14 АБ6        0
 15 АБ7        0
 16 ОБ1        0
 17 ОБ2        0
 18 АБ4        0
 19 НС1        20
 20 РД1        30
branches: begin end S X d element pump regulator closed
 1 1 2 0.002 0 0 1 1 0 0
 2 1 2 0.002 0 0 2 2 0 0
 3 5 6 1e-08 0 0 7 3 0 0
 4 7 8 3.64872e-05 0 150 10 0 0 0
 5 37 39 1e-10 0 1392 12 4 0 0
 6 38 40 1e-10 0 1392 16 5 0 0
 7 41 43 2.5 0 1400 18 0 1 0
 8 42 44 0.625 0 1400 19 0 2 0
 9 1 11 0.0019335 -0.588235 100 20 0 0 0
 10 2 12 0.0019335 0.851064 100 21 0 0 0
 11 11 5 0.0019335 -0.588235 100 22 0 0 0
 12 12 6 0.0019335 -0.888889 100 23 0 0 0
 13 5 7 0.0019335 -0.588235 100 24 0 0 0
 14 6 8 0.0019335 -0.888889 100 25 0 0 0
 15 11 17 0.0019335 -0.588235 100 26 0 0 0
 16 12 18 0.0019335 -0.888889 100 27 0 0 0
 17 39 13 0.0019335 -0.588235 100 28 0 0 0
 18 38 14 0.0019335 -0.888889 100 29 0 0 0
 19 11 37 0.0019335 -0.588235 100 30 0 0 0
 20 12 38 0.0019335 -0.888889 100 31 0 0 0
 21 43 15 0.0019335 -0.588235 100 32 0 0 0
 22 42 16 0.0019335 -0.888889 100 33 0 0 0
 23 37 41 0.0019335 -0.588235 100 34 0 0 0
 24 40 44 0.0019335 -0.888889 100 35 0 0 0
 25 13 19 0.0019335 -0.588235 100 36 0 0 1
 26 14 20 0.0019335 -0.888889 100 37 0 0 0
 27 15 31 0.00374644 -0.588235 100 38 0 0 0
 28 16 32 0.0039335 -0.888889 100 39 0 0 0
 29 15 33 0.0019335 -0.588235 100 42 0 0 0
 30 16 34 0.0019335 -0.888889 100 43 0 0 0
 31 2 0 1e-10 0 0 44 0 0 0
consumer branches: begin end
 1 17 18
 2 19 20
 3 21 22
 4 27 28
 5 31 32
 6 33 34
pumps: begin end S H0 G1 G2 KAVIT W_PRESS working
 1 2 1 0.000125 55 100 200 3.5 0.5 2
 2 2 1 0.001 62.5 50 150 4 1 1
 3 6 5 0.000125 55 100 200 0 0 2
 4 37 39 0.001 62.5 50 150 0 0 1
 5 38 40 0.001 62.5 50 150 0 0 1
regulators: begin end head min max zone maxdrop type
 1 41 43 75 10 80 5 30 Д
 2 42 44 50 11 81 6 31 П
booster slots: object side row
 1 НС1        У2         4
 2 НС1        РД1        5
regulator slots: object side row
 1 РД1        У3         1
 2 РД1        НС1        2
regulator links
 0 5
sources: name kind letter head supply make-up
 1 ИСТ1       Основ. Д 120 93.3333 5
 2 ИСТ2       Допол. Д 115 78.3333 6
reading: main additional heating chart IG_POD IG_OBR KT_POD KT_OBR IG_N return
 1 1 1 65 42 130 65 0 46.3333
counts: central-points open-systems hot-water-heaters heating-heaters consumer-branches
 1 2 4 1 6
consumers: name type letter Qot Got Qgvs Ggvs Qv Gv SR_POD SR_OBR t1 t2 resistance ctp
 1 АБ1        ИТП О 1 12.5 0.1 0 0.2 4 110 60 93.3333 53.3333 0 0
 2 АБ2        ЦТП О 0.5 10 0.15 0 0 0 110 60 93.3333 53.3333 0.0025 1
 3 АБ3            О 0 0 0.3 5.45455 0 0 110 60 93.3333 53.3333 0 0
 4 АБ4            З 0 0 0 0 0 0 0 0 0 0 0 0
 5 АБ5            З 0 0 0 0 0 0 0 0 0 0 0 0
 6 АБ6            О 0.3 3.75 0.1 0 0 0 110 60 93.3333 53.3333 0 0
 7 АБ7            О 0 0 0.1 0 0 0 110 60 93.3333 53.3333 0 0
 8 ОБ1            О 2 40 0 0 0 0 110 60 93.3333 53.3333 0.00625 0
 9 ОБ2            О 0 0 0.2 3.63636 0 0 110 60 93.3333 53.3333 0.378125 0
 10 АБ4            З 0 0 0 0 0 0 0 0 0 0 0 0
heating: code mixing KT_T_P_AR T_VN KOEF_PR_G podot
 1 eleva 2.2 95 20 1 0
 2 nezav 0 95 18 1.1 1
 3       0 0 0 0 0
 4       0 0 0 0 0
 5       0 0 0 0 0
 6 nepos 0 0 0 0 0
 7       0 0 0 0 0
hot water: code circulation gvso podgvs
 1 По 0.181818 0 1
 2 Па 0 0 2
 3 От 0.272727 1 0
 4    0 0 0
 5    0 0 0
 6 См 0 0 3
 7 Пр 0 0 4
 8 За 0 0 0
 9 От 0.363636 2 0
 10    0 0 0
heating heaters: flow temperature / shell tube-out tube-in tubes surface transfer groups sections scale
 1 9 95 / 200 16 14 37 1.5 1.9 2 6 1
hot-water heaters: slot A / slot B
 1 100 16 14 19 0.75 3 1 4 1.1 / 150 16 14 37 1.5 3.3 2 5 3.6
 2 0 0 0 0 0 0 0 0 0 / 120 16 14 19 0.75 2.4 1 3 1
 3 100 16 14 19 0.75 2.4 1 2 1 / 100 16 14 19 0.75 3.3 1 3 3
 4 0 0 0 0 0 0 0 0 0 / 80 16 14 7 0.3 2.4 1 2 1
open systems: intake share
 1 С 0
 2 С 0.166667
)"};

// The two names the log reports, as their fields hold them.
constexpr Cp866Literal kDuplicateName{u8"АБ4       "};
constexpr Cp866Literal kMissingChamber{u8"НЕТ       "};

class NetworkDescriptionDumpTest : public test::TableSetFixture {};

TEST_F(NetworkDescriptionDumpTest, EveryObjectKindReadInTheDriversOrder)
{
    const std::string prefix = (directory_ / "E").string();
    ASSERT_TRUE(test::writeTableSet(NETCALC_EVERY_OBJECT, prefix)) << NETCALC_EVERY_OBJECT;
    readTableSet(prefix);

    test::NetworkStorage storage;
    NetworkDescription& d = storage.description;
    // Side slots and links sized as the driver sizes them: 2 per station and regulator.
    d.boosterSlots = {d.boosterSlots.names.subspan(0, 4), d.boosterSlots.rows.subspan(0, 2)};
    d.regulatorSlots = {d.regulatorSlots.names.subspan(0, 4), d.regulatorSlots.rows.subspan(0, 2)};
    d.regulatorLinks = d.regulatorLinks.subspan(0, 2);
    std::vector<SourceRecord> ist(2);
    std::vector<ConsumerRecord> pab(10);
    std::vector<HeatingRecord> infot(7);
    std::vector<HotWaterRecord> infgvs(10);
    std::vector<HeatingHeaterRecord> podot(4);
    std::vector<HotWaterHeaterRecord> podgvs(8);
    std::vector<OpenHotWaterRecord> gvso(4);
    // NB = 3 (ctp + 2 nas + pos) + 2 nkrd + nzdv + 2 nuch + 1 = 15 + 2 + 2 + 24 + 1
    const ConsumerArrays consumers{pab, infot, infgvs, podot, podgvs, gvso, 44};
    ReadingResults results;
    CommonData common;
    context_.oidChannel = context_.openTable(TableId::oid, FileAccess::ReadOnly);
    ASSERT_EQ(READ_OID(context_, common), 0);

    ASSERT_EQ(readSources(context_, common, d, ist, results), 0);
    ASSERT_EQ(readMixingStations(context_, d), 0);
    ASSERT_EQ(readJumperNodes(context_, common, d), 0);
    ASSERT_EQ(READ_TK(context_, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels), 0);
    ASSERT_EQ(readConsumers(context_, common, d, consumers, results), 0);
    ASSERT_EQ(readGeneralConsumers(context_, common, d, consumers, results), 0);
    ASSERT_EQ(readBoosterStations(context_, d), 0);
    ASSERT_EQ(readRegulators(context_, d), 0);
    ASSERT_EQ(readSections(context_, common, d), 0);
    EXPECT_EQ(context_.IERR, 0);

    const std::string dump = dumpNetwork({d, results, ist, consumers, 7});
    EXPECT_EQ(dump, std::string(kExpected.view()));
    // The first difference, for reading a failure.
    const std::string expected(kExpected.view());
    size_t at = 0;
    while (at < dump.size() && at < expected.size() && dump[at] == expected[at])
        ++at;
    const size_t lineStart = expected.rfind('\n', at) == std::string::npos ? 0 : expected.rfind('\n', at) + 1;
    EXPECT_EQ(at, expected.size()) << "first difference in the line of byte " << at << ": "
                                   << expected.substr(lineStart, expected.find('\n', at) - lineStart);

    // The log: the duplicate name, the missing end and the section left out.
    const std::string log = context_.log.written();
    EXPECT_NE(log.find(std::string(text::kObjectWord.view()) + "    12" + std::string(kDuplicateName.view()) +
                       std::string(text::kDescribedTwice.view())),
              std::string::npos);
    EXPECT_NE(log.find(std::string(text::kChamberWord.view()) + std::string(kMissingChamber.view()) +
                       std::string(text::kNotFound.view())),
              std::string::npos);
    EXPECT_EQ(d.closedSupplyPipes, 1);
    EXPECT_EQ(d.closedReturnPipes, 1);
}

// The same table set read through the driver's view of the work pools and
// the run's allocated arrays: the same description.
TEST_F(NetworkDescriptionDumpTest, ThroughTheWorkPoolsOfARun)
{
    const std::string prefix = (directory_ / "E").string();
    ASSERT_TRUE(test::writeTableSet(NETCALC_EVERY_OBJECT, prefix)) << NETCALC_EVERY_OBJECT;
    RunContext c;
    DBF_HEADERS(c.tables, prefix);
    auto live = [&](TableId id) {
        Table& table = c.tables.table(id);
        const auto channel = c.tables.openTable(id, FileAccess::ReadOnly);
        for (int32_t r = 1; r <= table.header.recordCount; ++r)
            if (isLiveRecord(*channel, table.header.recordPosition(r)))
                table.live.records.push_back(r);
        c.wideCounts.recordsTotal += table.header.recordCount;
        return table.live.count();
    };
    TableCounts& w = c.wideCounts;
    w.npos = live(TableId::pos);
    w.nctp = live(TableId::ctp);
    w.nzdv = live(TableId::zdv);
    w.ntk = live(TableId::tk);
    w.npot = live(TableId::pot);
    w.nobp = live(TableId::obp);
    w.nnas = live(TableId::nas);
    w.nkrd = live(TableId::krd);
    w.nuch = live(TableId::uch);
    c.tables.oidChannel = c.tables.openTable(TableId::oid, FileAccess::ReadOnly);
    ASSERT_EQ(READ_OID(c.tables, c.common), 0);
    c.wideSizes = deriveSizes(w);
    const PoolPositions positions = c.layout.layTableData(w, c.wideSizes);
    ASSERT_LT(positions.IROM, kIromSize);
    auto n = [](int64_t value) { return static_cast<int16_t>(value); };
    c.counts = {n(w.npos), n(w.nctp), n(w.nzdv), n(w.ntk), n(w.npot), n(w.nobp), n(w.nnas), n(w.nkrd), n(w.nuch)};
    c.sizes = {n(c.wideSizes.NN2), n(c.wideSizes.NOBJ), n(c.wideSizes.NPUMP), n(c.wideSizes.NB), n(c.wideSizes.NBALL)};
    RunArrays& a = c.arrays;
    a.romc.records.assign(static_cast<size_t>(c.sizes.NOBJ + 1 + 4 * w.nnas + 6 * w.nkrd), std::string(10, ' '));
    a.ist.records.resize(static_cast<size_t>(w.npos));
    a.pab.records.resize(static_cast<size_t>(w.npot + w.nobp));
    a.infot.records.resize(static_cast<size_t>(w.npot));
    a.infgvs.records.resize(static_cast<size_t>(w.npot + w.nobp));
    a.podot.records.resize(4);
    a.podgvs.records.resize(8);
    a.gvso.records.resize(4);

    ASSERT_EQ(READ_POS(c), 0);
    ASSERT_EQ(READ_CTP(c), 0);
    ASSERT_EQ(READ_ZDV(c), 0);
    ASSERT_EQ(READ_TK(c.tables, a.romc.records, c.numbers.nextObject, c.numbers.nextNode,
                      c.pools.reals(c.layout.tableData.objectLevels)),
              0);
    ASSERT_EQ(READ_POT(c), 0);
    ASSERT_EQ(READ_OBP(c), 0);
    ASSERT_EQ(READ_NAS(c), 0);
    ASSERT_EQ(READ_KRD(c), 0);
    ASSERT_EQ(READ_UCH(c), 0);
    EXPECT_EQ(c.sizes.NB, 44);
    EXPECT_EQ(c.reading.regulatorRows, 2);
    EXPECT_EQ(c.reading.closedSupplyPipes, 1);
    EXPECT_EQ(c.reading.closedReturnPipes, 1);

    NetworkDescription d = describeNetwork(c);
    d.numbers = c.numbers;
    const ConsumerArrays consumers = consumerArrays(c);
    EXPECT_EQ(dumpNetwork({d, c.reading, a.ist.records, consumers, 7}), std::string(kExpected.view()));
}
} // namespace
} // namespace netcalc
