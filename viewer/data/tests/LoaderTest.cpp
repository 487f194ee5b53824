// The network loader on a small calculated table set written here with
// hand-set result values: which records become nodes and branches, the
// orientation by the supply flow, the values held, and the ways found.
#include "Data.h"
#include "TableSetWriter.h"
#include "tools/testsupport/TempDir.h"
#include "viewer/network/Way.h"

#include <gtest/gtest.h>

#include "tools/testsupport/ReadWholeFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>

namespace viewer {
namespace {

namespace fs = std::filesystem;
using test::Row;
using test::WriteTable;

// Columns that every node table shares. Each spec string gives the name, a type letter, the width
// and, for numbers, the decimals. Object tables add their own columns through With.
const std::vector<std::string> kNodeFields = {"NAIM C 10",      "PRIZN_F N 2",   "PRIZN_B N 2",  "GEO_OTM N 8 2",
                                              "PRESS_F N 8 2",  "PRESS_B N 8 2", "TEMP_F N 6 1", "TEMP_B N 6 1",
                                              "PR_NAS_F N 6 1", "PR_NAS_B N 6 1"};

// The list is taken by value, so the shared kNodeFields stays unchanged. The extra columns follow
// the common ones.
std::vector<std::string> With(std::vector<std::string> fields, const std::vector<std::string>& more)
{
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// Both flags are 0, so the tests treat these rows as calculated; a 9 drops the record. The limit
// heads are ground plus PR_NAS, raised to at least ground + 5. With the defaults, supply is 100 +
// 20 = 120 and return is 100 + 3 = 103, which becomes 105.
Row Calculated(const std::string& name, const std::string& ground = "100", const std::string& returnHead = "130")
{
    return {{"NAIM", name},     {"PRIZN_F", "0"},        {"PRIZN_B", "0"},   {"GEO_OTM", ground},
            {"PRESS_F", "160"}, {"PRESS_B", returnHead}, {"PR_NAS_F", "20"}, {"PR_NAS_B", "3"}};
}

// The sign of F_RASH sets the branch direction. Positive runs from NAIM2 to NAIM1; negative or
// zero runs from NAIM1 to NAIM2. An fnum of "0" marks the section as not calculated. Both lengths
// default to 10, which is the per-branch length used in the way-length sum.
Row Section(const std::string& name1, const std::string& name2, const std::string& flow, const std::string& fnum = "1")
{
    return {{"NAIM1", name1}, {"NAIM2", name2},  {"F_RASH", flow}, {"F_NUM", fnum},
            {"B_NUM", "1"},   {"F_DLINA", "10"}, {"B_DLINA", "10"}};
}

// F_DLINA and B_DLINA are character columns. This lets a row hold an empty length or fractional
// text such as 12.6, which the loader rounds.
const std::vector<std::string> kSectionFields = {
    "NAIM1 C 10",     "NAIM2 C 10",     "F_NUM N 2",        "B_NUM N 2",        "F_DLINA C 10",   "B_DLINA C 10",
    "F_SKOR N 6 2",   "B_SKOR N 6 2",   "F_DIAM N 6 0",     "B_DIAM N 6 0",     "F_RASH N 10 3",  "B_RASH N 10 3",
    "F_RAZN_T N 6 2", "B_RAZN_T N 6 2", "F_POT_DIAF N 8 2", "B_POT_DIAF N 8 2", "F_POT_UD N 8 2", "B_POT_UD N 8 2",
    "F_POT_MS N 8 2", "B_POT_MS N 8 2", "F_POT N 8 2",      "B_POT N 8 2"};

// Each test gets a fresh scratch directory. Tests write the tables they need and then load through
// TData with the shared prefix.
class LoaderTest : public ::testing::Test {
protected:
    // Source S feeds A and B in parallel; both join at C; C, D and E form a
    // ring; D leads on to F and through a section without flow to Y, E to G.
    void WriteParallelAndRing()
    {
        // The source table adds its own columns on top of the node ones. GRFNAIM is 20 wide, so
        // the table stores all 17 characters of the chart name; the test expects the loader to
        // keep only 16.
        WriteTable(dir / "net01pos.dbf",
                   With(kNodeFields, {"KT_T_N N 4", "T_WATER N 6 1", "RASH_WATER N 10 3", "TEPL_MOCSN N 10 4",
                                      "GRFNAIM C 20", "PRIZN_IST C 8", "SUM_RASH N 10 3"}),
                   {[] {
                       // The lambda is called at once, so the single source row is built in place
                       // inside the initializer list.
                       Row r = Calculated("S");
                       r["KT_T_N"] = "150";
                       r["GRFNAIM"] = "150-70 со срезкой";
                       r["PRIZN_IST"] = "Основ.";
                       r["SUM_RASH"] = "250.5";
                       r["TEPL_MOCSN"] = "12.3456";
                       return r;
                   }()});
        std::vector<Row> points;
        // The tk record order is A to G, then X, then Y. These are ordinals 1 to 7, 8 and 9.
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G"})
            points.push_back(Calculated(name));
        points[0]["PR_NAS_F"] = "3";  // A: the limit head is held at ground + 5
        points[2]["PRESS_B"] = "120"; // C: lower return head than its feeders
        // With both flags at 9, X is left out of the network. It still takes ordinal 8, so Y stays
        // at 9.
        Row notCalculated = Calculated("X");
        notCalculated["PRIZN_F"] = "9";
        notCalculated["PRIZN_B"] = "9";
        points.push_back(notCalculated);
        // Only the return flag is 9 here. The test expects Y to load as a plain point all the
        // same.
        Row supplyOnly = Calculated("Y");
        supplyOnly["PRIZN_B"] = "9";
        points.push_back(supplyOnly);
        WriteTable(dir / "net01tk.dbf", kNodeFields, points);

        // After orientation the branches are S→A, S→B, A→C, B→C, C→D, D→E, E→C, D→F, E→G and F→Y.
        // That makes 10; the X and ZZ rows add none. C, D and E form the ring C→D→E→C.
        std::vector<Row> sections = {
            Section("A", "S", "10"), // positive flow: from NAIM2 to NAIM1
            Section("S", "B", "-5"), // negative flow: from NAIM1 to NAIM2
            Section("C", "A", "10"),     Section("C", "B", "5"), Section("D", "C", "15"),
            Section("E", "D", "7"),      Section("C", "E", "7"), Section("F", "D", "8"),
            Section("E", "G", "-3"),     Section("F", "Y", "0"), // no flow: from NAIM1 to NAIM2
            Section("X", "S", "4", "0"),                         // not calculated: no branch
            Section("ZZ", "S", "4"),                             // unknown end: no branch
        };
        // This is the A–S section, which becomes S's first branch. A length of 12.6 rounds to 13.
        // The empty return length counts as 0, and the branch takes the larger of the two, 13.
        sections[0]["F_DLINA"] = "12.6";
        sections[0]["B_DLINA"] = "";
        // Specific losses are expected at a thousandth of the stored value. F_POT_UD 25 is read as
        // 0.025, and B_POT_UD 40 as ±0.04 depending on the return heads.
        sections[0]["F_POT_UD"] = "25";
        sections[0]["B_POT_UD"] = "40";
        sections[0]["B_RASH"] = "-9.5";
        sections[0]["F_DIAM"] = "150";
        sections[2]["B_POT_UD"] = "40"; // A -> C, A's return head 130 > C's 120
        // This is the B–C section; its branch length is checked as 8.
        sections[3]["F_DLINA"] = "7.5";
        sections[3]["B_DLINA"] = "8.5"; // both halves round to even: 8 and 8
        WriteTable(dir / "net01uch.dbf", kSectionFields, sections);

        // This is the common data table. Its texts are compared against their Windows-1251 form
        // (fromUtf8 with Ansi1251), so the loader holds these strings in that code page.
        WriteTable(dir / "net01oid.dbf",
                   {"REZIM C 20", "SPOS_RAS C 4", "PROC_NORM N 4", "ABS_SHER N 6 2", "GOD_RAC N 4", "T_NV N 6 1",
                    "R_T_NV N 6 1"},
                   {{{"REZIM", "Расчетный"},
                     {"SPOS_RAS", "Да"},
                     {"PROC_NORM", "160"},
                     {"ABS_SHER", "0.5"},
                     {"GOD_RAC", "2026"},
                     {"T_NV", "-25.5"},
                     {"R_T_NV", "-26"}}});
        // This runs last so that it only adds the object tables not written above. Here those are
        // obp, pot, ctp, zdv, nas and krd.
        CompleteWithEmptyObjectTables();
    }

    // An empty table for each object kind the test did not write: a set
    // holds every object table, and the loader refuses one without.
    void CompleteWithEmptyObjectTables()
    {
        // The list holds the eight object tables. The sections and common data tables are not
        // among them, so a test that needs those writes them itself.
        for (const char* suffix : {"tk", "pos", "obp", "pot", "ctp", "zdv", "nas", "krd"}) {
            const fs::path path = dir / ("net01" + std::string(suffix) + ".dbf");
            // Tables a test already wrote are never overwritten.
            if (!fs::exists(path))
                WriteTable(path, kNodeFields, {});
        }
    }

    // Runs FindWays from start. An empty end lists the ways to every end; a named end stops each
    // way at that node. Each way is rendered as its node names joined by dashes, in the order of
    // cross.Snapshot().
    std::vector<std::string> Ways(TStructure& net, const std::string& start, const std::string& end = "")
    {
        TCross cross;
        FindWays(net, net.FindNode(start), end, cross);
        std::vector<std::string> ways;
        for (TWay* way : cross.Snapshot()) {
            std::string text;
            for (TNode* n : way->Items())
                text += (text.empty() ? "" : "-") + n->Name();
            ways.push_back(text);
        }
        return ways;
    }

    // Declaration order matters. dir is a reference into scratch and prefix is built from dir, so
    // scratch must be declared and constructed first.
    tevra::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
    // TableFileName builds upper-case names from this prefix, as TableFileNames shows, while the
    // tables here are written as lower-case net01*.dbf.
    const std::string prefix = (dir / "NET01").string();
};

// No SortByName is called, so the order checked is the loader's own: the tk points in record
// order, then the source from pos.
TEST_F(LoaderTest, BuildsCalculatedNodesAndBranches)
{
    WriteParallelAndRing();
    TStructure net;
    TData data(prefix);
    ASSERT_TRUE(data.LoadNetwork(net));

    // Plain points first, then the source; X was not calculated.
    std::vector<std::string> names;
    for (TNode* n : net.Snapshot())
        names.push_back(n->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G", "Y", "S"}));
    const TNode* y = net.FindNode("Y");
    // Y is the ninth record in its table, after the dropped X.
    EXPECT_EQ(y->record.ordinal, 9) << "ordinals count every record";
    EXPECT_EQ(y->record.kind, NodeKindCode::PlainPoint);

    const TNode* a = net.FindNode("A");
    // A's PR_NAS_F of 3 gives 103, which is below 105 and so is raised to 105. The return limit 3
    // gives 105 the same way.
    EXPECT_FLOAT_EQ(a->record.supplyLimitHead, 105.0f); // 100 + 3 is below ground + 5
    EXPECT_FLOAT_EQ(a->record.returnLimitHead, 105.0f);
    // B keeps the default 20, so 100 + 20 = 120 stays above ground + 5.
    EXPECT_FLOAT_EQ(net.FindNode("B")->record.supplyLimitHead, 120.0f);

    TNode* s = net.FindNode("S");
    EXPECT_EQ(s->record.kind, NodeKindCode::HeatSource);
    EXPECT_FLOAT_EQ(s->record.source.chartTemperature, 150.0f);
    EXPECT_EQ(s->record.source.sourceKind, tevra::fromUtf8(tevra::CodePage::Ansi1251, "Основ."));
    // "150-70 со срезкой" has 17 characters; keeping 16 drops the final letter.
    EXPECT_EQ(s->record.source.chartName, tevra::fromUtf8(tevra::CodePage::Ansi1251, "150-70 со срезко"))
        << "cut to 16";
    EXPECT_FLOAT_EQ(static_cast<float>(s->record.source.totalFlow), 250.5f);

    // S's branches, in the order of the sections table.
    ASSERT_EQ(s->Count(), 2u);
    // S's branches follow the sections table: A–S is row 1 and S–B is row 2. Ordinal 1 is the
    // section's record number.
    const TBranch* toA = s->At(0);
    EXPECT_EQ(toA->target->Name(), "A");
    EXPECT_EQ(toA->ordinal, 1);
    // Length is the larger of the two rounded halves: 13 against 0.
    EXPECT_EQ(toA->length, 13) << "12.6 and an empty length";
    EXPECT_EQ(toA->section.supplyLength, 13);
    EXPECT_EQ(toA->section.returnLength, 0);
    EXPECT_FLOAT_EQ(toA->section.supplySpecificLoss, 0.025f);
    EXPECT_FLOAT_EQ(toA->section.returnSpecificLoss, 0.04f) << "equal return heads keep the sign";
    EXPECT_FLOAT_EQ(static_cast<float>(toA->section.returnFlow), -9.5f);
    EXPECT_FLOAT_EQ(toA->section.supplyDiameter, 150.0f);
    EXPECT_EQ(s->At(1)->target->Name(), "B");

    // BranchTo yields null when there is no branch to that node, hence the assert before the
    // dereference.
    const TBranch* aToC = a->BranchTo(net.FindNode("C"));
    ASSERT_NE(aToC, nullptr);
    EXPECT_FLOAT_EQ(aToC->section.returnSpecificLoss, -0.04f) << "owner's return head is higher";
    // 7.5 and 8.5 both round to 8, so the larger is 8.
    EXPECT_EQ(net.FindNode("B")->BranchTo(net.FindNode("C"))->length, 8);

    const TNode* f = net.FindNode("F");
    ASSERT_EQ(f->Count(), 1u);
    EXPECT_EQ(f->At(0)->target->Name(), "Y") << "zero flow runs from NAIM1 to NAIM2";
    EXPECT_EQ(net.FindNode("X"), nullptr);
    // The 12 section rows give 10 branches. X–S is dropped because it is not calculated, and ZZ–S
    // because ZZ names no node.
    int branches = 0;
    for (TNode* n : net.Snapshot())
        branches += static_cast<int>(n->Count());
    EXPECT_EQ(branches, 10);

    EXPECT_EQ(net.scheme.mode, tevra::fromUtf8(tevra::CodePage::Ansi1251, "Расчетный"));
    EXPECT_EQ(net.scheme.flowCorrection, tevra::fromUtf8(tevra::CodePage::Ansi1251, "Да"));
    EXPECT_EQ(net.scheme.strengthHead, 160);
    EXPECT_FLOAT_EQ(net.scheme.roughness, 0.5f);
    EXPECT_EQ(net.scheme.year, 2026);
    EXPECT_FLOAT_EQ(net.scheme.outdoorTemperature, -25.5f);
    EXPECT_FLOAT_EQ(net.scheme.designOutdoorTemperature, -26.0f);
}

// The search runs after SortByName and UpdateNodes, in the same order the load benchmark uses.
TEST_F(LoaderTest, WaySearchListsEverySimpleWayInBranchOrder)
{
    WriteParallelAndRing();
    TStructure net;
    TData data(prefix);
    ASSERT_TRUE(data.LoadNetwork(net));
    net.SortByName();
    net.UpdateNodes();
    // Each way ends where no new node can be reached. At E the branch back to C would revisit C,
    // so the ways through E end at G. Ways through A come before those through B because S's
    // branches are in section order.
    EXPECT_EQ(Ways(net, "S"), (std::vector<std::string>{"S-A-C-D-E-G", "S-A-C-D-F-Y", "S-B-C-D-E-G", "S-B-C-D-F-Y"}));
    EXPECT_EQ(Ways(net, "S", "D"), (std::vector<std::string>{"S-A-C-D", "S-B-C-D"}));
    // A way never returns to its start, so C to C gives none.
    EXPECT_EQ(Ways(net, "C", "C"), std::vector<std::string>{});
    // G has no outgoing branches, so it starts no way.
    EXPECT_EQ(Ways(net, "G"), std::vector<std::string>{});

    TCross cross;
    FindWays(net, net.FindNode("S"), "G", cross);
    ASSERT_EQ(cross.Count(), 2u);
    // The first way to G goes through A. Its length sums the branches: S→A is 13 and the four
    // others are 10 each, 53 in all.
    EXPECT_EQ(cross.At(0)->Length(), 13 + 10 + 10 + 10 + 10);
}

// Every object kind gets a table with its own columns. Each row starts from a calculated node row
// and adds the kind's values.
TEST_F(LoaderTest, ConsumerAndStationVariants)
{
    const std::vector<std::string> consumerFields =
        With(kNodeFields,
             {"POLOG_ZADV C 10", "VYSOTA N 4", "PROC_N_PR N 4", "POT_OTOPL N 8 2", "NAGR_OTOPL N 8 4", "R_OTOPL N 8 2",
              "POT_VENT N 8 2", "TEPL_N_VEN N 8 4", "R_VENT N 8 2", "POT_GVS N 8 2", "MAX_N_GVS N 8 4", "R_GVS N 8 2"});
    auto consumer = [](const std::string& name, Row values) {
        Row r = Calculated(name);
        r.insert(values.begin(), values.end());
        return r;
    };
    // P1 has only hot water, with flow. P2 has hot water with zero flow. P3 has heating,
    // ventilation and hot water all with flow. P4 holds unreadable outputs.
    WriteTable(
        dir / "net01pot.dbf", consumerFields,
        {
            consumer("P1", {{"POLOG_ZADV", "Открыта"},
                            {"VYSOTA", "30"},
                            {"MAX_N_GVS", "0.2"},
                            {"R_GVS", "3"},
                            {"POT_GVS", "12.5"}}),
            consumer("P2", {{"POLOG_ZADV", "Закрыта"}, {"MAX_N_GVS", "0.2"}, {"R_GVS", "0"}, {"POT_GVS", "12.5"}}),
            consumer("P3", {{"NAGR_OTOPL", "1.5"},
                            {"R_OTOPL", "20"},
                            {"POT_OTOPL", "8"},
                            {"TEPL_N_VEN", "0.3"},
                            {"R_VENT", "4"},
                            {"POT_VENT", "15"},
                            {"MAX_N_GVS", "0.1"},
                            {"R_GVS", "2"},
                            {"POT_GVS", "11"},
                            {"PROC_N_PR", "75"}}),
            consumer("P4", {{"POT_OTOPL", "NNNNNNNN"}, {"NAGR_OTOPL", "1"}, {"R_OTOPL", "********"}}),
        });
    // O1 comes from the general consumer table. Its negative POT_OTOPL is taken as the head
    // requirement without any load test.
    WriteTable(dir / "net01obp.dbf", consumerFields, {consumer("O1", {{"POT_OTOPL", "-4"}, {"VYSOTA", "9"}})});
    // M1 has pumps running but zero flow; M2 has flow but no running pumps.
    WriteTable(dir / "net01ctp.dbf",
               With(kNodeFields, {"X1_KOL_R N 2", "X2_KOL_R N 2", "X3_KOL_R N 2", "SUM_RASH N 8 2"}),
               {consumer("M1", {{"X3_KOL_R", "1"}, {"SUM_RASH", "0"}}), consumer("M2", {{"SUM_RASH", "5"}})});
    std::vector<std::string> boosterFields = With(kNodeFields, {"NAIM_F C 10", "NAIM_B C 10"});
    for (int g = 1; g <= 6; ++g) {
        boosterFields.push_back("X" + std::to_string(g) + "_KOL_R N 2");
        boosterFields.push_back("FACT_NAP_" + std::to_string(g) + " N 6 1");
    }
    // The expectations treat groups 1 to 3 as supply and 4 to 6 as return. N1 runs groups 2 and 3,
    // so the supply head is group 2's 31.5, and FACT_NAP_1 of 99 is ignored because X1_KOL_R is
    // unset. N2 runs groups 4 and 6, so the return head is group 4's 12.
    WriteTable(dir / "net01nas.dbf", boosterFields,
               {
                   consumer("N1", {{"X2_KOL_R", "2"},
                                   {"FACT_NAP_1", "99"},
                                   {"FACT_NAP_2", "31.5"},
                                   {"X3_KOL_R", "1"},
                                   {"FACT_NAP_3", "20"},
                                   {"NAIM_F", "K1"},
                                   {"NAIM_B", "K2"}}),
                   consumer("N2", {{"X4_KOL_R", "1"}, {"FACT_NAP_4", "12"}, {"X6_KOL_R", "1"}, {"FACT_NAP_6", "18"}}),
               });
    WriteTable(dir / "net01zdv.dbf",
               With(kNodeFields,
                    {"POLOG_ZADV C 10", "RASH_WATER N 8 2", "DLINA N 6", "DIAMETR N 6", "SUMSOPR N 6 2", "SKOR N 6 2"}),
               {consumer("Z1", {{"POLOG_ZADV", "Открыта"},
                                {"RASH_WATER", "3.25"},
                                {"DLINA", "40"},
                                {"DIAMETR", "80"},
                                {"SUMSOPR", "2.5"},
                                {"SKOR", "1.1"}})});
    // The 20-character mode text is cut to 15 when loaded. The return head loss "NNNNNN" reads as
    // 0.
    WriteTable(
        dir / "net01krd.dbf",
        With(kNodeFields, {"MODE_R_F C 20", "NAIM_F C 10", "NAIM_B C 10", "POD_POT_N N 6 1", "OBR_POT_N N 6 1"}),
        {consumer(
            "R1",
            {{"MODE_R_F", "Установ. давления пп"}, {"NAIM_F", "P1"}, {"POD_POT_N", "6.5"}, {"OBR_POT_N", "NNNNNN"}})});
    // One section keeps the sections table present. No oid table is written for this test.
    WriteTable(dir / "net01uch.dbf", kSectionFields, {Section("P1", "P2", "1")});

    CompleteWithEmptyObjectTables();
    TStructure net;
    TData data(prefix);
    ASSERT_TRUE(data.LoadNetwork(net)) << "oid missing is no failure";

    std::vector<std::string> names;
    for (TNode* n : net.Snapshot())
        names.push_back(n->Name());
    // The tk and pos tables are empty here. The order shows the object tables read as obp, pot,
    // ctp, zdv, nas, krd.
    EXPECT_EQ(names, (std::vector<std::string>{"O1", "P1", "P2", "P3", "P4", "M1", "M2", "Z1", "N1", "N2", "R1"}));

    const ConsumerValues& p1 = net.FindNode("P1")->record.consumer;
    EXPECT_TRUE(p1.valveOpen);
    EXPECT_EQ(p1.buildingHeight, 30);
    EXPECT_FLOAT_EQ(p1.headRequirement, 12.5f) << "hot water alone, with flow";
    const ConsumerValues& p2 = net.FindNode("P2")->record.consumer;
    EXPECT_FALSE(p2.valveOpen);
    EXPECT_FLOAT_EQ(p2.headRequirement, kNoHeadRequirement) << "hot water without flow";
    const ConsumerValues& p3 = net.FindNode("P3")->record.consumer;
    // The losses with flow are 8, 15 and 11, and the largest of them, 15, is taken.
    EXPECT_FLOAT_EQ(p3.headRequirement, 15.0f) << "the largest loss among the active loads";
    EXPECT_EQ(p3.strengthPercent, 75);
    EXPECT_FLOAT_EQ(net.FindNode("P4")->record.consumer.headRequirement, kNoHeadRequirement)
        << "cleared and starred outputs read as 0";
    EXPECT_FLOAT_EQ(net.FindNode("O1")->record.consumer.headRequirement, -4.0f) << "taken without the load test";
    EXPECT_EQ(net.FindNode("O1")->record.kind, NodeKindCode::GeneralConsumer);

    EXPECT_TRUE(net.FindNode("M1")->record.mixing.pumpsRunning);
    EXPECT_FALSE(net.FindNode("M1")->record.mixing.flowPresent);
    EXPECT_FALSE(net.FindNode("M2")->record.mixing.pumpsRunning);
    EXPECT_TRUE(net.FindNode("M2")->record.mixing.flowPresent);

    const BoosterValues& n1 = net.FindNode("N1")->record.booster;
    EXPECT_TRUE(n1.supplyPumpsRunning);
    EXPECT_FLOAT_EQ(n1.supplyPumpHead, 31.5f) << "the first running group";
    EXPECT_FALSE(n1.returnPumpsRunning);
    EXPECT_FLOAT_EQ(n1.returnPumpHead, 0.0f);
    EXPECT_EQ(n1.supplyNodeName, "K1");
    const BoosterValues& n2 = net.FindNode("N2")->record.booster;
    EXPECT_FALSE(n2.supplyPumpsRunning);
    EXPECT_FLOAT_EQ(n2.returnPumpHead, 12.0f);

    const JumperValues& z1 = net.FindNode("Z1")->record.jumper;
    EXPECT_TRUE(z1.valveOpen);
    EXPECT_FLOAT_EQ(z1.flow, 3.25f);
    EXPECT_EQ(z1.length, 40);
    EXPECT_EQ(z1.diameter, 80);

    const RegulatorValues& r1 = net.FindNode("R1")->record.regulator;
    EXPECT_EQ(r1.supplyMode, tevra::fromUtf8(tevra::CodePage::Ansi1251, "Установ. давлен")) << "cut to 15";
    EXPECT_EQ(r1.supplyNodeName, "P1");
    EXPECT_FLOAT_EQ(r1.supplyHeadLoss, 6.5f);
    EXPECT_FLOAT_EQ(r1.returnHeadLoss, 0.0f);

    // The expected top of 135 comes from P1: ground 100, building height 30, and 5 more. O1's
    // height of 9 gives only 114.
    EXPECT_FLOAT_EQ(net.MaxTop(), 100 + 30 + 5);
}

// Each block loads into a fresh TStructure. The tables left by one block carry into the next.
TEST_F(LoaderTest, LoadFailsWithoutTablesNodesOrSections)
{
    {
        TStructure net;
        EXPECT_FALSE(TData(prefix).LoadNetwork(net)) << "no table at all";
    }
    // Only uncalculated T1 and an empty sections table are present, so no node survives.
    WriteTable(dir / "net01tk.dbf", kNodeFields, {[] {
                   Row r = Calculated("T1");
                   r["PRIZN_F"] = "9";
                   r["PRIZN_B"] = "9";
                   return r;
               }()});
    WriteTable(dir / "net01uch.dbf", kSectionFields, {});
    CompleteWithEmptyObjectTables();
    {
        TStructure net;
        EXPECT_FALSE(TData(prefix).LoadNetwork(net)) << "no calculated node";
    }
    // A single calculated node with no sections still loads as a network of one node.
    WriteTable(dir / "net01tk.dbf", kNodeFields, {Calculated("T1")});
    {
        TStructure net;
        EXPECT_TRUE(TData(prefix).LoadNetwork(net));
        EXPECT_EQ(net.Count(), 1u);
    }
    fs::remove(dir / "net01uch.dbf");
    {
        TStructure net;
        EXPECT_FALSE(TData(prefix).LoadNetwork(net)) << "no sections table";
    }
}

// An object table that is there but cannot be read whole gives no network:
// a damaged file is not taken for a table without records.
TEST_F(LoaderTest, ASetWithADamagedObjectTableGivesNoNetwork)
{
    // The undamaged set must load first, so that any later refusal comes from the damage alone.
    WriteParallelAndRing();
    {
        TStructure net;
        ASSERT_TRUE(TData(prefix).LoadNetwork(net));
    }
    const std::string points = tevra::testing::readWholeFile(dir / "net01tk.dbf");
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    // The first case cuts the file 20 bytes short. The second appends 300 bytes after its end.
    const Case cases[] = {
        {"last record cut", [&] { fs::resize_file(dir / "net01tk.dbf", points.size() - 20); }},
        {"records beyond the count",
         [&] { std::ofstream(dir / "net01tk.dbf", std::ios::app) << std::string(300, ' '); }},
    };
    for (const Case& c : cases) {
        // The set is rewritten before each case, so each damage starts from a whole table.
        WriteParallelAndRing();
        c.damage();
        TStructure net;
        TData data(prefix);
        EXPECT_FALSE(data.LoadNetwork(net)) << c.what;
        // A damaged table must not be reported as a set being calculated.
        EXPECT_FALSE(data.BeingCalculated()) << c.what;
    }
}

// An object table that is not there is passed over: the network is built
// from the tables that are, without the sections that end at the missing
// objects, and the loader names the missing tables in the order it reads
// them. Without any node left there is no network.
TEST_F(LoaderTest, AMissingObjectTableIsSkippedAndNamed)
{
    // missing holds the full upper-case table names, in the loader's reading order.
    struct Case {
        const char* what;
        std::vector<const char*> removed;
        std::vector<std::string> missing;
        std::vector<std::string> absentNodes, presentNodes;
        std::size_t branchesOfS; // of the boiler house S (2 in the whole set)
    };
    // Removing tk drops every point S's sections end at, so S keeps no branches. zdv and pot are
    // removed as zdv then pot but reported as POT then ZDV, which is the loader's reading order.
    const Case cases[] = {
        {"plain points", {"net01tk.dbf"}, {prefix + "TK.DBF"}, {"A", "C", "G"}, {"S"}, 0},
        {"heat sources", {"net01pos.dbf"}, {prefix + "POS.DBF"}, {"S"}, {"A", "C", "G"}, 0},
        {"consumers and jumpers, both empty",
         {"net01zdv.dbf", "net01pot.dbf"},
         {prefix + "POT.DBF", prefix + "ZDV.DBF"},
         {},
         {"S", "A", "C", "G"},
         2},
    };
    for (const Case& c : cases) {
        WriteParallelAndRing();
        for (const char* file : c.removed)
            fs::remove(dir / file);
        TStructure net;
        TData data(prefix);
        ASSERT_TRUE(data.LoadNetwork(net)) << c.what;
        EXPECT_EQ(data.MissingTables(), c.missing) << c.what;
        for (const std::string& name : c.absentNodes)
            EXPECT_EQ(net.FindNode(name), nullptr) << c.what << " " << name;
        for (const std::string& name : c.presentNodes)
            EXPECT_NE(net.FindNode(name), nullptr) << c.what << " " << name;
        // S is checked only when it loads; without the pos table it is absent.
        if (const TNode* s = net.FindNode("S")) {
            EXPECT_EQ(s->Snapshot().size(), c.branchesOfS) << c.what;
        }
    }

    // Only empty object tables remain, so the load fails. The failure is not reported as a
    // calculation in progress.
    WriteParallelAndRing();
    fs::remove(dir / "net01tk.dbf");
    fs::remove(dir / "net01pos.dbf");
    TStructure net;
    TData data(prefix);
    EXPECT_FALSE(data.LoadNetwork(net)) << "no node in the tables that are there";
    EXPECT_FALSE(data.BeingCalculated());
}

// The engine holds every table of the set for its run (an exclusive flock):
// the loader waits a little for the run to end, then says the set is being
// calculated; a run that ends within the wait lets the load go on.
TEST_F(LoaderTest, ASetBeingCalculatedIsWaitedForThenRefused)
{
    WriteParallelAndRing();
    // This descriptor is the only holder of the lock. Closing it later ends the run.
    const int engineHold = ::open((dir / "net01uch.dbf").c_str(), O_RDONLY);
    ASSERT_GE(engineHold, 0);
    ASSERT_EQ(::flock(engineHold, LOCK_EX), 0);
    {
        TStructure net;
        TData data(prefix);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(data.LoadNetwork(net));
        EXPECT_TRUE(data.BeingCalculated());
        // The refusal comes only after waiting at least kCalculationWait.
        EXPECT_GE(std::chrono::steady_clock::now() - start, TData::kCalculationWait);
        EXPECT_EQ(net.Count(), 0u);
    }
    // The run ends once the loader has met it: the loader's open of the held table is seen.
    const int opens = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    ASSERT_GE(::inotify_add_watch(opens, (dir / "net01uch.dbf").c_str(), IN_OPEN), 0);
    bool loaderMetTheRun = false;
    std::thread runEnds([&] {
        pollfd opened{opens, POLLIN, 0};
        // If the loader never opens the table, the 60 s timeout still lets the thread close the
        // hold. The join then returns, and the test fails on loaderMetTheRun.
        loaderMetTheRun = ::poll(&opened, 1, 60000) == 1;
        ::close(engineHold);
    });
    TStructure net;
    TData data(prefix);
    // The loader opens the table while it is still locked. The release follows within the wait, so
    // the load succeeds.
    EXPECT_TRUE(data.LoadNetwork(net));
    EXPECT_FALSE(data.BeingCalculated());
    runEnds.join();
    ::close(opens);
    EXPECT_TRUE(loaderMetTheRun);
}

TEST_F(LoaderTest, TableFileNames)
{
    TData data(prefix);
    // PumpPoint has no table, so its name is nullopt. Every other kind maps to the prefix plus an
    // upper-case suffix.
    const std::pair<NodeKindCode, std::optional<std::string>> kinds[] = {
        {NodeKindCode::PlainPoint, prefix + "TK.DBF"},
        {NodeKindCode::HeatSource, prefix + "POS.DBF"},
        {NodeKindCode::PumpPoint, std::nullopt},
        {NodeKindCode::GeneralConsumer, prefix + "OBP.DBF"},
        {NodeKindCode::Consumer, prefix + "POT.DBF"},
        {NodeKindCode::MixingStation, prefix + "CTP.DBF"},
        {NodeKindCode::JumperPoint, prefix + "ZDV.DBF"},
        {NodeKindCode::BoosterStation, prefix + "NAS.DBF"},
        {NodeKindCode::PressureRegulator, prefix + "KRD.DBF"},
    };
    for (const auto& [kind, file] : kinds)
        EXPECT_EQ(data.TableFileName(kind), file) << static_cast<int>(kind);
    EXPECT_EQ(data.CommonDataFileName(), prefix + "OID.DBF");
    EXPECT_EQ(data.SectionsFileName(), prefix + "UCH.DBF");
}

TEST_F(LoaderTest, GoToRecordVisitsByOrdinal)
{
    WriteTable(dir / "net01tk.dbf", kNodeFields, {Calculated("T1"), Calculated("T2"), Calculated("T3")});
    TData data(prefix);
    // The table is set up by hand: the file name is set and the table activated before GoToRecord
    // is used. Dereferencing is fine here because PlainPoint has a file name.
    data.Table().fileName = *data.TableFileName(NodeKindCode::PlainPoint);
    data.Table().SetActive(true);
    // Ordinals start at 1. Going back from 3 to 1 shows that GoToRecord moves both ways.
    data.GoToRecord(3);
    EXPECT_EQ(data.Table().Field("NAIM").AsString(), "T3");
    data.GoToRecord(1);
    EXPECT_EQ(data.Table().Field("NAIM").AsString(), "T1");
}

// A table set written by python3-dbf, an outside dBASE writer.
TEST_F(LoaderTest, ReadsATableSetWrittenByAnOutsideTool)
{
    // VIEWER_DATA_TESTS_DIR is a string macro joined with the literal. The script writes its
    // tables into dir under the net01 prefix.
    const std::string script = VIEWER_DATA_TESTS_DIR "/write_pydbf_set.py";
    const std::string command = "/usr/bin/python3 " + script + " " + dir.string() + " net01";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The script writes only some tables; this adds empty ones for the other object kinds.
    CompleteWithEmptyObjectTables();

    TStructure net;
    ASSERT_TRUE(TData(prefix).LoadNetwork(net));
    const std::string source = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Исток");
    std::vector<std::string> names;
    for (TNode* n : net.Snapshot())
        names.push_back(n->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", source}));
    // C is the third point loaded, but the expected ordinal of 4 is its record position in the
    // table.
    EXPECT_EQ(net.FindNode("C")->record.ordinal, 4);
    EXPECT_FLOAT_EQ(net.FindNode(source)->record.returnLimitHead, 105.0f);

    const TBranch* first = net.FindNode(source)->At(0);
    EXPECT_EQ(first->target->Name(), "A");
    EXPECT_EQ(first->length, 13);
    EXPECT_FLOAT_EQ(first->section.supplySpecificLoss, 0.025f);
    // Unlike A→C in the fixture, this return loss stays positive.
    EXPECT_FLOAT_EQ(first->section.returnSpecificLoss, 0.01f);
    // "A" -> "B" is stored with a negative flow: from NAIM1 to NAIM2. Its
    // length is the larger of 40 and 41.5 rounded (42).
    const TBranch* toB = net.FindNode("A")->BranchTo(net.FindNode("B"));
    ASSERT_NE(toB, nullptr);
    EXPECT_EQ(toB->length, 42);
    EXPECT_EQ(net.FindNode("A")->BranchTo(net.FindNode("C"))->length, 8);

    TCross cross;
    FindWays(net, net.FindNode(source), "", cross);
    std::vector<std::string> ways;
    // Only the last node of each way is kept. The two ways end at B and C.
    for (TWay* way : cross.Snapshot())
        ways.push_back(way->Items().back()->Name());
    EXPECT_EQ(ways, (std::vector<std::string>{"B", "C"}));
}

} // namespace
} // namespace viewer
