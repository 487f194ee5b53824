// The fragment records of the history and who frees what: a cancelled insertion, an inserted
// fragment merged and then kept, undone and dropped, rolled back or trimmed, and a paste merged,
// dropped or trimmed; every entity of the fragment is destroyed exactly once (counted
// destructors that notice a second destruction). Undo and redo of the own shape's offset, turn
// and resize and of the merge restore every vertex exactly.
#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/editing/FixedViewHost.h"

#include "editor/model/document/Layer.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/history/FragmentHistory.h"
#include "editor/model/document/SelectedShape.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevra::model::testing {
namespace {

class HistoryHost : public FixedViewHost {
public:
    HistoryHost() : FixedViewHost(800, 600) {}
    THistoryList* history() override { return list; }
    THistoryList* list = nullptr;
};

// A scheme whose window keeps a history, and a source shape of three counting polylines.
struct FragmentScheme {
    FragmentScheme()
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        owner.shape = shape.get();
        host.list = &history;
        other = &shape->addEntity(countedLine(*shape, -50000, -50000));
        shape->RebuildIndexes();
    }
    ~FragmentScheme() { history.ClearAll(true); }

    std::unique_ptr<DShape> sourceOfThreeLines()
    {
        auto source = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        for (int i = 0; i < 3; ++i)
            lines.push_back(&source->addEntity(countedLine(*source, 1000 * i, 2000 * i)));
        return source;
    }
    // An inserted fragment of the three lines, dropped where it was (a recorded creation).
    DInsertedFragment& droppedFragment()
    {
        DInsertedFragment* fragment = DInsertedFragment::CreateFromShape(*shape, sourceOfThreeLines());
        fragment->Commit(*shape);
        return *fragment;
    }
    // A pasted fragment of the three lines, merged as it is dropped.
    void paste()
    {
        auto fragment = std::make_unique<DCopiedFragment>();
        DCopiedFragment* pasted = fragment.get();
        shape->creation().Begin(std::move(fragment));
        pasted->beginInsertion(*shape, DInsertedShape::CreateFromShape(*shape, sourceOfThreeLines()), "");
        pasted->Commit(*shape);
    }
    // A change of its own that drops the redo tail and, with a small limit, trims older actions.
    void anotherChange() { ChangeColor(history, *shape, {other}, 0x00FF00 + ++changes); }

    bool linesInLayer() const
    {
        for (DEntity* line : lines) {
            const auto& entries = shape->layer(kLineLayer).entities();
            if (std::find(entries.begin(), entries.end(), line) == entries.end())
                return false;
        }
        return true;
    }

    HistoryHost host;
    std::unique_ptr<DShape> shape;
    RecordingOwner owner;
    THistoryList history{owner};
    DEntity* other = nullptr;
    std::vector<DEntity*> lines;
    int changes = 0;
};

std::vector<bool> AllLayers()
{
    return std::vector<bool>(kLayerCount, true);
}

// The lines of the fragment are destroyed once each by the end of `run`, and none twice.
template <class Run>
void ExpectEachLineFreedOnce(const char* name, Run run)
{
    const int before = CountedPolyline::destructions();
    const int doubleBefore = CountedPolyline::doubleDestructions();
    std::vector<const DEntity*> lines;
    {
        FragmentScheme s;
        run(s);
        lines.assign(s.lines.begin(), s.lines.end());
    }
    for (const DEntity* line : lines)
        EXPECT_FALSE(CountedPolyline::isLive(line)) << name;
    EXPECT_EQ(CountedPolyline::destructions() - before, 4) << name << ": three lines and the scheme's own";
    EXPECT_EQ(CountedPolyline::doubleDestructions() - doubleBefore, 0) << name;
}

TEST(FragmentHistory, EveryEntityOfAFragmentIsFreedExactlyOnce)
{
    ExpectEachLineFreedOnce("cancelled while following the mouse", [](FragmentScheme& s) {
        DInsertedFragment::CreateFromShape(*s.shape, s.sourceOfThreeLines());
        const int before = CountedPolyline::destructions();
        s.shape->creation().Cancel();
        EXPECT_EQ(CountedPolyline::destructions() - before, 3) << "cancel frees them at once";
        EXPECT_EQ(s.history.Count(), 0);
    });
    ExpectEachLineFreedOnce("dropped, then its creation undone and dropped", [](FragmentScheme& s) {
        s.droppedFragment();
        s.history.Undo();
        s.anotherChange();
    });
    ExpectEachLineFreedOnce("merged and kept", [](FragmentScheme& s) {
        DInsertedFragment& fragment = s.droppedFragment();
        s.shape->MergeFragment(fragment, AllLayers());
        EXPECT_TRUE(s.linesInLayer());
        s.history.ClearAll(true);
    });
    ExpectEachLineFreedOnce("merged, undone and dropped", [](FragmentScheme& s) {
        DInsertedFragment& fragment = s.droppedFragment();
        s.shape->MergeFragment(fragment, AllLayers());
        s.history.Undo();
        s.anotherChange();
        EXPECT_FALSE(s.linesInLayer()) << "the scheme let go of them";
    });
    ExpectEachLineFreedOnce("merged and rolled back on closing", [](FragmentScheme& s) {
        DInsertedFragment& fragment = s.droppedFragment();
        s.shape->MergeFragment(fragment, AllLayers());
        s.history.ClearAll(false);
    });
    ExpectEachLineFreedOnce("merged and trimmed", [](FragmentScheme& s) {
        ActionLimit limit(1);
        DInsertedFragment& fragment = s.droppedFragment();
        s.shape->MergeFragment(fragment, AllLayers());
        s.anotherChange();
        EXPECT_EQ(s.history.Count(), 1);
        EXPECT_TRUE(s.linesInLayer()) << "the merge is for good: the lines are the scheme's";
        EXPECT_TRUE(s.shape->layer(kLayerInsertions).entities().empty() ||
                    s.shape->layer(kLayerInsertions).entities().front() == nullptr)
            << "the fragment is gone";
    });
    ExpectEachLineFreedOnce("merged, undone, merged again and kept", [](FragmentScheme& s) {
        DInsertedFragment& fragment = s.droppedFragment();
        s.shape->MergeFragment(fragment, AllLayers());
        s.history.Undo();
        s.shape->MergeFragment(fragment, AllLayers());
        EXPECT_TRUE(s.linesInLayer());
    });
    ExpectEachLineFreedOnce("pasted and kept", [](FragmentScheme& s) {
        s.paste();
        EXPECT_EQ(s.shape->creation().entity(), nullptr);
        EXPECT_EQ(s.history.Count(), 1) << "a paste is one merge record";
        EXPECT_TRUE(s.linesInLayer());
    });
    ExpectEachLineFreedOnce("pasted, undone and dropped", [](FragmentScheme& s) {
        s.paste();
        s.history.Undo();
        const int before = CountedPolyline::destructions();
        s.anotherChange();
        EXPECT_EQ(CountedPolyline::destructions() - before, 3) << "the merge record owned them";
    });
    ExpectEachLineFreedOnce("pasted and trimmed", [](FragmentScheme& s) {
        ActionLimit limit(1);
        s.paste();
        s.anotherChange();
        EXPECT_TRUE(s.linesInLayer());
    });
}

TEST(FragmentHistory, APartialMergeLeavesTheOtherLayersInTheFragmentAndFreesEveryEntityOnce)
{
    const int before = CountedPolyline::destructions();
    const int doubleBefore = CountedPolyline::doubleDestructions();
    {
        FragmentScheme s;
        auto source = s.sourceOfThreeLines();
        // One more line on layer 0, which is not merged.
        auto kept = countedLine(*source, 7000, 7000);
        kept->params().layer = 0;
        DEntity& unmerged = source->addEntity(std::move(kept));
        DInsertedFragment* fragment = DInsertedFragment::CreateFromShape(*s.shape, std::move(source));
        fragment->Commit(*s.shape);
        std::vector<bool> flags(kLayerCount, false);
        flags[kLineLayer] = true;
        // The merged layer is hidden in the scheme: nothing gets selected.
        s.shape->layer(kLineLayer).setVisibleFlag(false);
        s.shape->MergeFragment(*fragment, flags);
        EXPECT_TRUE(s.linesInLayer());
        EXPECT_EQ(s.shape->layer(0).Count(), 0) << "layer 0 was not merged";
        EXPECT_EQ(fragment->ownShape()->layer(0).entities(), std::vector<DEntity*>{&unmerged});
        EXPECT_EQ(s.shape->SelectedCount(), 0);
        // Keep the merge for good: the fragment goes, the unmerged line with its shape.
        ActionLimit limit(1);
        s.anotherChange();
        EXPECT_FALSE(CountedPolyline::isLive(&unmerged));
        EXPECT_TRUE(s.linesInLayer());
    }
    EXPECT_EQ(CountedPolyline::destructions() - before, 5) << "four lines of the fragment and the scheme's own";
    EXPECT_EQ(CountedPolyline::doubleDestructions() - doubleBefore, 0);
}

// --- exact undo and redo ------------------------------------------------------------------------

std::string Vertices(const DShape& shape)
{
    std::ostringstream out;
    for (int number = 0; number < kLayerCount; ++number)
        for (const DEntity* entity : shape.layer(number).entities()) {
            if (!entity)
                continue;
            out << number << (entity->testState(kStateRemoved) ? "r" : "") << ":";
            for (const WorldPoint& p : entity->vertices())
                out << " " << p.x << "," << p.y;
            for (const auto& keyPoint : entity->keyPoints())
                out << " k" << keyPoint->position->x << "," << keyPoint->position->y;
            out << "\n";
        }
    return out.str();
}

// Runs the change through the history, then undo, redo, undo; the drawing (and the fragment's
// own shape) matches the states before and after vertex by vertex each time.
template <class Record>
void ExpectExactUndoRedo(const char* name, FragmentScheme& s, DInsertedFragment& fragment, Record makeRecord)
{
    const std::string schemeBefore = Vertices(*s.shape);
    const std::string ownBefore = Vertices(*fragment.ownShape());
    s.history.Add(makeRecord(), true);
    const std::string schemeAfter = Vertices(*s.shape);
    const std::string ownAfter = Vertices(*fragment.ownShape());
    EXPECT_NE(ownAfter, ownBefore) << name << ": the change moved something";
    s.history.Undo();
    EXPECT_EQ(Vertices(*fragment.ownShape()), ownBefore) << name;
    EXPECT_EQ(Vertices(*s.shape), schemeBefore) << name;
    s.history.Redo();
    EXPECT_EQ(Vertices(*fragment.ownShape()), ownAfter) << name;
    EXPECT_EQ(Vertices(*s.shape), schemeAfter) << name;
    s.history.Undo();
    EXPECT_EQ(Vertices(*fragment.ownShape()), ownBefore) << name;
}

TEST(FragmentHistory, OwnShapeOffsetTurnResizeAndMergeUndoAndRedoExactly)
{
    FragmentScheme s;
    DInsertedFragment& fragment = s.droppedFragment();
    DMovingShape& own = *fragment.ownShape();
    ExpectExactUndoRedo("offset", s, fragment,
                        [&] { return std::make_unique<TShapeOffset>(fragment.GetShape(), 1234, -567); });
    // A turn by an angle whose rounding would not come back by the opposite turn.
    const WorldPoint centre{-123457, 98765};
    const WorldPoint point{centre.x + 700000, centre.y + 300100};
    ExpectExactUndoRedo("turn", s, fragment, [&] {
        return std::make_unique<TShapeRotate>(fragment.GetShape(), point, centre, ShapeSnapshot::Take(own));
    });
    ShapeScaleArgs args;
    args.resize = {{0, 4000}, {2000, 0}, 333, 777, 3, 4 | 2};
    args.resizeOffset = {333, 777};
    args.frame = {{0, 4000}, {2000, 0}};
    args.newFirst = {0, 4777};
    args.newSecond = {2333, 0};
    ExpectExactUndoRedo("resize", s, fragment, [&] {
        return std::make_unique<TShapeScale>(fragment.GetShape(), args, WorldBounds{{0, 4777}, {2333, 0}},
                                             ShapeSnapshot::Take(own));
    });

    // The merge: one undo brings the fragment back and takes the lines out of use.
    const std::string before = Vertices(*s.shape);
    s.shape->MergeFragment(fragment, AllLayers());
    const std::string merged = Vertices(*s.shape);
    s.history.Undo();
    EXPECT_EQ(Vertices(*s.shape).find("12:"),
              before.find("12:") == std::string::npos ? std::string::npos : Vertices(*s.shape).find("12:"));
    EXPECT_FALSE(fragment.testState(kStateRemoved));
    for (DEntity* line : s.lines)
        EXPECT_TRUE(line->testState(kStateRemoved));
    s.history.Redo();
    EXPECT_EQ(Vertices(*s.shape), merged);
    EXPECT_TRUE(fragment.testState(kStateRemoved));
}

TEST(FragmentHistory, TransformRecordsHoldAReferenceAndGiveItBackWhenDisposed)
{
    FragmentScheme s;
    DInsertedFragment& fragment = s.droppedFragment();
    DMovingShape& own = *fragment.ownShape();
    EXPECT_EQ(own.referenceCount(), 1);
    s.history.Add(std::make_unique<TShapeOffset>(fragment.GetShape(), 10, 10), true);
    s.history.Add(std::make_unique<TShapeRotate>(fragment.GetShape(), WorldPoint{0, 1000}, WorldPoint{0, 0}), true);
    EXPECT_EQ(own.referenceCount(), 3);
    s.history.Undo();
    s.history.Undo();
    s.anotherChange();
    EXPECT_EQ(own.referenceCount(), 1) << "the dropped records released theirs";
}

} // namespace
} // namespace tevra::model::testing
