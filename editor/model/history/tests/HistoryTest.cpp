// The history's invariants: undo and redo of each record kind, groups, the redo tail, trimming to
// the action limit, clearing with and without keeping, and the table fields written back.
#include "editor/model/testsupport/HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tevra::model::testing {
namespace {

TEST(History, UndoAndRedoOutOfRangeOnlyRefreshTheMenu)
{
    HistoryScheme s;
    s.history.Undo();
    // An Undo with nothing to undo still refreshes the menu exactly once, and both commands stay
    // disabled because the list is empty.
    EXPECT_EQ(s.owner.menuUpdates, 1);
    EXPECT_FALSE(s.owner.undoEnabled);
    EXPECT_FALSE(s.owner.redoEnabled);

    std::vector<std::string> log;
    s.history.Add(std::make_unique<LoggingRecord>("a", log));
    EXPECT_TRUE(s.owner.undoEnabled);
    EXPECT_FALSE(s.owner.redoEnabled);
    s.history.Redo(); // the cursor is on the last record
    s.history.Undo();
    s.history.Undo(); // the cursor is at -1
    // Only the first Undo ran the record. The Redo on the last record and the second Undo at -1
    // logged nothing, and each only refreshed the menu.
    EXPECT_EQ(log, (std::vector<std::string>{"undo a"}));
    EXPECT_EQ(s.history.Cursor(), -1);
    EXPECT_FALSE(s.owner.undoEnabled);
    EXPECT_TRUE(s.owner.redoEnabled);
}

TEST(History, MoveUndoRedoSetsVerticesAndKeyPoints)
{
    HistoryScheme s;
    DEntity& line = s.shape->addEntity(countedLine(*s.shape, 0, 0));
    const PointArray before = line.vertices();
    line.vertices() = {{500, 700}, {1500, 900}};
    // RecordMove gets the vertices from before the move while the line already holds the new ones.
    // Undo writes the old array back, and the key points follow the restored vertices.
    RecordMove(s.history, line, before);

    s.history.Undo();
    EXPECT_EQ(line.vertices(), before);
    EXPECT_EQ(*line.keyPoints()[1]->position, before[1]);
    s.history.Redo();
    EXPECT_EQ(line.vertices(), (PointArray{{500, 700}, {1500, 900}}));
    EXPECT_EQ(*line.keyPoints()[0]->position, (WorldPoint{500, 700}));
    EXPECT_GT(s.owner.repaints, 0);
}

TEST(History, GroupUndoesNewestLastAndRedoesOldestFirst)
{
    HistoryScheme s;
    std::vector<std::string> log;
    {
        HistoryGroup group(s.history);
        for (const char* name : {"a", "b", "c"})
            s.history.Add(std::make_unique<LoggingRecord>(name, log));
    }
    // Inside a group the first record carries redoGroup 1 and the last carries undoGroup 1. A
    // middle record has -1 in both, so the markers sit only on the group's two ends.
    EXPECT_EQ(s.history.At(0).redoGroup, 1);
    EXPECT_EQ(s.history.At(2).undoGroup, 1);
    EXPECT_EQ(s.history.At(1).redoGroup, -1);
    EXPECT_EQ(s.history.At(1).undoGroup, -1);

    // One Undo at the group's last record undoes the whole group and leaves the cursor at -1. The
    // logged order is b, a, c.
    s.history.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo b", "undo a", "undo c"}));
    EXPECT_EQ(s.history.Cursor(), -1);
    log.clear();
    // One Redo redoes all three in the order they were added and leaves the cursor on the last
    // record, index 2.
    s.history.Redo();
    EXPECT_EQ(log, (std::vector<std::string>{"do a", "do b", "do c"}));
    EXPECT_EQ(s.history.Cursor(), 2);
}

TEST(History, EmptyGroupKeepsTheRedoTail)
{
    HistoryScheme s;
    std::vector<std::string> log;
    s.history.Add(std::make_unique<LoggingRecord>("a", log));
    s.history.Add(std::make_unique<LoggingRecord>("b", log));
    s.history.Undo();
    {
        // A group opened and closed with no record added must not drop the undone record b that
        // lies after the cursor.
        HistoryGroup nested(s.history);
    }
    EXPECT_EQ(s.history.Count(), 2);
    EXPECT_TRUE(s.history.CanRedo());
    s.history.Redo();
    EXPECT_EQ(log.back(), "do b");
}

TEST(History, TrimKeepsTheLimitCountsAGroupAsOneAndDetachesStates)
{
    // The limit is three actions, and the group counts as one of them.
    ActionLimit limit(3);
    HistoryScheme s;
    NamedTable table(1);
    std::vector<std::string> log;
    int disposals = 0;
    // Each record carries a table state that sets field X of record 1, so both trimming and the
    // final rollback show up in the table.
    auto add = [&](const std::string& name, const std::string& x) {
        auto record = std::make_unique<LoggingRecord>(name, log, &disposals);
        record->addState(table.change(1, {"X"}, {x}));
        s.history.Add(std::move(record));
    };
    add("a", "1");
    {
        HistoryGroup group(s.history);
        add("g1", "2");
        add("g2", "3");
    }
    add("b", "4");
    EXPECT_EQ(s.history.Count(), 4);
    EXPECT_FALSE(s.owner.changed);
    // With a, the group, b and c there are four actions against a limit of three. The oldest, a,
    // is trimmed: it is disposed once, logged as kept, and the owner is marked changed.
    add("c", "5");
    // a is trimmed; the group (two records) stays whole with b and c.
    EXPECT_EQ(s.history.Count(), 4);
    EXPECT_EQ(disposals, 1);
    EXPECT_EQ(log.back(), "keep a");
    EXPECT_TRUE(s.owner.changed);
    // Adding d makes four actions again: the group, b, c and d. The group's two records go
    // together, leaving b, c and d and two more disposals.
    add("d", "6");
    EXPECT_EQ(s.history.Count(), 3) << "the group goes as one action";
    EXPECT_EQ(disposals, 3);

    // ClearAll(false) rolls the table back. The checked field ends at 0 even though the records of
    // a and of the group were already trimmed.
    s.history.ClearAll(false);
    EXPECT_EQ(table.field(1, 1), "0") << "rolled back past the trimmed changes";
}

TEST(History, LimitOfZeroKeepsTheNewestAction)
{
    ActionLimit limit(0);
    HistoryScheme s;
    std::vector<std::string> log;
    s.history.Add(std::make_unique<LoggingRecord>("a", log));
    s.history.Add(std::make_unique<LoggingRecord>("b", log));
    // Even with a limit of zero the newest action stays, so b is kept and a is trimmed.
    ASSERT_EQ(s.history.Count(), 1);
    s.history.Undo();
    EXPECT_EQ(log.back(), "undo b");
}

TEST(History, UndoneRecordsAreNeverTrimmed)
{
    ActionLimit limit(2);
    HistoryScheme s;
    std::vector<std::string> log;
    for (const char* name : {"a", "b"})
        s.history.Add(std::make_unique<LoggingRecord>(name, log));
    s.history.Undo();
    s.history.Undo();
    // With both records undone, TrimToLimit leaves both in place, and both can still be redone
    // afterwards.
    s.history.TrimToLimit();
    EXPECT_EQ(s.history.Count(), 2);
    s.history.Redo();
    s.history.Redo();
    EXPECT_EQ(log.back(), "do b");
}

TEST(History, ClosingWithoutSavingRestoresTheTableBytesOnce)
{
    // One field changed by a trimmed record and again by one still listed must end at its first
    // value, not at the value between.
    ActionLimit limit(1);
    HistoryScheme s;
    NamedTable table(2);
    const std::string original = table.bytes();
    std::vector<std::string> log;
    // Three records each change two fields of record 1 and one field of record 2. With a limit of
    // one, only the last record stays listed once the others are trimmed.
    for (const std::string x : {"1", "2", "3"}) {
        auto record = std::make_unique<LoggingRecord>("x" + x, log);
        record->addState(table.change(1, {"X", "NAIM"}, {x, "N" + x}));
        record->addState(table.change(2, {"STATUS"}, {x}));
        s.history.Add(std::move(record));
    }
    EXPECT_EQ(table.field(1, 0), "N3");
    // Undoing x3 brings back the values that x2 wrote.
    s.history.Undo();
    EXPECT_EQ(table.field(1, 0), "N2");
    EXPECT_EQ(table.field(2, 2), "2");
    s.history.Redo();
    ASSERT_EQ(s.history.Count(), 1);
    // Closing without saving restores the table to its bytes from before x1, not to the values x2
    // left. The changes of trimmed records are rolled back too, and the list empties.
    s.history.ClearAll(false);
    EXPECT_EQ(table.field(1, 1), "0");
    EXPECT_EQ(table.field(1, 0), "R1");
    EXPECT_EQ(table.bytes(), original);
    EXPECT_EQ(s.history.Count(), 0);
}

TEST(History, MergeOnlyIntoTheRecordAtTheCursor)
{
    HistoryScheme s;
    DEntity& line = s.shape->addEntity(countedLine(*s.shape, 0, 0));
    ChangeColor(s.history, *s.shape, {&line}, 0x00FF00);
    // Right after a colour change, the record at the cursor is offered for a colour merge but not
    // for a move.
    EXPECT_NE(s.history.RecordToMergeInto(HistoryKind::ChangeColor), nullptr);
    EXPECT_EQ(s.history.RecordToMergeInto(HistoryKind::MoveEntity), nullptr);

    ChangeColor(s.history, *s.shape, {&line}, 0xFF0000);
    // Undoing the second colour change leaves the first record at the cursor and the second in the
    // redo tail.
    s.history.Undo();
    // The newest record is undone: it must not be grown; it is dropped and a new one comes.
    THistoryRecord* target = s.history.RecordToMergeInto(HistoryKind::ChangeColor);
    // Asking for a merge target drops the undone record. One record remains, it is the first with
    // colour 0x00FF00, and redo is no longer possible.
    EXPECT_EQ(s.history.Count(), 1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(static_cast<TChangeColor*>(target)->newColour, Colour{0x00FF00});
    EXPECT_FALSE(s.history.CanRedo());
}

TEST(History, RecordMadeWhileRecordingIsOffIsDisposedAtOnce)
{
    HistoryScheme s;
    std::vector<std::string> log;
    s.history.setRecordingEnabled(false);
    // With recording off, the record is disposed at once and logged as dropped, nothing enters the
    // list, and no replay is reported.
    s.history.Add(std::make_unique<LoggingRecord>("off", log));
    EXPECT_EQ(s.history.Count(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"drop off"}));
    EXPECT_FALSE(IsHistoryReplaying());
}

// A record whose change records a change of its own, as a handler that sets a trackbar scrolls
// and a scroll records itself.
class SelfRecordingRecord : public THistoryRecord {
public:
    SelfRecordingRecord(THistoryList& history, std::vector<std::string>& log)
        : THistoryRecord(HistoryKind::TrackBarMove), history_(history), log_(log)
    {}
    // Each apply adds a record to the same history and then throws if fail is set. The list must
    // drop the inner record while it replays.
    void apply(HistoryOwner&, bool undo) override
    {
        history_.Add(std::make_unique<LoggingRecord>(undo ? "undo's scroll" : "redo's scroll", log_));
        if (fail)
            throw std::runtime_error("the change failed");
    }
    // The test sets this to make the next apply throw after it has added its inner record.
    bool fail = false;

private:
    THistoryList& history_;
    std::vector<std::string>& log_;
};

TEST(History, ARecordsOwnChangeRecordsNothingAndTheSwitchComesBack)
{
    HistoryScheme s;
    std::vector<std::string> log;
    auto made = std::make_unique<SelfRecordingRecord>(s.history, log);
    SelfRecordingRecord& record = *made;
    s.history.Add(std::move(made));
    s.history.Undo();
    s.history.Redo();
    EXPECT_EQ(s.history.Count(), 1);
    // The inner record of each replay was dropped rather than listed, and recording is on again
    // after both replays.
    EXPECT_EQ(log, (std::vector<std::string>{"drop undo's scroll", "drop redo's scroll"}));
    EXPECT_TRUE(s.history.recordingEnabled());

    record.fail = true;
    // A throwing apply still turns recording back on.
    EXPECT_THROW(s.history.Undo(), std::runtime_error);
    EXPECT_TRUE(s.history.recordingEnabled()) << "on again after a change that failed";
    record.fail = false;
    // When recording was off beforehand, Redo leaves it off rather than turning it on.
    s.history.setRecordingEnabled(false);
    s.history.Redo();
    EXPECT_FALSE(s.history.recordingEnabled()) << "a switch turned off stays off";
    EXPECT_EQ(s.history.Count(), 1);
}

TEST(History, ColourChangeUndoRedo)
{
    HistoryScheme s;
    DEntity& a = s.shape->addEntity(countedLine(*s.shape, 0, 0, 0x000001));
    DEntity& b = s.shape->addEntity(countedLine(*s.shape, 0, 100, 0x000002));
    // The record keeps each entity's own previous colour, so Undo restores 0x000001 and 0x000002
    // separately.
    ChangeColor(s.history, *s.shape, {&a, &b}, 0x00FF00);
    EXPECT_EQ(a.params().penColour, Colour{0x00FF00});
    s.history.Undo();
    EXPECT_EQ(a.params().penColour, Colour{0x000001});
    EXPECT_EQ(b.params().penColour, Colour{0x000002});
    s.history.Redo();
    EXPECT_EQ(b.params().penColour, Colour{0x00FF00});
}

} // namespace
} // namespace tevra::model::testing
