// Way search: hand-worked cases of two parallel paths and a ring, and a
// comparison with a plain recursive enumeration of simple paths on random
// networks.
#include "NetworkBuilder.h"
#include "Way.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>

namespace viewer {
namespace {

using test::AddNodes;
using test::Link;
using Ways = std::vector<std::string>;

// Each way as its node names joined by '-'.
Ways Search(TStructure& net, const std::string& start, const std::string& end = "")
{
    net.UpdateNodes();
    TCross cross;
    FindWays(net, net.FindNode(start), end, cross);
    Ways ways;
    for (TWay* way : cross.Snapshot()) {
        std::string text;
        for (TNode* n : way->Items())
            text += (text.empty() ? "" : "-") + n->Name();
        ways.push_back(text);
    }
    return ways;
}

TEST(WaySearch, RingOfThreeGivesNoWay)
{
    TStructure net;
    AddNodes(net, {"A", "B", "C"});
    Link(net, "A", "B");
    Link(net, "B", "C");
    Link(net, "C", "A");
    EXPECT_EQ(Search(net, "A"), Ways{});
    EXPECT_EQ(Search(net, "A", "C"), Ways{"A-B-C"});
}

TEST(WaySearch, TwoParallelPathsInBranchOrder)
{
    TStructure net;
    AddNodes(net, {"A", "B", "C", "D"});
    Link(net, "A", "B");
    Link(net, "A", "C");
    Link(net, "B", "D");
    Link(net, "C", "D");
    EXPECT_EQ(Search(net, "A", "D"), (Ways{"A-B-D", "A-C-D"}));
    EXPECT_EQ(Search(net, "A"), (Ways{"A-B-D", "A-C-D"}));
}

TEST(WaySearch, StartWithoutLeavingBranchOrEqualToEndGivesNoWay)
{
    TStructure net;
    AddNodes(net, {"A", "B"});
    Link(net, "A", "B");
    EXPECT_EQ(Search(net, "B"), Ways{});
    EXPECT_EQ(Search(net, "A", "A"), Ways{});
    EXPECT_EQ(Search(net, "A", "b"), Ways{}) << "the end name is compared exactly";
}

// Source S feeds A and B in parallel, both join at C; C, D and E form a
// ring (C->D->E->C); D leaves to the dead end F and E to the dead end G.
TEST(WaySearch, ParallelPathsAndRingListEverySimpleWay)
{
    TStructure net;
    AddNodes(net, {"S", "A", "B", "C", "D", "E", "F", "G"});
    Link(net, "S", "A");
    Link(net, "S", "B");
    Link(net, "A", "C");
    Link(net, "B", "C");
    Link(net, "C", "D");
    Link(net, "D", "E");
    Link(net, "E", "C");
    Link(net, "D", "F");
    Link(net, "E", "G");
    EXPECT_EQ(Search(net, "S"), (Ways{"S-A-C-D-E-G", "S-A-C-D-F", "S-B-C-D-E-G", "S-B-C-D-F"}));
    EXPECT_EQ(Search(net, "S", "E"), (Ways{"S-A-C-D-E", "S-B-C-D-E"}));
    // A way ends at the end object even where it could go on.
    EXPECT_EQ(Search(net, "S", "C"), (Ways{"S-A-C", "S-B-C"}));
    // From inside the ring, the ring itself is never a way.
    EXPECT_EQ(Search(net, "D"), (Ways{"D-E-G", "D-F"}));
}

// The oracle: recursion over the branch lists, skipping nodes on the path.
void Enumerate(std::vector<TNode*>& path, const std::string& end, Ways& out)
{
    for (TBranch* b : path.back()->Items()) {
        if (std::find(path.begin(), path.end(), b->target) != path.end())
            continue;
        path.push_back(b->target);
        const bool ends = end.empty() ? b->target->Count() == 0 : b->target->Name() == end;
        if (ends) {
            std::string text;
            for (TNode* n : path)
                text += (text.empty() ? "" : "-") + n->Name();
            out.push_back(text);
        } else {
            Enumerate(path, end, out);
        }
        path.pop_back();
    }
}

TEST(WaySearch, AgreesWithRecursiveEnumerationOnRandomNetworks)
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 200; ++round) {
        TStructure net;
        const int n = 3 + static_cast<int>(random() % 7);
        for (int i = 0; i < n; ++i)
            net.AddNode(test::Node("N" + std::to_string(i)));
        net.Update();
        const int links = static_cast<int>(random() % (2 * n));
        for (int k = 0; k < links; ++k) {
            const int a = static_cast<int>(random() % n), b = static_cast<int>(random() % n);
            if (a != b)
                Link(net, "N" + std::to_string(a), "N" + std::to_string(b));
        }
        const std::string end = random() % 2 ? "N" + std::to_string(random() % n) : "";
        const std::string start = "N" + std::to_string(random() % n);
        Ways expected;
        std::vector<TNode*> path{net.FindNode(start)};
        if (end != start)
            Enumerate(path, end, expected);
        EXPECT_EQ(Search(net, start, end), expected) << "round " << round;
    }
}

// Records what the search reports and stops it after a given number of
// reports (never, with the default).
class RecordingObserver : public WaySearchObserver {
public:
    explicit RecordingObserver(std::size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}
    bool Progress(std::size_t waysFound, double doneFraction) override
    {
        found.push_back(waysFound);
        fractions.push_back(doneFraction);
        return found.size() < stopAfter_;
    }
    std::vector<std::size_t> found;
    std::vector<double> fractions;

private:
    std::size_t stopAfter_;
};

// A grid fed from its corner, flow right and down: C(2n-2, n-1) ways to the
// far corner.
void BuildGrid(TStructure& net, int n)
{
    for (int i = 0; i < n * n; ++i)
        net.AddNode(test::Node("G" + std::to_string(i)));
    net.Update();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int id = r * n + c;
            if (c + 1 < n)
                Link(net, "G" + std::to_string(id), "G" + std::to_string(id + 1));
            if (r + 1 < n)
                Link(net, "G" + std::to_string(id), "G" + std::to_string(id + n));
        }
    }
    net.UpdateNodes();
}

TEST(WaySearch, ProgressGrowsToTheEndAndCountsTheWays)
{
    TStructure net;
    BuildGrid(net, 8);
    RecordingObserver observer;
    TCross cross;
    EXPECT_TRUE(FindWays(net, net.FindNode("G0"), "", cross, &observer));
    EXPECT_EQ(cross.Count(), 3432u); // C(14, 7)
    ASSERT_GT(observer.fractions.size(), 2u);
    for (std::size_t i = 1; i < observer.fractions.size(); ++i) {
        EXPECT_GE(observer.fractions[i], observer.fractions[i - 1]) << "report " << i;
        EXPECT_GE(observer.found[i], observer.found[i - 1]) << "report " << i;
    }
    EXPECT_GE(observer.fractions.front(), 0.0);
    EXPECT_DOUBLE_EQ(observer.fractions.back(), 1.0);
    EXPECT_EQ(observer.found.back(), 3432u);
}

TEST(WaySearch, StoppedSearchKeepsWhatItFoundAndClearsEveryMark)
{
    TStructure net;
    BuildGrid(net, 8);
    RecordingObserver observer(2);
    TCross cross;
    EXPECT_FALSE(FindWays(net, net.FindNode("G0"), "", cross, &observer));
    EXPECT_EQ(observer.found.size(), 2u);
    EXPECT_LT(cross.Count(), 3432u);
    EXPECT_EQ(cross.Count(), cross.Snapshot().size());
    // The ways found before the stop are the first ones of a full search.
    TCross full;
    FindWays(net, net.FindNode("G0"), "", full);
    for (std::size_t i = 0; i < cross.Count(); ++i) {
        EXPECT_EQ(cross.At(i)->Items(), full.At(i)->Items()) << "way " << i;
    }
}

TEST(WaySearch, WayRefusesANodeNoBranchLeadsTo)
{
    TStructure net;
    AddNodes(net, {"A", "B", "C"});
    Link(net, "A", "B");
    Link(net, "B", "C");
    net.UpdateNodes();
    TWay way;
    EXPECT_TRUE(way.Add(net.FindNode("A")));
    EXPECT_FALSE(way.Add(net.FindNode("C")));
    EXPECT_TRUE(way.Add(net.FindNode("B")));
    EXPECT_TRUE(way.Add(net.FindNode("C")));
    EXPECT_EQ(way.Count(), 3u);
    EXPECT_EQ(way.Last()->Name(), "C");
    EXPECT_THROW(way.At(3), std::out_of_range);
    // Walking back after walking forward finds the same nodes.
    EXPECT_EQ(way.At(2)->Name(), "C");
    EXPECT_EQ(way.At(0)->Name(), "A");
    EXPECT_EQ(way.At(1)->Name(), "B");
}

// A node with more branches than two bytes can number: the ways through its
// last branches still lead to the right nodes.
TEST(WaySearch, WaysThroughAVeryWideNodeKeepTheirSteps)
{
    constexpr int kBranches = 70000;
    TStructure net;
    net.AddNode(test::Node("S"));
    for (int i = 0; i < kBranches; ++i)
        net.AddNode(test::Node("T" + std::to_string(i)));
    net.AddNode(test::Node("END"));
    net.Update();
    for (int i = 0; i < kBranches; ++i) {
        Link(net, "S", "T" + std::to_string(i));
        Link(net, "T" + std::to_string(i), "END");
    }
    net.UpdateNodes();
    TCross cross;
    FindWays(net, net.FindNode("S"), "END", cross);
    ASSERT_EQ(cross.Count(), static_cast<std::size_t>(kBranches));
    for (int i : {0, 65534, 65535, 65536, kBranches - 1}) {
        const TWay* way = cross.At(static_cast<std::size_t>(i));
        ASSERT_EQ(way->Count(), 3u);
        EXPECT_EQ(way->At(1)->Name(), "T" + std::to_string(i));
        EXPECT_EQ(way->Last()->Name(), "END");
    }
}

TEST(WaySearch, WaysSortByLastNodeName)
{
    TStructure net;
    AddNodes(net, {"S", "Z", "AB", "A"});
    Link(net, "S", "Z");
    Link(net, "S", "AB");
    Link(net, "S", "A");
    net.UpdateNodes();
    TCross cross;
    FindWays(net, net.FindNode("S"), "", cross);
    cross.SortByLastName();
    std::vector<std::string> ends;
    for (TWay* w : cross.Snapshot())
        ends.push_back(w->Items().back()->Name());
    EXPECT_EQ(ends, (std::vector<std::string>{"A", "AB", "Z"}));
}

} // namespace
} // namespace viewer
