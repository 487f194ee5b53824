// One change that can be undone: its kind, its place in a group, the table fields it touched, and
// the kind's own do/undo and dispose steps (each kind is a class of its own holding its old and
// new state).
#pragma once

#include "editor/model/history/RecordStates.h"

#include <cstdint>
#include <memory>

namespace tevra::model {

class DShape;

// A pan of the view: the trackbar positions at its start and the offsets in world units.
struct PanRecord {
    int32_t startHorizontal = 0;
    int32_t startVertical = 0;
    int32_t horizontalOffset = 0;
    int32_t verticalOffset = 0;
};

// The kinds of change, by their stored numbers.
enum class HistoryKind : uint8_t {
    MoveEntity = 0,
    TrackBarMove = 1,
    ScaleChange = 2,
    Pan = 3,
    MoveInLineObject = 4,
    Zoom = 5,
    RotateEntity = 6,
    DeleteRestore = 7,
    AddDeletePoint = 8,
    ReattachPipeEnd = 9,
    ScrollBoth = 10,
    ShapeOffset = 11,
    ShapeRotate = 12,
    ShapeScale = 13,
    ChangeColor = 14,
    TextParams = 15,
    CaptionAnchor = 16,
    InLineCaptionMove = 17,
    MergeFragment = 18,
};

// What the history needs of the window that owns it. Every call has a harmless default so a
// document without a window (tests, the exchange tools) can keep a history too.
class HistoryOwner {
public:
    virtual ~HistoryOwner() = default;
    // The scheme document the records change; null while the window has none.
    virtual DShape* historyDocument() = 0;
    // The scheme's picture is out of date.
    virtual void repaintScheme() {}
    // The scheme counts as modified (also when the history later empties).
    virtual void setSchemeChanged() {}
    // The Undo and Redo commands ("Отменить действие", "Повторить действие") enabled or not.
    virtual void enableUndoRedo(bool /*canUndo*/, bool /*canRedo*/) {}
    // The mouse cursor back to the arrow.
    virtual void restoreDefaultCursor() {}
    // The window's view follows a changed scale record.
    virtual void applyScale() {}

    // --- the paint frame, for the view records (trackbar moves, pans, zooms, scrolls) ---------
    // A trackbar's position (orientation 0 horizontal, 1 vertical), a world coordinate.
    virtual int32_t trackBarPosition(int /*orientation*/) const { return 0; }
    // Sets a trackbar's position; its change handler scrolls the view while track scrolling is on.
    virtual void setTrackBarPosition(int /*orientation*/, int32_t /*position*/) {}
    // While track scrolling is off, trackbar changes do not scroll.
    virtual bool trackScrolling() const { return false; }
    virtual void setTrackScrolling(bool /*on*/) {}
    // The window's record of the last trackbar positions takes the present ones.
    virtual void rememberTrackBarPositions() {}
    // Moves the view to the pan's start positions plus its offsets, or back to the start.
    virtual void shiftView(const PanRecord& /*pan*/, bool /*backToStart*/) {}
    // Scrolls the view to where both trackbars stand (only while track scrolling is on).
    virtual void scrollToTrackBars() {}
};

// How a record leaves the history: thrown away as not done (the redo tail, a record made while
// recording is off, a roll-back), or kept for good (trimmed, or cleared keeping the changes).
enum class DisposeMode { NotDone = 0, Permanent = 1 };

class THistoryRecord : public RecordedChange {
public:
    explicit THistoryRecord(HistoryKind kind) : kind_(kind) {}
    virtual ~THistoryRecord() = default;
    THistoryRecord(const THistoryRecord&) = delete;
    THistoryRecord& operator=(const THistoryRecord&) = delete;

    HistoryKind kind() const { return kind_; }

    // Undo false: do (or redo) the change; true: take it back.
    virtual void apply(HistoryOwner& owner, bool undo) = 0;
    // Lets go of what the record holds; an entity a record alone still keeps is destroyed here.
    virtual void dispose(HistoryOwner& /*owner*/, DisposeMode /*mode*/) {}

    // Groups: the oldest record of a group carries in `redoGroup` and the newest in `undoGroup`
    // the number of the group's records minus 2; -1 everywhere else.
    int32_t redoGroup = -1;
    int32_t undoGroup = -1;

    // The table fields changed with this record; null when none.
    std::unique_ptr<DBaseStates> states;
    void addState(DRecordState state) override;

private:
    HistoryKind kind_;
};

// Kinds whose records can form groups: moves, deletion/restoration, the fragment transforms and
// the fragment merge.
bool IsGroupedHistoryKind(const THistoryRecord& record);

// True while records are being thrown away or made permanent (in DropRedo, TrimToLimit, ClearAll,
// and an Add while recording is off). An entity destroyed then leaves its caption alone: the same
// record lists the caption and destroys it through its own entry.
bool IsHistoryReplaying();

// Sets the replaying flag for a scope and clears it again, also when the scope is left by an
// exception.
class HistoryReplayingScope {
public:
    HistoryReplayingScope();
    ~HistoryReplayingScope();
    HistoryReplayingScope(const HistoryReplayingScope&) = delete;
    HistoryReplayingScope& operator=(const HistoryReplayingScope&) = delete;
};

} // namespace tevra::model
