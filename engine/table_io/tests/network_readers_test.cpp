// The network description that the readers of mixing and booster stations,
// jumpers, regulators and pipe sections build from one table set, checked
// against values worked out by hand: numbering of objects, nodes, branches,
// elements, pump and regulator rows, side slots, end binding, and the log.
#include "engine/table_io/read/network_readers.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/table_io/tests/network_test_support.h"
#include "engine/tables/cp866_literal.h"
#include "engine/tables/engine_messages.h"

#include "engine/tables/field_locators.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include <functional>

namespace netcalc {
namespace {

using test::name10;
using test::NumberTable;
using test::TestField;
using TableMap = std::map<TableId, test::TestTable>;

// Texts the readers compare field values with, held as CP866 bytes like the table contents; s()
// turns one into a std::string for a row.
constexpr Cp866Literal kOpen{u8"Открыта"};
constexpr Cp866Literal kClosed{u8"Закрыта"};
constexpr Cp866Literal kInstalled{u8"Установ."};
constexpr Cp866Literal kNotInstalled{u8"Не устан."};
constexpr Cp866Literal kBeforeItself{u8"До себя"};
constexpr Cp866Literal kChannel{u8"Канальный"};
constexpr Cp866Literal kAboveGround{u8"Наземный"};
constexpr Cp866Literal kUndefined{u8"Не определен"};

std::string s(std::string_view text)
{
    return std::string(text);
}

// Every object table starts with a 10-character name and a level; T2's level reappears as
// levels[4], and the regulator's level 30 is added to its set pressures.
std::vector<TestField> objectFields()
{
    return {{"NAIM", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2}};
}

// Seven fields per pump group g, in the same order as a Group row: working pumps, KAVIT, W_PRESS
// and the two points (G1, H1), (G2, H2) of the characteristic.
std::vector<TestField> pumpFields(int first, int last)
{
    std::vector<TestField> fields;
    for (int g = first; g <= last; ++g) {
        const std::string d = std::to_string(g);
        fields.push_back({"X" + d + "_KOL_R", 'N', 2, 0});
        fields.push_back({"KAVIT_" + d, 'N', 6, 2});
        fields.push_back({"W_PRESS_" + d, 'N', 6, 2});
        for (const char* p : {"_G1", "_H1", "_G2", "_H2"})
            fields.push_back({"X" + d + p, 'N', 8, 2});
    }
    return fields;
}

// Working pumps, KAVIT, W_PRESS, G1, H1, G2, H2 of one group.
using Group = std::vector<std::string>;
// A group with no working pumps; in the fixture such groups get no branch and no pump row.
const Group kIdle = {"0", "0", "0", "0", "0", "0", "0"};

// join and values concatenate in order, so a row built from the same parts as a field list lines
// up with it column for column.
std::vector<TestField> join(std::vector<std::vector<TestField>> parts)
{
    std::vector<TestField> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<std::string> values(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// capacityFirst swaps PROPUSK and PRESS_R. The fixture builds the supply side capacity first and
// the return side pressure first, so the expected rows only come out if fields are located by
// name: the return values '20', '4' give pressure 20 (set head 20 + 30 = 50) and capacity 4 (C1 =
// 10 / 4^2 = 0.625).
std::vector<TestField> regulatorSide(const std::string& x, bool capacityFirst)
{
    std::vector<TestField> f = {{"NAIM_" + x, 'C', 10, 0}, {"MODE_R_" + x, 'C', 9, 0}};
    const TestField capacity{"PROPUSK_" + x, 'N', 8, 3}, pressure{"PRESS_R_" + x, 'N', 8, 2};
    f.push_back(capacityFirst ? capacity : pressure);
    f.push_back(capacityFirst ? pressure : capacity);
    for (const char* stem : {"PR_MIN_", "PR_MAX_", "ZONA_", "MAX_PR_"})
        f.push_back({stem + x, 'N', 8, 2});
    f.push_back({"TIP_R_" + x, 'C', 10, 0});
    return f;
}

// Thirteen fields per pipe side, prefixed F_ for the supply and B_ for the return; Pipe::row fills
// them in this order.
std::vector<TestField> pipeFields(const std::string& x)
{
    std::vector<TestField> f;
    for (const char* stem :
         {"DLINA", "DIAM", "D_N", "STENKA", "D_DIAF", "DIAF_RAS", "DIAF_POT", "SUMSOPR", "P_SHER", "Q_NORM"})
        f.push_back({x + "_" + stem, 'N', 9, 3});
    f.push_back({x + "_POLOG", 'C', 20, 0});
    f.push_back({x + "_SPOSOB", 'C', 12, 0});
    f.push_back({x + "_GODZAKL", 'N', 4, 0});
    return f;
}

// One pipe in the order of pipeFields; by default D_N 108, wall 4 (d = 100),
// length 100, zeta 0, laid in 2000, open, channel laying.
struct Pipe {
    // The bore is taken as D_N minus two walls, 108 - 2 x 4 = 100, not from DIAM: the case with
    // wall 54 is refused for diameter 0 though DIAM stays 100. growth ages the roughness over the
    // years since laying, 0.5 + (2000 - 1980) x 0.01 = 0.7.
    std::string length = "100", valve = s(kOpen), laying = s(kChannel), year = "2000", growth = "0", orifice = "0",
                orificeFlow = "0", orificeLoss = "0", normLoss = "50", outer = "108", wall = "4";
    std::vector<std::string> row() const
    {
        return {length, "100",  outer,    wall,  orifice, orificeFlow, orificeLoss,
                "0",    growth, normLoss, valve, laying,  year};
    }
};

// A section row is two end names followed by the supply pipe and the return pipe.
NumberTable sectionTable()
{
    return NumberTable(join({{{"NAIM1", 'C', 10, 0}, {"NAIM2", 'C', 10, 0}}, pipeFields("F"), pipeFields("B")}));
}

std::vector<std::string> section(const std::string& a, const std::string& b, const Pipe& supply, const Pipe& ret)
{
    return values({{a, b}, supply.row(), ret.row()});
}

// GOD_RAC is the year the pipes are aged to and ABS_SHER the base roughness; R_T_W_A_P and
// R_T_W_A_O are the supply and return water temperatures, R_S_T_G and R_S_T_NV the ground and air
// around them. So a channel supply pipe gets -Q_NORM / (90 - 5) and an above-ground return pipe
// Q_NORM / (50 - 3).
CommonData commonData()
{
    CommonData c;
    c.GOD_RAC = 2000;
    c.ABS_SHER = 0.5f;
    c.R_T_W_A_P = 90;
    c.R_T_W_A_O = 50;
    c.R_S_T_G = 5;
    c.R_S_T_NV = 3;
    return c;
}

// readAll runs the readers on the tables the base fixture opened and returns the number of the
// first reader that failed, 1 to 6, or 0 when all succeed.
class NetworkReadersTest : public test::TableSetFixture {
protected:
    // Reads the tables in the driver's order (without pos, pot and obp).
    int readAll()
    {
        NetworkDescription& d = storage_.description;
        const CommonData common = commonData();
        // The order sets the running numbers. Each reader continues the counts left by the one
        // before, so CTP1 becomes object 1, and the sections, read last, can bind their ends to
        // every station and node already numbered.
        if (readMixingStations(context_, d) != 0)
            return 1;
        if (readJumperNodes(context_, common, d) != 0)
            return 2;
        if (READ_TK(context_, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels) != 0)
            return 3;
        if (readBoosterStations(context_, d) != 0)
            return 4;
        if (readRegulators(context_, d) != 0)
            return 5;
        return readSections(context_, common, d) == 0 ? 0 : 6;
    }
    // Branch k as (begin, end, element, pump row, regulator row, closed).
    std::array<int, 6> branch(int k) const
    {
        const BranchRows& b = storage_.description.branches;
        const auto r = static_cast<size_t>(k - 1);
        return {b.begin[r], b.end[r], b.element[r], b.pumpRow[r], b.regulatorRow[r], b.closed[r]};
    }
    // Column 1 picks C1 and column 2 picks C2; any other column gives C3.
    float C(int column, int k) const
    {
        const BranchRows& b = storage_.description.branches;
        const auto r = static_cast<size_t>(k - 1);
        return column == 1 ? b.C1[r] : column == 2 ? b.C2[r] : b.C3[r];
    }

    test::NetworkStorage storage_;
};

// The fixture network: mixing station CTP1 (object 1, nodes 1-2), jumpers
// ZDV1 open and ZDV2 closed (objects 2-3, nodes 3-6), plain nodes T1, T2, T3
// (objects 4-6, nodes 7-12), booster station P1 (object 7, nodes 13-16)
// with supply group 1 towards T2 and return group 5 towards R1, regulator R1
// (object 8, nodes 17-20) with both sides installed, towards T3 and P1.
// Element bases with npos 0, nctp 1, nzdv 2, nnas 1, nkrd 1, nuch 6:
// mixing groups 1-3, jumpers 4-5, booster groups 6-11, regulators 12-13,
// pipes from E = 13 on (14 .. 25), closure 13 + 12 + 1 = 26.
TEST_F(NetworkReadersTest, FixtureWithEveryStationJumperRegulatorAndSectionKind)
{
    // Per-pump S comes from the two points, (50 - 35) / (200^2 - 100^2) = 5e-4, and is divided by
    // the square of the working pumps, 5e-4 / 2^2 = 1.25e-4; H0 = 50 + 5e-4 x 100^2 = 55 stays the
    // one-pump head.
    const Group twoPumps = {"2", "3.5", "0.5", "100", "50", "200", "35"};
    const Group onePump = {"1", "4", "1", "50", "60", "150", "40"};
    // RASH_NOMIN 100 and POT_NOMIN 20 give the mixing branch C1 = 20 / 100^2 = 0.002.
    NumberTable ctp(join({objectFields(), pumpFields(1, 3), {{"RASH_NOMIN", 'N', 8, 2}, {"POT_NOMIN", 'N', 8, 2}}}));
    ctp.add(values({{"CTP1", "10"}, twoPumps, kIdle, kIdle, {"100", "20"}}));

    NumberTable zdv(join({objectFields(),
                          {{"POLOG_ZADV", 'C', 20, 0},
                           {"DLINA", 'N', 8, 2},
                           {"D_N", 'N', 8, 2},
                           {"STENKA", 'N', 6, 2},
                           {"SUMSOPR", 'N', 6, 2}}}));
    // The jumper's bore is 159 - 2 x 4.5 = 150, which its branch holds in C3. Only the open jumper
    // gets a branch, though the closed one still takes an object, its nodes and element 5.
    zdv.add({"ZDV1", "12", s(kOpen), "5", "159", "4.5", "2"});
    zdv.add({"ZDV2", "12", s(kClosed), "5", "159", "4.5", "2"});

    NumberTable tk(objectFields());
    // The second argument true marks a deleted record: 'gone' takes no object number, so T1, T2,
    // T3 become objects 4 to 6 and T2's level 2 lands in levels[4].
    tk.add({"T1", "1"}).add({"gone", "0"}, true).add({"T2", "2"}).add({"T3", "3"});

    NumberTable nas(
        join({objectFields(), {{"NAIM_F", 'C', 10, 0}}, pumpFields(1, 3), {{"NAIM_B", 'C', 10, 0}}, pumpFields(4, 6)}));
    // P1 has one working pump in supply group 1, whose side is named towards T2, and one in return
    // group 5, named towards R1; every other group is idle.
    nas.add(values({{"P1", "20", "T2"}, onePump, kIdle, kIdle, {"R1"}, kIdle, onePump, kIdle}));

    NumberTable krd(join({objectFields(), regulatorSide("F", true), regulatorSide("B", false)}));
    // Both sides are installed: the supply side towards T3 with capacity 2 and set pressure 45,
    // and the return side towards P1 with pressure 20 and capacity 4 in its swapped column order.
    krd.add(values({{"R1", "30"},
                    {"T3", s(kInstalled), "2", "45", "10", "80", "5", "30", s(kBeforeItself)},
                    {"P1", s(kInstalled), "20", "4", "11", "81", "6", "31", "P"}}));

    NumberTable uch = sectionTable();
    Pipe aboveGround;
    aboveGround.laying = s(kAboveGround);
    aboveGround.normLoss = "40";
    Pipe throttled, measured, aged, closed, blank;
    throttled.orifice = "50";
    measured.orificeFlow = "100";
    measured.orificeLoss = "20";
    aged.year = "1980";
    aged.growth = "0.01";
    closed.valve = s(kClosed);
    // An empty valve text is counted as a closed return pipe, yet the branch of that pipe keeps
    // closed flag 0.
    blank.valve = "";
    uch.add(section("T1", "CTP1", Pipe{}, aboveGround)); // 1: plain ends
    uch.add(section("P1", "T2", throttled, measured));   // 2: booster supply side leads to T2
    uch.add(section("T3", "R1", aged, Pipe{}));          // 3: regulator supply side leads to T3
    uch.add(section("T1", "T2", closed, blank));         // 4: closed and blank valves
    uch.add(section("T1", "NOWHERE", Pipe{}, Pipe{}));   // 5: left out
    uch.add(section("P1", "R1", Pipe{}, Pipe{}));        // 6: booster return side joined to the regulator
    open({{TableId::ctp, ctp},
          {TableId::zdv, zdv},
          {TableId::tk, tk},
          {TableId::nas, nas},
          {TableId::krd, krd},
          {TableId::uch, uch}});

    // On failure the log text is printed to show where the reader stopped.
    ASSERT_EQ(readAll(), 0) << context_.log.written();
    const NetworkDescription& d = storage_.description;
    EXPECT_EQ(context_.IERR, 0);

    // Objects and running numbers.
    const std::vector<std::string> names = {"CTP1", "ZDV1", "ZDV2", "T1", "T2", "T3", "P1", "R1"};
    for (size_t m = 0; m < names.size(); ++m)
        EXPECT_EQ(d.romc[m], name10(names[m])) << m + 1;
    EXPECT_FLOAT_EQ(d.levels[4], 2.0f);
    // Eight objects take 20 nodes: two each for the mixing station, the jumpers and the plain
    // nodes, and four each for the booster station and the regulator. That leaves the next free
    // numbers at 9 and 21. Three pump rows (the mixing group and booster groups 1 and 5) leave
    // nextPump at 4.
    EXPECT_EQ(d.numbers.nextObject, 9);
    EXPECT_EQ(d.numbers.nextNode, 21);
    EXPECT_EQ(d.numbers.nextBranch, 17); // the closure branch stands at 17
    EXPECT_EQ(d.numbers.nextPump, 4);
    EXPECT_EQ(d.numbers.nextRegulator, 3);
    EXPECT_EQ(d.regulatorRowCount, 2);

    // Branches: begin, end, element, pump row, regulator row, closed flag.
    const std::vector<std::array<int, 6>> expected = {
        {1, 2, 1, 1, 0, 0},    // 1 mixing group 1
        {3, 4, 4, 0, 0, 0},    // 2 jumper ZDV1 (ZDV2 closed: element 5 unused)
        {13, 15, 6, 2, 0, 0},  // 3 booster group 1, supply line
        {14, 16, 10, 3, 0, 0}, // 4 booster group 5, return line
        {17, 19, 12, 0, 1, 0}, // 5 supply regulator
        {18, 20, 13, 0, 2, 0}, // 6 return regulator
        {7, 1, 14, 0, 0, 0},   // 7 section 1 supply T1 - CTP1
        {8, 2, 15, 0, 0, 0},   // 8 section 1 return
        {15, 9, 16, 0, 0, 0},  // 9 section 2 supply from P1's outlet
        {14, 10, 17, 0, 0, 0}, // 10 section 2 return: P1's return side leads to R1, not T2
        {11, 19, 18, 0, 0, 0}, // 11 section 3 supply to R1's outlet
        {12, 18, 19, 0, 0, 0}, // 12 section 3 return
        {7, 9, 20, 0, 0, 1},   // 13 section 4 supply, closed
        {8, 10, 21, 0, 0, 0},  // 14 section 4 return, blank valve: counted, not flagged
        {13, 17, 24, 0, 0, 0}, // 15 section 6 supply (section 5 left out: elements 22, 23 unused)
        {16, 20, 25, 0, 0, 0}, // 16 section 6 return: outlet to outlet
        {2, 0, 26, 0, 0, 0},   // 17 closure branch
    };
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(branch(static_cast<int>(k + 1)), expected[k]) << "branch " << k + 1;

    // Characteristic values.
    EXPECT_FLOAT_EQ(C(1, 1), 0.002f); // 20 / 100^2
    EXPECT_EQ(C(3, 1), 0.0f);
    EXPECT_NEAR(C(1, 2), 3.648718e-5, 1e-10); // jumper d = 159 - 9 = 150, k 0.5, L 5, zeta 2
    EXPECT_FLOAT_EQ(C(3, 2), 150.0f);
    // The booster's pump branches and the closure branch get C1 1e-10.
    EXPECT_FLOAT_EQ(C(1, 3), 1e-10f);
    EXPECT_FLOAT_EQ(C(3, 3), 1392.0f);
    EXPECT_FLOAT_EQ(C(1, 5), 2.5f);   // 10 / 2^2
    EXPECT_FLOAT_EQ(C(1, 6), 0.625f); // 10 / 4^2
    EXPECT_FLOAT_EQ(C(3, 6), 1400.0f);
    const double pipe = 1.9335025e-3; // d 100, k 0.5, L 100
    EXPECT_NEAR(C(1, 7), pipe, 1e-9);
    EXPECT_NEAR(C(2, 7), -50.0 / (90 - 5), 1e-6); // channel: ground
    EXPECT_NEAR(C(2, 8), 40.0 / (50 - 3), 1e-6);  // above ground: air
    EXPECT_FLOAT_EQ(C(3, 7), 100.0f);
    EXPECT_NEAR(C(1, 9), pipe + 0.0016, 1e-8); // + 10000 / 50^4
    EXPECT_NEAR(C(1, 10), pipe + 0.002, 1e-8); // + 20 / 100^2
    EXPECT_NEAR(C(1, 11), 2.1464384e-3, 1e-9); // roughness 0.5 + 20 x 0.01 = 0.7
    EXPECT_FLOAT_EQ(C(1, 17), 1e-10f);

    // Pump rows: S and H0 from the characteristic, suction and discharge.
    const PumpRows& p = d.pumps;
    EXPECT_FLOAT_EQ(p.S[0], 1.25e-4f); // (50 - 35) / (200^2 - 100^2) / 2^2
    EXPECT_FLOAT_EQ(p.H0[0], 55.0f);
    // The mixing station's pump row runs from node 2 to node 1, the reverse of its branch 1 to 2;
    // the booster rows match their branches, 13 to 15 and 14 to 16.
    EXPECT_EQ(std::make_pair(p.begin[0], p.end[0]), std::make_pair(int16_t{2}, int16_t{1}));
    EXPECT_EQ(p.workingPumps[0], 2);
    EXPECT_FLOAT_EQ(p.G1[0], 100.0f);
    EXPECT_FLOAT_EQ(p.G2[0], 200.0f);
    EXPECT_FLOAT_EQ(p.KAVIT[0], 3.5f);
    EXPECT_FLOAT_EQ(p.W_PRESS[0], 0.5f);
    EXPECT_FLOAT_EQ(p.S[1], 0.001f); // (60 - 40) / (150^2 - 50^2)
    EXPECT_FLOAT_EQ(p.H0[1], 62.5f);
    EXPECT_EQ(std::make_pair(p.begin[1], p.end[1]), std::make_pair(int16_t{13}, int16_t{15}));
    EXPECT_EQ(std::make_pair(p.begin[2], p.end[2]), std::make_pair(int16_t{14}, int16_t{16}));

    // Regulator rows.
    const RegulatorRows& r = d.regulators;
    EXPECT_FLOAT_EQ(r.setHead[0], 75.0f); // 45 + level 30
    EXPECT_FLOAT_EQ(r.setHead[1], 50.0f);
    EXPECT_FLOAT_EQ(r.PR_MIN[0], 10.0f);
    EXPECT_FLOAT_EQ(r.PR_MAX[1], 81.0f);
    EXPECT_FLOAT_EQ(r.ZONA[0], 5.0f);
    EXPECT_FLOAT_EQ(r.MAX_PR[1], 31.0f);
    // typeLetter keeps only the first character of TIP_R_.
    EXPECT_EQ(r.typeLetter[0], s(kBeforeItself).substr(0, 1));
    EXPECT_EQ(r.typeLetter[1], "P");
    EXPECT_EQ(std::make_pair(r.begin[1], r.end[1]), std::make_pair(int16_t{18}, int16_t{20}));

    // Side slots and the regulator link of the return side joined to P1's return pumps.
    SideSlots boosters = d.boosterSlots, regulators = d.regulatorSlots;
    EXPECT_EQ(boosters.objectName(1), name10("P1"));
    EXPECT_EQ(boosters.sideName(1), name10("T2"));
    EXPECT_EQ(boosters.row(1), 2);
    EXPECT_EQ(boosters.sideName(2), name10("R1"));
    EXPECT_EQ(boosters.row(2), 3);
    EXPECT_EQ(regulators.sideName(1), name10("T3"));
    EXPECT_EQ(regulators.row(2), 2);
    EXPECT_EQ(d.regulatorLinks[0], 0);
    EXPECT_EQ(d.regulatorLinks[1], 3);

    EXPECT_EQ(d.closedSupplyPipes, 1);
    EXPECT_EQ(d.closedReturnPipes, 1);

    // The log: the missing end, the section left out; no duplicate names.
    const std::string expectedLog = " " + s(text::kChamberWord) + name10("NOWHERE") + s(text::kNotFound) + "\n" + " " +
                                    s(text::kSectionLeftOut) + "T1 - NOWHERE\n";
    EXPECT_EQ(context_.log.written(), expectedLog);
}

// Builders for tables with the fixture's layouts, used by the tests that run one reader at a time.
NumberTable ctpTable()
{
    return NumberTable(join({objectFields(), pumpFields(1, 3), {{"RASH_NOMIN", 'N', 8, 2}, {"POT_NOMIN", 'N', 8, 2}}}));
}
NumberTable nasTable()
{
    return NumberTable(
        join({objectFields(), {{"NAIM_F", 'C', 10, 0}}, pumpFields(1, 3), {{"NAIM_B", 'C', 10, 0}}, pumpFields(4, 6)}));
}
NumberTable krdTable()
{
    return NumberTable(join({objectFields(), regulatorSide("F", true), regulatorSide("B", false)}));
}
NumberTable zdvTable()
{
    return NumberTable(join({objectFields(),
                             {{"POLOG_ZADV", 'C', 20, 0},
                              {"DLINA", 'N', 8, 2},
                              {"D_N", 'N', 8, 2},
                              {"STENKA", 'N', 6, 2},
                              {"SUMSOPR", 'N', 6, 2}}}));
}
// One working pump with the points (50, 60) and (150, 40): S = 20 / (150^2 - 50^2) = 0.001.
const Group kOnePump = {"1", "4", "1", "50", "60", "150", "40"};

TEST_F(NetworkReadersTest, MixingStationsWithoutWorkingPumpsStillCountAndAreNamedOnTheConsole)
{
    NumberTable ctp = ctpTable();
    // M1 has no working pumps and RASH_NOMIN 0; it still takes object 1 and nodes 1-2 and is
    // printed, but it makes no branch.
    ctp.add(values({{"M1", "1"}, kIdle, kIdle, kIdle, {"0", "0"}}));
    // M2's only working group is 3, so its branch takes element 3 + 3 = 6 with three elements per
    // station; with nominal flow and loss 0, its C1 is expected to be 1e-8.
    ctp.add(values({{"M2", "1"}, kIdle, kIdle, kOnePump, {"0", "0"}}));
    open({{TableId::ctp, ctp}});
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(readMixingStations(context_, storage_.description), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), name10("M1") + "\n" + name10("M2") + "\n");
    const NetworkDescription& d = storage_.description;
    EXPECT_EQ(d.numbers.nextObject, 3);
    EXPECT_EQ(d.numbers.nextNode, 5);
    ASSERT_EQ(d.numbers.nextBranch, 2);
    EXPECT_EQ(branch(1), (std::array<int, 6>{3, 4, 6, 1, 0, 0})); // station 2, group 3: element 3 + 3
    EXPECT_FLOAT_EQ(C(1, 1), 1e-8f);
}

TEST_F(NetworkReadersTest, BoosterWithPumpsOnlyInGroupFive)
{
    NumberTable nas = nasTable();
    // P1 has pumps only in return group 5 and P2 only in supply group 1; each station takes four
    // nodes.
    nas.add(values({{"P1", "0", "A"}, kIdle, kIdle, kIdle, {"B"}, kIdle, kOnePump, kIdle}));
    nas.add(values({{"P2", "0", "A"}, kOnePump, kIdle, kIdle, {"B"}, kIdle, kIdle, kIdle}));
    open({{TableId::nas, nas}});
    ASSERT_EQ(readBoosterStations(context_, storage_.description), 0);
    const NetworkDescription& d = storage_.description;
    // B = 0: P1 group 5 is element 5, P2 group 1 element 6 + 1; P2's first node is 1 + 4.
    EXPECT_EQ(branch(1), (std::array<int, 6>{2, 4, 5, 1, 0, 0}));
    EXPECT_EQ(branch(2), (std::array<int, 6>{5, 7, 7, 2, 0, 0}));
    EXPECT_EQ(d.numbers.nextNode, 9);
    SideSlots slots = d.boosterSlots;
    // Slots come two per station. Slot 1, P1's supply side without pumps, stays empty with row 0.
    // Slot 2 is P1's return side with pump row 1, slot 3 is P2's supply with row 2, and slot 4 is
    // P2's return with row 0.
    EXPECT_EQ(slots.row(1), 0);
    EXPECT_EQ(slots.objectName(1), name10(""));
    EXPECT_EQ(slots.sideName(1), name10(""));
    EXPECT_EQ(slots.row(2), 1);
    EXPECT_EQ(slots.objectName(2), name10("P1"));
    EXPECT_EQ(slots.sideName(2), name10("B"));
    EXPECT_EQ(slots.row(3), 2);
    EXPECT_EQ(slots.row(4), 0);
}

TEST_F(NetworkReadersTest, RegulatorSidesAndRowCount)
{
    NumberTable krd = krdTable();
    // A side marked not installed gets no regulator row and no branch.
    const std::vector<std::string> off = {"", s(kNotInstalled), "0", "0", "0", "0", "0", "0", ""};
    const std::vector<std::string> on = {"X", s(kInstalled), "2", "45", "10", "80", "5", "30", "A"};
    krd.add(values({{"R1", "30"}, on, off}));
    krd.add(values({{"R2", "30"}, on, on}));
    krd.add(values({{"R3", "30"}, on, on}));
    open({{TableId::krd, krd}});
    ASSERT_EQ(readRegulators(context_, storage_.description), 0);
    const NetworkDescription& d = storage_.description;
    // R1 gives one row and R2 and R3 two each, 5 in all. Each regulator holds four nodes and two
    // elements, so with R1's return element 2 unused, R2's supply takes element 3 and runs from
    // node 5 to 7.
    EXPECT_EQ(d.regulatorRowCount, 5);
    EXPECT_EQ(branch(1), (std::array<int, 6>{1, 3, 1, 0, 1, 0}));
    EXPECT_EQ(branch(2), (std::array<int, 6>{5, 7, 3, 0, 2, 0})); // R1's return element 2 unused
    EXPECT_EQ(branch(3), (std::array<int, 6>{6, 8, 4, 0, 3, 0}));
    // Slots run two per regulator: slot 2, R1's uninstalled return, stays empty with row 0, and
    // slot 6, R3's return, holds row 5.
    SideSlots slots = d.regulatorSlots;
    EXPECT_EQ(slots.objectName(1), name10("R1"));
    EXPECT_EQ(slots.sideName(1), name10("X"));
    EXPECT_EQ(slots.row(2), 0);
    EXPECT_EQ(slots.objectName(2), name10(""));
    EXPECT_EQ(slots.row(6), 5);
}

// The readers of one table set: which one, and the common data it uses.
using Reader = std::function<int(TableContext&, const CommonData&, NetworkDescription&)>;

// Sections bind their ends by name, so the plain nodes are numbered first; returns 1 if that read
// fails, otherwise the section reader's result.
int readSectionsAfterTwoNodes(TableContext& context, const CommonData& common, NetworkDescription& d)
{
    // The two plain nodes A and B read before.
    if (READ_TK(context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels) != 0)
        return 1;
    return readSections(context, common, d);
}

// Two plain nodes A and B at level 0, joined by one section with the given pipes.
TableMap sectionSet(const Pipe& supply, const Pipe& ret)
{
    NumberTable tk(objectFields());
    tk.add({"A", "0"}).add({"B", "0"});
    NumberTable uch = sectionTable();
    uch.add(section("A", "B", supply, ret));
    return {{TableId::tk, tk}, {TableId::uch, uch}};
}

// Each case must be refused before anything is stored: the reader returns 1, IERR becomes
// kInvalidInput, the log names the reason, and C1 of the first branch keeps the value it had
// before the read.
TEST(NetworkReaders, InputsThatWouldDivideByZeroRefuseTheRun)
{
    struct Case {
        const char* what;
        TableMap tables;
        Reader read;
        std::function<void(CommonData&)> common;
        std::string_view reason;
    };
    Pipe noLength, noBore, air;
    noLength.length = "0";
    noBore.wall = "54"; // d = 108 - 2 x 54
    air.laying = s(kAboveGround);
    NumberTable krd = krdTable();
    krd.add(values({{"R1", "30"},
                    {"X", s(kInstalled), "0", "45", "10", "80", "5", "30", "A"},
                    {"", s(kNotInstalled), "0", "0", "0", "0", "0", "0", ""}}));
    NumberTable zdv = zdvTable();
    zdv.add({"J1", "1", s(kOpen), "0", "159", "4.5", "0"});
    NumberTable ctp = ctpTable();
    // Both characteristic points have flow 100, so the denominator of S, 100^2 - 100^2, is zero.
    ctp.add(values({{"M1", "1"}, {"1", "0", "0", "100", "50", "100", "35"}, kIdle, kIdle, {"0", "0"}}));
    auto unchanged = [](CommonData&) {};
    const Reader regulators = [](TableContext& c, const CommonData&, NetworkDescription& d) {
        return readRegulators(c, d);
    };
    const Reader jumpers = [](TableContext& c, const CommonData& common, NetworkDescription& d) {
        return readJumperNodes(c, common, d);
    };
    // The mixing station reader prints station names, so its output is captured and dropped.
    const Reader stations = [](TableContext& c, const CommonData&, NetworkDescription& d) {
        ::testing::internal::CaptureStdout();
        const int result = readMixingStations(c, d);
        ::testing::internal::GetCapturedStdout();
        return result;
    };
    const Case cases[] = {
        {"pipe of length 0", sectionSet(noLength, Pipe{}), readSectionsAfterTwoNodes, unchanged,
         text::kNonPositiveLength},
        {"pipe of diameter 0", sectionSet(Pipe{}, noBore), readSectionsAfterTwoNodes, unchanged,
         text::kNonPositiveDiameter},
        {"supply water as warm as the ground", sectionSet(Pipe{}, Pipe{}), readSectionsAfterTwoNodes,
         [](CommonData& c) { c.R_S_T_G = c.R_T_W_A_P; }, text::kSupplyHeatLossTemperatures},
        {"return water as warm as the air", sectionSet(Pipe{}, air), readSectionsAfterTwoNodes,
         [](CommonData& c) { c.R_S_T_NV = c.R_T_W_A_O; }, text::kReturnHeatLossTemperatures},
        {"regulator capacity 0", {{TableId::krd, krd}}, regulators, unchanged, text::kNonPositiveCapacity},
        {"open jumper of length 0", {{TableId::zdv, zdv}}, jumpers, unchanged, text::kNonPositiveLength},
        {"pump points of equal flow", {{TableId::ctp, ctp}}, stations, unchanged, text::kEqualPumpFlows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TableSetRun run;
        run.open(c.tables);
        CommonData common = commonData();
        // Each case may edit the common data, for instance setting the ground temperature equal to
        // the supply water's so that the difference is zero.
        c.common(common);
        test::NetworkStorage storage;
        // Taken before the call, so the check after it shows that the refusal left the branch row
        // unwritten.
        const float untouched = storage.description.branches.C1[0];
        EXPECT_EQ(c.read(run.context, common, storage.description), 1);
        EXPECT_EQ(run.context.IERR, error_code::kInvalidInput);
        EXPECT_NE(run.context.log.written().find(std::string(c.reason)), std::string::npos);
        EXPECT_EQ(storage.description.branches.C1[0], untouched);
    }
}

// With Q_NORM 0 both heat-loss values are 0, and the read succeeds although the ground temperature
// is set equal to a water temperature.
TEST(NetworkReaders, HeatLossWithoutNormativeLossNeedsNoTemperatureDifference)
{
    Pipe noLoss;
    noLoss.normLoss = "0";
    test::TableSetRun run;
    run.open(sectionSet(noLoss, noLoss));
    CommonData common = commonData();
    common.R_S_T_G = common.R_T_W_A_P;
    common.R_S_T_G = common.R_T_W_A_O;
    test::NetworkStorage storage;
    ASSERT_EQ(readSectionsAfterTwoNodes(run.context, common, storage.description), 0);
    EXPECT_EQ(storage.description.branches.C2[0], 0.0f);
    EXPECT_EQ(storage.description.branches.C2[1], 0.0f);
}

TEST(NetworkReaders, LayingDecidesTheSurroundings)
{
    struct Case {
        std::string laying;
        float X; // Q_NORM 50 over 90 - 3 (air) or -(50 over 90 - 5) (ground)
    };
    // Only the above-ground text and 'Hazemny' count as in the air, 50 / (90 - 3) = 50 / 87;
    // channel, undefined and an empty laying all give the ground's -50 / (90 - 5).
    const Case cases[] = {{s(kAboveGround), 50.0f / 87},
                          {"Hazemny", 50.0f / 87},
                          {s(kChannel), -50.0f / 85},
                          {s(kUndefined), -50.0f / 85},
                          {"", -50.0f / 85}};
    for (const Case& c : cases) {
        Pipe supply;
        supply.laying = c.laying;
        test::TableSetRun run;
        run.open(sectionSet(supply, Pipe{}));
        test::NetworkStorage storage;
        ASSERT_EQ(readSectionsAfterTwoNodes(run.context, commonData(), storage.description), 0);
        EXPECT_NEAR(storage.description.branches.C2[0], c.X, 1e-6) << c.laying;
    }
}

TEST(NetworkReaders, NameGivenThreeTimesIsLoggedForEachPair)
{
    NumberTable tk(objectFields());
    // T is objects 1, 3 and 4. Each pair of equal names logs the earlier object of the pair, (1,
    // 3), (1, 4), (3, 4), which gives the numbers 1, 1, 3, and the read still succeeds.
    tk.add({"T", "0"}).add({"U", "0"}).add({"T", "0"}).add({"T", "0"});
    test::TableSetRun run;
    run.open({{TableId::tk, tk}});
    test::NetworkStorage storage;
    NetworkDescription& d = storage.description;
    ASSERT_EQ(readSectionsAfterTwoNodes(run.context, commonData(), d), 0);
    auto line = [](int i) {
        JustifiedNumber number;
        return " " + s(text::kObjectWord) + std::string(rightJustified(i, kLogIntegerWidth, number)) + name10("T") +
               s(text::kDescribedTwice) + "\n";
    };
    EXPECT_EQ(run.context.log.written(), line(1) + line(1) + line(3));
    // Without a section nothing is located and no closure branch is made.
    EXPECT_EQ(d.numbers.nextBranch, 1);
    EXPECT_EQ(d.branches.element[0], 0);
}

TEST(NetworkReaders, LongNamesAreKnownByTheirFirstTenCharacters)
{
    // A 14-character name field: the object is stored under its first ten characters.
    NumberTable tk({{"NAIM", 'C', 14, 0}, {"GEO_OTM", 'N', 8, 2}});
    tk.add({"ABCDEFGHIJKLMN", "1"});
    test::TableSetRun run;
    run.open({{TableId::tk, tk}});
    test::NetworkStorage storage;
    NetworkDescription& d = storage.description;
    ASSERT_EQ(READ_TK(run.context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels), 0);
    EXPECT_EQ(d.romc[0], "ABCDEFGHIJ");
}

// The pipe inputs the section reader keeps for the section writer are the
// values the writer would read from the same fields itself, for every live
// record, a deleted one skipped and one left out of the calculation kept.
TEST(NetworkReaders, KeptPipeInputsAreTheFieldsAsTheWriterReadsThem)
{
    NumberTable tk(objectFields());
    tk.add({"T1", "0"}).add({"T2", "0"});
    NumberTable uch = sectionTable();
    // DLINA, DIAM, D_N, STENKA, D_DIAF, DIAF_RAS, DIAF_POT, SUMSOPR, P_SHER, Q_NORM, POLOG, SPOSOB, GODZAKL
    const auto pipe = [](const char* length, const char* orifice, const char* flow, const char* loss,
                         const char* zeta) {
        return std::vector<std::string>{length, "100", "108", "4",      orifice,     flow,  loss,
                                        zeta,   "0",   "50",  s(kOpen), s(kChannel), "2000"};
    };
    // Record 1 is live and record 2 deleted. Record 3 names a missing end and so is left out of
    // the calculation. Record 4 has an empty orifice text and a large SUMSOPR. The kept list must
    // hold both sides of records 1, 3 and 4.
    uch.add(values({{"T1", "T2"}, pipe("120.5", "0", "100", "20", "3.25"), pipe("0.001", "45.5", "0", "0", "0")}));
    uch.add(values({{"T2", "T1"}, pipe("9", "0", "0", "0", "0"), pipe("9", "0", "0", "0", "0")}), true);
    uch.add(values({{"T2", "NOWHERE"}, pipe("77.125", "12", "0", "0", "1.5"), pipe("100.5", "3", "0", "0", "0")}));
    uch.add(values({{"T1", "T2"}, pipe("0.5", "", "33.3", "4.44", "0"), pipe("5", "0", "0", "0", "99999.999")}));
    test::TableSetRun run;
    run.open({{TableId::tk, tk}, {TableId::uch, uch}});
    test::NetworkStorage storage;
    NetworkDescription& d = storage.description;
    std::vector<PipeInputs> kept;
    // Pointing pipeInputs at a vector asks the reader to keep the inputs; it holds supply then
    // return for each live record.
    d.pipeInputs = &kept;
    ASSERT_EQ(READ_TK(run.context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels), 0);
    ASSERT_EQ(readSections(run.context, commonData(), d), 0);

    const Table& table = run.context.table(TableId::uch);
    // Two entries per live record: the deleted record is absent and the one left out is present.
    ASSERT_EQ(kept.size(), 2 * static_cast<size_t>(table.live.count()));
    const auto channel = run.context.openTable(TableId::uch, FileAccess::ReadOnly);
    // live.record(i) turns the i-th live record into its record number, skipping deleted ones, so
    // positions follow the kept order.
    for (int64_t i = 1; i <= table.live.count(); ++i) {
        const int64_t position = table.header.recordPosition(table.live.record(i));
        for (size_t side = 0; side < 2; ++side) {
            const std::string p = side == 0 ? "F_" : "B_";
            const auto read = [&](const char* stem) {
                FLD_LOC field;
                EXPECT_EQ(DBF_LOCIN(run.context, p + stem, FieldKind::R, table.header, field), 0);
                // Bits are compared instead of values, so each kept float must be exactly what
                // DBF_GETR gives, including for an empty field.
                return std::bit_cast<uint32_t>(DBF_GETR(*channel, position, field));
            };
            const PipeInputs& k = kept[2 * static_cast<size_t>(i - 1) + side];
            EXPECT_EQ(std::bit_cast<uint32_t>(k.length), read("DLINA")) << i << " " << side;
            EXPECT_EQ(std::bit_cast<uint32_t>(k.orificeFlow), read("DIAF_RAS")) << i << " " << side;
            EXPECT_EQ(std::bit_cast<uint32_t>(k.orificeLoss), read("DIAF_POT")) << i << " " << side;
            EXPECT_EQ(std::bit_cast<uint32_t>(k.orificeDiameter), read("D_DIAF")) << i << " " << side;
            EXPECT_EQ(std::bit_cast<uint32_t>(k.localSum), read("SUMSOPR")) << i << " " << side;
        }
    }
}

TEST(NetworkReaders, SectionDrawnTowardsABoosterStationAttachesToItsOutlet)
{
    // Booster P (first node 1, supply side to T) and node T (first node 5);
    // the section drawn from T to P: supply pipe 5 to P's outlet 3; the
    // return side has no pumps, so the return pipe runs 6 to 2.
    NumberTable nas = nasTable();
    nas.add(values({{"P", "0", "T"}, kOnePump, kIdle, kIdle, {"T"}, kIdle, kIdle, kIdle}));
    NumberTable tk(objectFields());
    tk.add({"T", "0"});
    NumberTable uch = sectionTable();
    uch.add(section("T", "P", Pipe{}, Pipe{}));
    test::TableSetRun run;
    run.open({{TableId::nas, nas}, {TableId::tk, tk}, {TableId::uch, uch}});
    test::NetworkStorage storage;
    NetworkDescription& d = storage.description;
    // Driver order: tk before nas.
    ASSERT_EQ(READ_TK(run.context, d.romc, d.numbers.nextObject, d.numbers.nextNode, d.levels), 0);
    ASSERT_EQ(readBoosterStations(run.context, d), 0);
    ASSERT_EQ(readSections(run.context, commonData(), d), 0);
    // T is object 1 (nodes 1, 2), P object 2 (nodes 3-6, outlet 5, 6).
    EXPECT_EQ(d.branches.begin[1], 1);
    EXPECT_EQ(d.branches.end[1], 5);
    EXPECT_EQ(d.branches.begin[2], 2);
    EXPECT_EQ(d.branches.end[2], 4);
}

TEST(NetworkReaders, MissingFieldGivesErrorCodeThree)
{
    // An uch table without F_Q_NORM.
    std::vector<TestField> fields =
        join({{{"NAIM1", 'C', 10, 0}, {"NAIM2", 'C', 10, 0}}, pipeFields("F"), pipeFields("B")});
    // Dropping F_Q_NORM makes the section reader stop with 1, set IERR to kMissingField and log
    // the field's name.
    std::erase_if(fields, [](const TestField& f) { return f.name == "F_Q_NORM"; });
    NumberTable uch(fields);
    uch.add({"A", "B"});
    test::TableSetRun run;
    run.open({{TableId::uch, uch}});
    test::NetworkStorage storage;
    EXPECT_EQ(readSections(run.context, commonData(), storage.description), 1);
    EXPECT_EQ(run.context.IERR, error_code::kMissingField);
    EXPECT_NE(run.context.log.written().find(s(text::kFieldWord) + name10("F_Q_NORM") + s(text::kNotFoundInTable)),
              std::string::npos);
}
} // namespace
} // namespace netcalc
