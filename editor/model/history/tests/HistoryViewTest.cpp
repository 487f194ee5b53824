// The view records: trackbar moves, pans, zooms and moves of both trackbars, recorded, merged
// only into the record at the cursor, undone and redone against a paint frame that records its
// own scrolls as the editor window's frame does.
#include "editor/model/testsupport/HistoryTestSupport.h"
#include "editor/model/testsupport/ModelTestHost.h"

#include "editor/model/history/ViewHistory.h"

#include <gtest/gtest.h>

#include <array>

namespace tevra::model::testing {
namespace {

// A paint frame in miniature: a trackbar change scrolls and records itself while track scrolling
// is on; a pan sets the positions with scrolling off.
class FrameOwner : public RecordingOwner {
public:
    void setTrackBarPosition(int orientation, int32_t position) override
    {
        const auto o = static_cast<size_t>(orientation);
        if (positions[o] == position)
            return; // a trackbar reports no change for its own position
        positions[o] = position;
        if (!tracking)
            return;
        ++scrolls;
        RecordTrackBarMove(*history, orientation, remembered[o], position);
        remembered[o] = position;
    }
    bool trackScrolling() const override { return tracking; }
    void setTrackScrolling(bool on) override { tracking = on; }
    void rememberTrackBarPositions() override { remembered = positions; }
    void shiftView(const PanRecord& pan, bool backToStart) override
    {
        positions[0] = pan.startHorizontal + (backToStart ? 0 : pan.horizontalOffset);
        positions[1] = pan.startVertical + (backToStart ? 0 : pan.verticalOffset);
    }
    void scrollToTrackBars() override
    {
        if (!tracking)
            return;
        ++scrolls;
        RecordScrollBoth(*history, remembered[0], remembered[1], positions[0], positions[1]);
        remembered = positions;
    }

    THistoryList* history = nullptr;
    std::array<int32_t, 2> remembered{0, 0};
    bool tracking = true;
    int scrolls = 0;
};

struct ViewScheme {
    ViewScheme()
    {
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
        owner.shape = shape.get();
        owner.history = &history;
    }
    // Moves both trackbars at once, as the scheme's work area or a pasted fragment does.
    void scrollBoth(int32_t h, int32_t v)
    {
        owner.tracking = false;
        owner.setTrackBarPosition(0, h);
        owner.setTrackBarPosition(1, v);
        owner.tracking = true;
        owner.scrollToTrackBars();
    }
    ModelTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
    FrameOwner owner;
    THistoryList history{owner};
};

TEST(ViewHistory, OneTrackBarRunIsOneRecordAndTheOtherTrackBarStartsANewOne)
{
    ViewScheme s;
    for (int32_t p : {100, 200, 300})
        s.owner.setTrackBarPosition(0, p);
    ASSERT_EQ(s.history.Count(), 1);
    s.owner.setTrackBarPosition(1, -50);
    s.owner.setTrackBarPosition(1, -80);
    s.owner.setTrackBarPosition(0, 250);
    ASSERT_EQ(s.history.Count(), 3);

    // Undoing replays the positions; the scrolls they cause record nothing.
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{300, -80}));
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{300, 0}));
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(s.history.Count(), 3);
    EXPECT_EQ(s.history.Cursor(), -1);
    s.history.Redo();
    s.history.Redo();
    s.history.Redo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{250, -80}));
    EXPECT_EQ(s.history.Count(), 3);
    EXPECT_EQ(s.owner.remembered, s.owner.positions);
}

TEST(ViewHistory, AMoveAfterAnUndoNeverGrowsTheUndoneRecord)
{
    ViewScheme s;
    s.owner.setTrackBarPosition(0, 100);
    s.history.Undo();
    ASSERT_EQ(s.owner.positions[0], 0);
    s.owner.setTrackBarPosition(0, 40);
    // The undone record is gone and the new move is a record of its own, done and undoable.
    ASSERT_EQ(s.history.Count(), 1);
    EXPECT_EQ(s.history.Cursor(), 0);
    EXPECT_TRUE(s.owner.undoEnabled);
    s.history.Undo();
    EXPECT_EQ(s.owner.positions[0], 0);
    s.history.Redo();
    EXPECT_EQ(s.owner.positions[0], 40);
}

TEST(ViewHistory, BothTrackBarsMergeAtTheCursorAndUndoToTheFirstPositions)
{
    ViewScheme s;
    s.scrollBoth(1000, 2000);
    s.scrollBoth(1500, 2500);
    ASSERT_EQ(s.history.Count(), 1);
    const int scrolls = s.owner.scrolls;
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(s.owner.scrolls, scrolls + 1); // the handler scrolls once, without recording
    s.history.Redo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{1500, 2500}));
    EXPECT_EQ(s.history.Count(), 1);
    EXPECT_TRUE(s.owner.tracking);

    // After an undo a new scroll drops the undone record instead of growing it.
    s.history.Undo();
    s.scrollBoth(7, 9);
    ASSERT_EQ(s.history.Count(), 1);
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{0, 0}));
}

TEST(ViewHistory, PanUndoesToItsStartAndRedoesWithItsOffsets)
{
    ViewScheme s;
    s.owner.positions = {300, 400};
    s.owner.remembered = s.owner.positions;
    const PanRecord pan{300, 400, -120, 80};
    s.owner.shiftView(pan, false);
    RecordPan(s.history, pan);
    ASSERT_EQ(s.history.Count(), 1);
    s.history.Undo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{300, 400}));
    EXPECT_EQ(s.owner.remembered, s.owner.positions);
    s.history.Redo();
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{180, 480}));
    EXPECT_EQ(s.history.Count(), 1);
    EXPECT_TRUE(s.owner.tracking);
    EXPECT_EQ(s.owner.scrolls, 0);
}

TEST(ViewHistory, FiveWheelStepsAreOneRecordAndOneUndoRestoresZoomAndPositions)
{
    ViewScheme s;
    s.shape->SetZoom(1.0 / 2000, false);
    const double startZoom = s.shape->view().scale().Zoom;
    double zoom = startZoom;
    for (int step = 1; step <= 5; ++step) {
        const double next = zoom * 1.2;
        RecordWheelZoom(s.history, -10 * step, 25 * step, zoom, next);
        zoom = next;
    }
    ASSERT_EQ(s.history.Count(), 1);
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, zoom);
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{125, -50}));
    EXPECT_EQ(s.owner.scrolls, 0); // zoom handlers set the trackbars with scrolling off

    s.history.Undo();
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, startZoom);
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(s.owner.remembered, s.owner.positions);
    s.history.Redo();
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, zoom);
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{125, -50}));
    EXPECT_EQ(s.history.Count(), 1);

    // A zoom of its own is never merged.
    AddZoom(s.history, 0, 0, zoom, startZoom);
    EXPECT_EQ(s.history.Count(), 2);
}

TEST(ViewHistory, AWheelStepAfterAnUndoStartsANewRecordFromThePresentView)
{
    ViewScheme s;
    s.shape->SetZoom(1.0 / 1000, false);
    RecordWheelZoom(s.history, 5, 5, 1.0 / 1000, 1.0 / 800);
    s.history.Undo();
    s.owner.setTrackBarPosition(0, 70); // a trackbar record now sits at the cursor
    RecordWheelZoom(s.history, 9, 90, 1.0 / 1000, 1.0 / 500);
    ASSERT_EQ(s.history.Count(), 2);
    s.history.Undo();
    EXPECT_DOUBLE_EQ(s.shape->view().scale().Zoom, 1.0 / 1000);
    EXPECT_EQ(s.owner.positions, (std::array<int32_t, 2>{70, 0}));
}

TEST(ViewHistory, NothingIsRecordedWhileRecordingIsOff)
{
    ViewScheme s;
    s.history.setRecordingEnabled(false);
    s.owner.setTrackBarPosition(0, 10);
    s.scrollBoth(1, 2);
    RecordPan(s.history, PanRecord{0, 0, 5, 5});
    EXPECT_EQ(s.history.Count(), 0);
}

} // namespace
} // namespace tevra::model::testing
