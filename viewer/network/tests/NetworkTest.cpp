// Network model: branch orientation by supply flow, the return-loss sign
// rule, name lookup, MaxTop and the per-section values of a way.
#include "NetworkBuilder.h"
#include "NodeList.h"
#include "Way.h"

#include <gtest/gtest.h>

#include <cmath>

namespace viewer {
namespace {

using test::AddNodes;
using test::Node;

TEST(Network, BranchIsOrientedBySupplyFlowSign)
{
    struct Case {
        float flow;
        const char* owner;
        const char* target;
    };
    const Case cases[] = {
        {5.0f, "N2", "N1"},  // positive: water runs from NAIM2 to NAIM1
        {0.0f, "N1", "N2"},  // zero: from NAIM1 to NAIM2
        {-3.0f, "N1", "N2"}, // negative: from NAIM1 to NAIM2
    };
    for (const Case& c : cases) {
        TStructure net;
        AddNodes(net, {"N1", "N2"});
        SectionRecord s;
        s.supplyFlow = c.flow;
        TBranch* b = net.AddBranch("N1", "N2", s, c.flow, 7, 3);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->owner->Name(), c.owner) << c.flow;
        EXPECT_EQ(b->target->Name(), c.target) << c.flow;
        // Only the owner gets the branch in its list; the target stays without one.
        EXPECT_EQ(b->owner->Count(), 1u);
        EXPECT_EQ(b->target->Count(), 0u);
        EXPECT_EQ(b->ordinal, 3);
        EXPECT_EQ(b->length, 7);
    }
}

// Which end a section's supply water leaves; a section without flow leaves
// the end the caller names (the way search its first, the scheme-wide
// reports its second), a "-0" as a 0.
TEST(Network, SupplyWaterRunsFromTheFirstEndWhenItsFlowIsNegative)
{
    struct Case {
        double flow;
        ZeroFlowStart zero;
        bool fromFirstEnd;
    };
    const Case cases[] = {
        {-3.0, ZeroFlowStart::FirstEnd, true},    {-3.0, ZeroFlowStart::SecondEnd, true},
        {5.0, ZeroFlowStart::FirstEnd, false},    {5.0, ZeroFlowStart::SecondEnd, false},
        {0.0, ZeroFlowStart::FirstEnd, true},     {0.0, ZeroFlowStart::SecondEnd, false},
        {-0.0, ZeroFlowStart::FirstEnd, true},    {-0.0, ZeroFlowStart::SecondEnd, false},
        {-1e-30, ZeroFlowStart::SecondEnd, true},
    };
    // -1e-30 is below zero, not zero, so it runs from the first end even with SecondEnd chosen.
    // -0.0 follows the zero rule.
    for (const Case& c : cases)
        EXPECT_EQ(RunsFromFirstEnd(c.flow, c.zero), c.fromFirstEnd)
            << c.flow << (c.zero == ZeroFlowStart::FirstEnd ? " zero from first" : " zero from second");
}

// The flows along a branch: supply positive, return negative, whichever
// end the record names first; no "-0" for a zero flow.
TEST(Network, FlowsAlongTheBranchWhicheverEndTheRecordNamesFirst)
{
    struct Case {
        double supply, ret;
        bool ownerIsFirstEnd;
        double supplyAlong, returnAlong;
    };
    const Case cases[] = {
        {-11.88, 11.88, true, 11.88, -11.88},  // drawn with the flow
        {11.88, -11.88, false, 11.88, -11.88}, // drawn against it
        {0, 2, true, 0, -2},                   // no supply flow: NAIM1 to NAIM2
    };
    // Case one: the supply flow is -11.88 and the owner is the first end, so both flows come back
    // with their signs changed. Case two keeps the record's signs. In case three, 0 changed in
    // sign must still read +0, which the signbit check asserts.
    for (const Case& c : cases) {
        TStructure net;
        AddNodes(net, {"N1", "N2"});
        SectionRecord s;
        s.supplyFlow = c.supply;
        s.returnFlow = c.ret;
        const TBranch* b = net.AddBranch("N1", "N2", s, static_cast<float>(c.supply), 7, 3);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ownerIsFirstEnd, c.ownerIsFirstEnd) << c.supply;
        EXPECT_DOUBLE_EQ(SupplyFlowAlong(*b), c.supplyAlong) << c.supply;
        EXPECT_DOUBLE_EQ(ReturnFlowAlong(*b), c.returnAlong) << c.supply;
        EXPECT_FALSE(std::signbit(SupplyFlowAlong(*b))) << c.supply;
    }
}

TEST(Network, SectionWithUnknownEndAddsNothing)
{
    TStructure net;
    AddNodes(net, {"N1"});
    // Either unknown end fails, and N1 gains no branch.
    EXPECT_EQ(net.AddBranch("N1", "NOPE", SectionRecord{}, 1.0f, 1, 1), nullptr);
    EXPECT_EQ(net.AddBranch("NOPE", "N1", SectionRecord{}, 1.0f, 1, 1), nullptr);
    EXPECT_EQ(net.At(0)->Count(), 0u);
}

TEST(Network, ReturnSpecificLossChangesSignWhenOwnerReturnHeadIsHigher)
{
    struct Case {
        float ownerHead;
        float targetHead;
        float expected;
    };
    // Owner A's return head above B's negates the loss (50 > 40 gives -0.025). A lower or equal
    // head keeps it. The supply loss is never changed.
    const Case cases[] = {{50, 40, -0.025f}, {40, 50, 0.025f}, {45, 45, 0.025f}};
    for (const Case& c : cases) {
        TStructure net;
        NodeRecord a = Node("A"), b = Node("B");
        a.returnHead = c.ownerHead;
        b.returnHead = c.targetHead;
        net.AddNode(a);
        net.AddNode(b);
        net.Update();
        SectionRecord s;
        s.returnSpecificLoss = 0.025f;
        s.supplySpecificLoss = 0.025f;
        TBranch* br = net.AddBranch("A", "B", s, -1.0f, 1, 1); // owner A
        ASSERT_NE(br, nullptr);
        EXPECT_FLOAT_EQ(br->section.returnSpecificLoss, c.expected);
        EXPECT_FLOAT_EQ(br->section.supplySpecificLoss, 0.025f);
    }
}

TEST(Network, FindNodeComparesTenCharactersOfTheSnapshot)
{
    TStructure net;
    net.AddNode(Node("ABCDEFGHIJ"));
    // FindNode searches the snapshot, which is still empty here.
    EXPECT_EQ(net.FindNode("ABCDEFGHIJ"), nullptr) << "the snapshot is not refreshed yet";
    net.Update();
    // Only the first ten characters take part, so the longer name matches, the nine-character one
    // does not, and case counts.
    EXPECT_NE(net.FindNode("ABCDEFGHIJKLM"), nullptr);
    EXPECT_EQ(net.FindNode("ABCDEFGHI"), nullptr);
    EXPECT_EQ(net.FindNode("abcdefghij"), nullptr);
}

TEST(Network, SortByNameOrdersByteWise)
{
    TStructure net;
    AddNodes(net, {"b", "B", "A10", "A2", "\xC0"}); // 0xC0 is Cyrillic A in 1251
    net.SortByName();
    std::vector<std::string> names;
    for (TNode* n : net.Snapshot())
        names.push_back(n->Name());
    // "A10" precedes "A2" because '1' < '2', and upper case comes before lower case. Byte 0xC0
    // sorts last, so bytes compare as unsigned; Compare gives 1 for it against "B".
    EXPECT_EQ(names, (std::vector<std::string>{"A10", "A2", "B", "b", "\xC0"}));
    EXPECT_EQ(net.Compare("A", "B"), -1);
    EXPECT_EQ(net.Compare("B", "B"), 0);
    EXPECT_EQ(net.Compare("\xC0", "B"), 1);
}

TEST(Network, MaxTopTakesBuildingsOfConsumersOnly)
{
    TStructure empty;
    EXPECT_FLOAT_EQ(empty.MaxTop(), 0.0f);

    TStructure net;
    NodeRecord consumer = Node("P", NodeKindCode::Consumer);
    consumer.groundLevel = 100;
    consumer.consumer.buildingHeight = 30;
    NodeRecord general = Node("O", NodeKindCode::GeneralConsumer);
    general.groundLevel = 110;
    general.consumer.buildingHeight = 90; // not a consumer of kind 37
    net.AddNode(consumer);
    net.AddNode(general);
    // No Update() precedes this, so MaxTop reads the live list. The generalised consumer's
    // building does not take part.
    EXPECT_FLOAT_EQ(net.MaxTop(), 135.0f);

    TStructure low;
    NodeRecord deep = Node("D");
    deep.groundLevel = -50;
    low.AddNode(deep);
    // A lone node below ground level 0 still gives 0.
    EXPECT_FLOAT_EQ(low.MaxTop(), 0.0f);
}

TEST(Network, WayGivesSectionValuesAndLength)
{
    TStructure net;
    AddNodes(net, {"A", "B", "C"});
    SectionRecord s;
    s.supplyLength = 12;
    s.returnLength = 13;
    s.supplyDiameter = 150;
    s.returnFlow = -2.5;
    s.supplySpecificLoss = 0.004f;
    net.AddBranch("B", "A", s, 1.0f, 13, 1);               // A -> B
    net.AddBranch("C", "B", SectionRecord{}, 1.0f, 20, 2); // B -> C
    // UpdateNodes refreshes the node snapshots, which Add and At walk. Orientation: a positive
    // flow gives owner A and target B.
    net.UpdateNodes();

    TWay way;
    for (TNode* n : net.Snapshot())
        way.Add(n);
    // Sums the branch length arguments, 13 + 20, not the record's supply or return lengths.
    EXPECT_EQ(way.Length(), 33);
    EXPECT_FLOAT_EQ(way.SectionValue(0, WaySectionValue::BranchLength), 13);
    EXPECT_FLOAT_EQ(way.SectionValue(0, WaySectionValue::SupplyLength), 12);
    EXPECT_FLOAT_EQ(way.SectionValue(0, WaySectionValue::ReturnLength), 13);
    EXPECT_FLOAT_EQ(way.SectionValue(0, WaySectionValue::SupplyDiameter), 150);
    EXPECT_FLOAT_EQ(ReturnFlowAlong(*way.BranchAt(0)), -2.5f);
    EXPECT_FLOAT_EQ(way.SectionValue(0, WaySectionValue::SupplySpecificLoss), 0.004f);
    EXPECT_FLOAT_EQ(way.SectionValue(1, WaySectionValue::BranchLength), 20);
    // Index 2 is the last node, so there is no branch and each value is 0.
    EXPECT_EQ(way.BranchAt(2), nullptr);
    EXPECT_FLOAT_EQ(way.SectionValue(2, WaySectionValue::BranchLength), 0);
}

TEST(Network, BranchToNameMatchesByName)
{
    TStructure net;
    AddNodes(net, {"A", "B"});
    net.AddBranch("B", "A", SectionRecord{}, 1.0f, 1, 1);
    net.UpdateNodes();
    TNode other(Node("B"));
    // BranchTo matches the node pointer, so a separate node of the same name is not found;
    // BranchToName matches by name.
    EXPECT_EQ(net.At(0)->BranchTo(&other), nullptr);
    EXPECT_NE(net.At(0)->BranchToName(&other), nullptr);
}

TEST(Network, TailCountThatGivesCountFromFirstMatch)
{
    TStructure net;
    AddNodes(net, {"A", "B", "C", "D"});
    // "B" is at index 1 of 4, so the count from it to the end is 3.
    EXPECT_EQ(net.TailCountThat([](const TNode* n) { return n->Name() == "B"; }), 3u);
    EXPECT_EQ(net.TailCountThat([](const TNode* n) { return n->Name() == "X"; }), 0u);
    int visits = 0;
    net.ForEach([&](TNode*) { ++visits; });
    EXPECT_EQ(visits, 4);
}

TEST(Network, NodeListHoldsNodesWithoutOwningThem)
{
    TStructure net;
    AddNodes(net, {"B", "A"});
    {
        TNodeList list;
        for (TNode* n : net.Snapshot())
            list.Add(n);
        list.Update();
        EXPECT_EQ(list.FirstThat([](const TNode* n) { return n->Name() == "A"; }), net.At(1));
        // List order follows AddNodes: At(0) is "B" and At(1) is "A", so Compare gives 1.
        EXPECT_EQ(list.Compare(list.KeyOf(net.At(0)), list.KeyOf(net.At(1))), 1);
    }
    EXPECT_EQ(net.At(1)->Name(), "A") << "the nodes outlive the list";
}

} // namespace
} // namespace viewer
