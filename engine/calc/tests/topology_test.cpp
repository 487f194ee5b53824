// Cut-off by closed valves, the second main source, the working state of
// consumers and the removal of dead ends, on small branch tables.
#include "engine/calc/network/topology.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/run_errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace netcalc {
namespace {

// A branch table of vectors; the closure branch is the last regular branch.
struct BranchTable {
    std::vector<int16_t> begin, end, element, pump, regulator, closed;
    std::vector<float> C1, C2, C3;
    int16_t regular = 0;
    BranchTable(std::vector<std::pair<int16_t, int16_t>> regulars, std::vector<int16_t> closedFlags,
                std::vector<std::pair<int16_t, int16_t>> consumers)
    {
        int16_t e = 0;
        for (auto [a, b] : regulars) {
            begin.push_back(a);
            end.push_back(b);
            element.push_back(++e);
            pump.push_back(0);
            regulator.push_back(0);
            C1.push_back(e);
            C2.push_back(0);
            C3.push_back(0);
        }
        regular = static_cast<int16_t>(regulars.size());
        closed = closedFlags;
        closed.resize(regulars.size(), 0);
        for (auto [a, b] : consumers) {
            begin.push_back(a);
            end.push_back(b);
        }
    }
    TopologyBranches view()
    {
        return {begin, end, regular, static_cast<int16_t>(begin.size()), element, pump, regulator, C1, C2, C3, closed};
    }
};

// Source 1/2, plain nodes 3/4 and 5/6, consumer 7/8. The supply pipe 3 -> 5
// is closed, so the consumer's supply node cannot be reached.
BranchTable closedValveNetwork()
{
    return BranchTable({{1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {2, 0}}, {0, 0, 0, 1, 0, 0, 0, 1},
                       {{7, 8}});
}

TEST(Zadvig, ClosedValveCutsOffWhatLiesBehindIt)
{
    BranchTable t = closedValveNetwork();
    std::vector<int16_t> state(8, 9);
    const Removal removed = cutOffByValves(t.view(), 8, 1, state);
    EXPECT_EQ(state, (std::vector<int16_t>{0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(removed.regular, 2); // 3 -> 5 (closed) and 5 -> 7 (unreached)
    EXPECT_EQ(removed.total, 3);   // and the consumer branch
    // Kept branches closed up with their values; the closure branch (closed
    // flag set at its place) stays.
    EXPECT_EQ(std::vector<int16_t>(t.begin.begin(), t.begin.begin() + 6), (std::vector<int16_t>{1, 1, 2, 4, 6, 2}));
    EXPECT_EQ(std::vector<int16_t>(t.end.begin(), t.end.begin() + 6), (std::vector<int16_t>{2, 3, 4, 6, 8, 0}));
    EXPECT_EQ(std::vector<int16_t>(t.element.begin(), t.element.begin() + 6), (std::vector<int16_t>{1, 2, 3, 5, 7, 8}));
    EXPECT_EQ(t.C1[3], 5.0f);
}

TEST(ChkIstoch, AnotherMainSourceIsFoundAnAdditionalOneIsNot)
{
    // Sources 1 (pair 1/2) and 2 (pair 3/4) joined by a supply pipe 1 -> 3.
    BranchTable t({{1, 2}, {1, 3}, {3, 4}, {2, 0}}, {}, {});
    std::vector<SourceRecord> ist(2);
    ist[0].kind = std::string(text_code::kMainSourceKind.view()) + "   ";
    ist[1].kind = ist[0].kind;
    const SecondSource found = findSecondMainSource(t.view(), 1, 2, ist);
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.source, 2);
    ist[1].kind = std::string(text_code::kAdditionalSource.view()) + "     ";
    EXPECT_FALSE(findSecondMainSource(t.view(), 1, 2, ist).found);
}

TEST(AbRab, WorkingStateOfConsumers)
{
    const std::string open(text_code::kOpenSystemLetter.view());
    const char intakeReturn = text_code::kIntakeReturn.view()[0];
    const char intakeSupply = text_code::kIntakeSupply.view()[0];
    const char off = text_code::kValveClosed.view()[0];
    struct Case {
        const char* what;
        int16_t supplyState, returnState;
        float heating, hotWater;
        bool openSystem;
        char intake, switchLetter;
        int16_t works;
    };
    const std::vector<Case> cases = {
        {"both nodes reached", 0, 0, 0.3f, 0, false, ' ', ' ', 1},
        {"switched off", 0, 0, 0.3f, 0, false, ' ', off, 0},
        {"no load", 0, 0, 0, 0, false, ' ', ' ', 0},
        {"cut off", 1, 1, 0.3f, 0, false, ' ', ' ', 0},
        {"return only, open draw from the return", 1, 0, 0, 0.1f, true, intakeReturn, ' ', 1},
        {"return only, open draw with heating", 1, 0, 0.3f, 0.1f, true, intakeReturn, ' ', 0},
        {"return only, draw from the supply", 1, 0, 0, 0.1f, true, intakeSupply, ' ', 0},
        {"supply only, draw from the supply", 0, 1, 0, 0.1f, true, intakeSupply, ' ', 1},
        {"supply only, closed system", 0, 1, 0, 0.1f, false, ' ', ' ', 0},
    };
    for (const Case& c : cases) {
        std::vector<ConsumerRecord> pab(1);
        pab[0].heatingLoad = c.heating;
        pab[0].heatingFlow = 5;
        pab[0].meanHotWaterLoad = c.hotWater;
        pab[0].switchLetter = c.switchLetter;
        std::vector<HotWaterRecord> infgvs(1);
        infgvs[0].schemeCode = c.openSystem ? open + " " : "  ";
        infgvs[0].gvsoIndex = 1;
        std::vector<OpenHotWaterRecord> gvso(1);
        gvso[0].intake = c.intake;
        const std::vector<int16_t> state{0, 0, c.supplyState, c.returnState};
        std::vector<float> G_OT(1, -1), G_GVS(1, -1), G_VEN(1, -1);
        markWorkingConsumers({3, 1, 1}, state, pab, infgvs, gvso, G_OT, G_GVS, G_VEN);
        EXPECT_EQ(pab[0].working, c.works) << c.what;
        EXPECT_EQ(G_OT[0], c.works ? 5.0f : 0.0f) << c.what;
        EXPECT_EQ(G_GVS[0], 0.0f) << c.what;
    }
}

TEST(Tupic, RemovesDeadEndsWithoutLoadAndTheirConsumers)
{
    // Source 1/2; node 3/4 with a consumer 3 -> 4 (load); node 5/6 hangs on
    // node 3 without load; consumer 7/8 sits on node 5/6 with no flow.
    BranchTable t({{1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {2, 0}}, {}, {{3, 4}, {5, 6}});
    std::vector<float> NODE_Q{0, 0, -10, 10, 0, 0};
    std::vector<int16_t> state(6, 0);
    const Removal removed = removeDeadEnds(t.view(), 6, 1, NODE_Q, state);
    EXPECT_EQ(state, (std::vector<int16_t>{0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(removed.regular, 2);
    EXPECT_EQ(removed.total, 3);
    EXPECT_EQ(t.begin[3], 2); // the closure branch closed up
    EXPECT_EQ(t.begin[4], 3); // the loaded consumer branch follows it
    EXPECT_EQ(t.end[4], 4);
}

TEST(Tupic, NetworkWithoutLoadStopsTheRun)
{
    // Source 1/2 with its pump branch 1-2, plain nodes 3/4 (and 5/6 for the
    // longer line), no withdrawal anywhere: the pipes go as dead ends, the
    // source's own nodes stay, and the bare pump branch stops the run
    // instead of leaving only the closure branch.
    struct Case {
        const char* what;
        std::vector<std::pair<int16_t, int16_t>> regulars;
        int16_t nodes;
    };
    const std::vector<Case> cases{
        {"one node pair", {{1, 2}, {1, 3}, {2, 4}, {2, 0}}, 4},
        {"a line of two node pairs", {{1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {2, 0}}, 6},
        {"return line listed first", {{2, 4}, {1, 3}, {1, 2}, {2, 0}}, 4},
        {"two parallel pump groups", {{1, 2}, {1, 2}, {1, 3}, {2, 4}, {2, 0}}, 4},
    };
    for (const Case& c : cases) {
        BranchTable t(c.regulars, {}, {});
        std::vector<float> NODE_Q(static_cast<size_t>(c.nodes), 0.0f);
        std::vector<int16_t> state(static_cast<size_t>(c.nodes), 0);
        try {
            removeDeadEnds(t.view(), c.nodes, 1, NODE_Q, state);
            ADD_FAILURE() << c.what << ": no stop";
        } catch (const RunStop& stop) {
            EXPECT_EQ(stop.consoleText(), std::string(text::kNoLoadInNetwork.view())) << c.what;
        }
        EXPECT_EQ(state[0], 0) << c.what << ": the source's supply node is not a dead end";
        EXPECT_EQ(state[1], 0) << c.what;
    }
}

TEST(Tupic, SecondSourceSupplyNodeIsStillADeadEnd)
{
    // Source 2 (pair 3/4) is the current one; the supply node 1 of source 1
    // hangs on node 3 without load and goes as a dead end, while the loaded
    // consumer 5 -> 6 keeps the rest.
    BranchTable t({{3, 4}, {1, 3}, {3, 5}, {4, 6}, {4, 0}}, {}, {{5, 6}});
    std::vector<float> NODE_Q{0, 0, 0, 0, -10, 10};
    std::vector<int16_t> state(6, 0);
    const Removal removed = removeDeadEnds(t.view(), 6, 2, NODE_Q, state);
    EXPECT_EQ(state, (std::vector<int16_t>{2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(removed.regular, 1);
    EXPECT_EQ(removed.total, 1);
}

TEST(Tupic, SourceReturnJoinedToASingleNodeStopsTheRun)
{
    // Node 4 keeps a withdrawal but nothing feeds it except the source's return node.
    BranchTable t({{4, 2}, {2, 0}}, {}, {});
    std::vector<float> NODE_Q{0, 0, 0, 5};
    std::vector<int16_t> state(4, 0);
    try {
        removeDeadEnds(t.view(), 4, 1, NODE_Q, state);
        FAIL() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_EQ(stop.consoleText(), std::string(text::kNoLoadInNetwork.view()));
    }
}

} // namespace
} // namespace netcalc
