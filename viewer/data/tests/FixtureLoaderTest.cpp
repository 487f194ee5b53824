// The network loader on table sets written by the fixture builder, with the
// full structure, field widths and code page of the scheme's tables: the
// parallel-and-ring fixture of this folder and the product's demo network.
// The expected nodes, branches and ways are worked out by hand from the
// descriptions.
#include "Data.h"
#include "viewer/network/Way.h"

#include "platform/codepage/CodePage.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace viewer {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Node names are held in code page 1251; the tests speak UTF-8.
std::string Utf8(const std::string& ansi)
{
    return tevra::toUtf8(tevra::CodePage::Ansi1251, ansi);
}
std::string Ansi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}

// The node of that name; a missing node fails the test without a crash.
TNode& NodeNamed(const TStructure& net, const std::string& name)
{
    TNode* node = net.FindNode(Ansi(name));
    if (node == nullptr)
        throw std::runtime_error("no node named " + name);
    return *node;
}

// The branch from one node to another, failing the test when there is none.
const TBranch& BranchFromTo(const TStructure& net, const std::string& owner, const std::string& target)
{
    const TBranch* branch = NodeNamed(net, owner).BranchTo(&NodeNamed(net, target));
    if (branch == nullptr)
        throw std::runtime_error("no branch " + owner + " -> " + target);
    return *branch;
}

Names NodeNames(const TStructure& net)
{
    Names names;
    for (const TNode* n : net.Snapshot())
        names.push_back(Utf8(n->Name()));
    return names;
}

// Every branch as "owner>target#ordinal", node by node in network order.
Names BranchTexts(const TStructure& net)
{
    Names texts;
    for (const TNode* n : net.Snapshot()) {
        for (const TBranch* b : n->Snapshot()) {
            texts.push_back(Utf8(n->Name()) + ">" + Utf8(b->target->Name()) + "#" + std::to_string(b->ordinal));
        }
    }
    return texts;
}

Names FoundWays(const TStructure& net, const std::string& start, const std::string& end)
{
    TNode* startNode = net.FindNode(Ansi(start));
    EXPECT_NE(startNode, nullptr) << start;
    if (startNode == nullptr)
        return {};
    TCross cross;
    FindWays(net, startNode, Ansi(end), cross);
    Names ways;
    for (const TWay* way : cross.Snapshot()) {
        std::string text;
        for (const TNode* n : way->Items())
            text += (text.empty() ? "" : " ") + Utf8(n->Name());
        ways.push_back(text);
    }
    return ways;
}

class FixtureLoaderTest : public ::testing::Test {
protected:
    // Writes the description's tables under a lower-case prefix (the loader
    // asks for upper-case file names) and loads them.
    bool Load(const tevra::fixtures::NetworkDescription& description, TStructure& net)
    {
        const std::string prefix = (scratch.path() / "net").string();
        tevra::fixtures::write_network(description, prefix);
        return TData(prefix).LoadNetwork(net);
    }

    tevra::testing::TempDir scratch;
};

const std::string kParallelRing = VIEWER_DATA_TESTS_DIR "/parallel_ring.net";

TEST_F(FixtureLoaderTest, ParallelAndRingGivesTheCalculatedNodesAndBranches)
{
    TStructure net;
    ASSERT_TRUE(Load(tevra::fixtures::read_network_file(kParallelRing), net));

    // Plain points, then the source, then the consumers. ТК-8 (deleted),
    // ТК-9 and Дом-4 keep state 9 on both lines; Дом-3 is calculated on the
    // supply line only.
    EXPECT_EQ(NodeNames(net), (Names{"ТК-1", "ТК-2", "ТК-3", "ТК-4", "ТК-5", "Котельная", "Дом-1", "Дом-2", "Дом-3"}));
    EXPECT_EQ(NodeNamed(net, "ТК-3").record.ordinal, 4) << "the deleted record counts";
    EXPECT_EQ(NodeNamed(net, "Дом-3").record.ordinal, 3);

    // Positive supply flow: from NAIM2 to NAIM1 (sections 2, 4, 6); zero or
    // negative: from NAIM1 to NAIM2. Section 11 has F_NUM 0, section 12 ends
    // at an object that was not calculated.
    EXPECT_EQ(BranchTexts(net), (Names{
                                    "ТК-1>ТК-3#3",
                                    "ТК-2>ТК-3#4",
                                    "ТК-3>ТК-4#5",
                                    "ТК-4>ТК-5#6",
                                    "ТК-4>Дом-1#8",
                                    "ТК-5>ТК-3#7",
                                    "ТК-5>Дом-2#9",
                                    "ТК-5>Дом-3#10",
                                    "Котельная>ТК-1#1",
                                    "Котельная>ТК-2#2",
                                }));
}

// The values of the schema's numeric and text fields at their real widths.
TEST_F(FixtureLoaderTest, ParallelAndRingValuesAtTheTablesWidths)
{
    TStructure net;
    ASSERT_TRUE(Load(tevra::fixtures::read_network_file(kParallelRing), net));

    const NodeRecord& source = NodeNamed(net, "Котельная").record;
    EXPECT_EQ(source.kind, NodeKindCode::HeatSource);
    EXPECT_EQ(Utf8(source.source.chartName), "150-70");
    EXPECT_EQ(Utf8(source.source.sourceKind), "Основ.");
    EXPECT_FLOAT_EQ(source.source.chartTemperature, -26.0f);
    EXPECT_DOUBLE_EQ(source.source.totalFlow, 83.75);
    EXPECT_FLOAT_EQ(source.supplyHead, 185.0f);

    const NodeRecord& tk1 = NodeNamed(net, "ТК-1").record;
    EXPECT_FLOAT_EQ(tk1.supplyLimitHead, 121.5f + 5) << "3 m is below the lowest admissible";
    EXPECT_FLOAT_EQ(tk1.returnLimitHead, 121.5f + 12.5f);

    const ConsumerValues& home1 = NodeNamed(net, "Дом-1").record.consumer;
    EXPECT_TRUE(home1.valveOpen);
    EXPECT_EQ(home1.buildingHeight, 27);
    EXPECT_FLOAT_EQ(home1.headRequirement, 12.5f);
    EXPECT_FALSE(NodeNamed(net, "Дом-2").record.consumer.valveOpen);

    const TBranch& first = BranchFromTo(net, "Котельная", "ТК-1");
    EXPECT_EQ(first.section.supplyLength, 350) << "350.5 rounds half to even";
    EXPECT_EQ(first.section.returnLength, 349);
    EXPECT_EQ(first.length, 350);
    EXPECT_DOUBLE_EQ(first.section.supplyFlow, -52.5);
    EXPECT_DOUBLE_EQ(first.section.returnFlow, 52.5);
    EXPECT_FLOAT_EQ(first.section.supplyDiameter, 273.0f) << "the designation of 273x7";
    EXPECT_FLOAT_EQ(first.section.supplySpeed, 0.95f);
    EXPECT_FLOAT_EQ(first.section.supplySpecificLoss, 0.025f);
    EXPECT_FLOAT_EQ(first.section.returnSpecificLoss, 0.0245f) << "owner's return head 145 < 150";

    EXPECT_FLOAT_EQ(BranchFromTo(net, "ТК-3", "ТК-4").section.returnSpecificLoss, -0.012f)
        << "owner's return head 158 > 156";
    EXPECT_FLOAT_EQ(BranchFromTo(net, "ТК-4", "ТК-5").section.returnSpecificLoss, 0.007f);
    EXPECT_EQ(BranchFromTo(net, "ТК-1", "ТК-3").length, 120) << "120.5";

    EXPECT_EQ(Utf8(net.scheme.mode), "Расчетный");
    EXPECT_EQ(Utf8(net.scheme.flowCorrection), "Нет");
    EXPECT_EQ(net.scheme.strengthHead, 160);
    EXPECT_FLOAT_EQ(net.scheme.roughness, 0.5f);
    EXPECT_EQ(net.scheme.year, 2026);
    EXPECT_FLOAT_EQ(net.scheme.designOutdoorTemperature, -26.0f);
}

TEST_F(FixtureLoaderTest, ParallelAndRingWaysInBranchOrder)
{
    TStructure net;
    ASSERT_TRUE(Load(tevra::fixtures::read_network_file(kParallelRing), net));
    net.SortByName();

    struct Case {
        const char* start;
        const char* end;
        Names ways;
    };
    const Case cases[] = {
        // Both parallel paths, each through the ring to every dead end;
        // ТК-5 -> ТК-3 returns onto the way and is dropped.
        {"Котельная",
         "",
         {"Котельная ТК-1 ТК-3 ТК-4 ТК-5 Дом-2", "Котельная ТК-1 ТК-3 ТК-4 ТК-5 Дом-3",
          "Котельная ТК-1 ТК-3 ТК-4 Дом-1", "Котельная ТК-2 ТК-3 ТК-4 ТК-5 Дом-2",
          "Котельная ТК-2 ТК-3 ТК-4 ТК-5 Дом-3", "Котельная ТК-2 ТК-3 ТК-4 Дом-1"}},
        {"Котельная", "ТК-3", {"Котельная ТК-1 ТК-3", "Котельная ТК-2 ТК-3"}},
        {"Котельная", "Дом-1", {"Котельная ТК-1 ТК-3 ТК-4 Дом-1", "Котельная ТК-2 ТК-3 ТК-4 Дом-1"}},
        // Round the ring.
        {"ТК-5", "ТК-4", {"ТК-5 ТК-3 ТК-4"}},
        {"ТК-4", "", {"ТК-4 ТК-5 Дом-2", "ТК-4 ТК-5 Дом-3", "ТК-4 Дом-1"}},
        {"ТК-3", "ТК-3", {}},
        {"ТК-3", "Котельная", {}},
        {"Дом-1", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FoundWays(net, c.start, c.end), c.ways) << c.start << " -> " << c.end;
    }

    TCross cross;
    FindWays(net, &NodeNamed(net, "Котельная"), Ansi("Дом-3"), cross);
    ASSERT_EQ(cross.Count(), 2u);
    EXPECT_EQ(cross.At(0)->Length(), 350 + 120 + 300 + 150 + 40);
    EXPECT_EQ(cross.At(1)->Length(), 200 + 180 + 300 + 150 + 40);
}

// Nodes the loader must make: objects whose PRIZN_F or PRIZN_B reads 0 (an
// empty field reads 0 too); branches: sections whose F_NUM reads 1 and
// whose two ends are such objects.
struct Expected {
    std::size_t nodes = 0;
    std::size_t branches = 0;
};

bool ReadsAs(const tevra::fixtures::FixtureRecord& record, const char* field, int value)
{
    const std::string* text = record.find(field);
    return NumberFromText(text ? *text : "") == value;
}

Expected Count(const tevra::fixtures::NetworkDescription& description)
{
    Expected expected;
    std::set<std::string> nodeNames;
    for (const tevra::fixtures::FixtureRecord& r : description.records) {
        if (r.table == "oid" || r.table == "uch")
            continue;
        if (ReadsAs(r, "PRIZN_F", 0) || ReadsAs(r, "PRIZN_B", 0)) {
            ++expected.nodes;
            nodeNames.insert(*r.find("NAIM"));
        }
    }
    for (const tevra::fixtures::FixtureRecord* r : description.of_table("uch")) {
        if (ReadsAs(*r, "F_NUM", 1) && nodeNames.count(*r->find("NAIM1")) && nodeNames.count(*r->find("NAIM2"))) {
            ++expected.branches;
        }
    }
    return expected;
}

std::size_t BranchCount(const TStructure& net)
{
    std::size_t count = 0;
    for (const TNode* n : net.Snapshot())
        count += n->Count();
    return count;
}

const std::string kDemoDescription = TEVRA_SOURCE_DIR "/product/demo/demo.net";

// The demo table set exactly as the build writes it: no results yet.
TEST(DemoNetworkTest, LoadsAsTheBuildWritesIt)
{
    const std::string prefix = TEVRA_BINARY_DIR "/demo/DEMO";
    ASSERT_TRUE(fs::exists(prefix + "oid.dbf")) << "the build writes the demo network";
    TStructure net;
    ASSERT_TRUE(TData(prefix).LoadNetwork(net));
    const Expected expected = Count(tevra::fixtures::read_network_file(kDemoDescription));
    EXPECT_EQ(net.Count(), expected.nodes);
    EXPECT_EQ(BranchCount(net), expected.branches);
    EXPECT_EQ(Utf8(net.scheme.mode), "Расчетный");
}

// The demo network with results set by hand: everything calculated except
// Поликлин. (not reached) and the supply pipe to Магазин (valve closed);
// every supply flow runs from NAIM1 to NAIM2 (negative).
TEST_F(FixtureLoaderTest, DemoNetworkWithHandSetResults)
{
    tevra::fixtures::NetworkDescription demo = tevra::fixtures::read_network_file(kDemoDescription);
    for (tevra::fixtures::FixtureRecord& r : demo.records) {
        if (r.table == "oid")
            continue;
        if (r.table == "uch") {
            const bool closed = *r.find("NAIM2") == "Магазин";
            r.set("F_NUM", closed ? "0" : "1");
            r.set("B_NUM", "1");
            r.set("F_RASH", closed ? "" : "-12.5");
            continue;
        }
        const bool reached = *r.find("NAIM") != "Поликлин.";
        r.set("PRIZN_F", reached ? "0" : "9");
        r.set("PRIZN_B", reached ? "0" : "9");
    }
    const Expected expected = Count(demo);
    ASSERT_EQ(expected.nodes, 17u);
    ASSERT_EQ(expected.branches, 15u);

    TStructure net;
    ASSERT_TRUE(Load(demo, net));
    EXPECT_EQ(net.Count(), expected.nodes);
    EXPECT_EQ(BranchCount(net), expected.branches);

    net.SortByName();
    // Depth first along each node's sections in table order.
    const Names ends = {"Дом-4", "Гараж", "Дом-5", "Дом-3", "Больница", "Дом-6", "Дом-2", "Детсад", "Дом-1", "Школа"};
    TCross cross;
    FindWays(net, &NodeNamed(net, "Котельная"), "", cross);
    Names found;
    for (const TWay* way : cross.Snapshot())
        found.push_back(Utf8(way->Items().back()->Name()));
    EXPECT_EQ(found, ends);
    ASSERT_FALSE(cross.Snapshot().empty());
    EXPECT_EQ(cross.At(0)->Length(), 600 + 450 + 380 + 300 + 60);
    EXPECT_EQ(FoundWays(net, "Котельная", "Дом-6"), Names{"Котельная ТК-1 ТК-2 ТК-5 Дом-6"});
}

} // namespace
} // namespace viewer
