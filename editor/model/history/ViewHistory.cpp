// The view records and the recording of scrolls, pans and zooms with their merging.
#include "editor/model/history/ViewHistory.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

namespace {

// Trackbar changes made with track scrolling off do not scroll; the previous switch comes back
// afterwards, also when the change fails.
class TrackScrollingOff {
public:
    // Notes the present switch before turning it off, so the destructor can give it back.
    explicit TrackScrollingOff(HistoryOwner& owner) : owner_(owner), was_(owner.trackScrolling())
    {
        owner_.setTrackScrolling(false);
    }
    // Restores the noted value rather than switching on, so a switch that was already off stays
    // off.
    ~TrackScrollingOff() { owner_.setTrackScrolling(was_); }
    TrackScrollingOff(const TrackScrollingOff&) = delete;
    TrackScrollingOff& operator=(const TrackScrollingOff&) = delete;

private:
    HistoryOwner& owner_;
    bool was_;
};

} // namespace

TTrackBarMove::TTrackBarMove(int orientationOfBar, int32_t oldValue, int32_t newValue)
    : THistoryRecord(HistoryKind::TrackBarMove),
      orientation(orientationOfBar),
      oldPosition(oldValue),
      newPosition(newValue)
{}

void TTrackBarMove::apply(HistoryOwner& owner, bool undo)
{
    // No TrackScrollingOff here, unlike the other view records, so the trackbar's handler scrolls
    // the view while track scrolling is on.
    owner.setTrackBarPosition(orientation, undo ? oldPosition : newPosition);
}

TPan::TPan(const PanRecord& record) : THistoryRecord(HistoryKind::Pan), pan(record) {}

void TPan::apply(HistoryOwner& owner, bool undo)
{
    {
        // The inner braces restore the switch before the window notes the positions.
        TrackScrollingOff off(owner);
        owner.shiftView(pan, undo);
    }
    // Keeps the window's record of the last positions equal to where the shift left the trackbars.
    owner.rememberTrackBarPositions();
}

TZoom::TZoom(int32_t oldV, int32_t oldH, int32_t newV, int32_t newH, double oldFactor, double newFactor)
    : THistoryRecord(HistoryKind::Zoom),
      oldVertical(oldV),
      oldHorizontal(oldH),
      newVertical(newV),
      newHorizontal(newH),
      oldZoom(oldFactor),
      newZoom(newFactor)
{}

void TZoom::apply(HistoryOwner& owner, bool undo)
{
    {
        TrackScrollingOff off(owner);
        // Trackbar 0 is horizontal and 1 vertical; both move without scrolling before the zoom
        // factor is set.
        owner.setTrackBarPosition(0, undo ? oldHorizontal : newHorizontal);
        owner.setTrackBarPosition(1, undo ? oldVertical : newVertical);
    }
    owner.rememberTrackBarPositions();
    // Without a document only the trackbars move.
    if (DShape* shape = owner.historyDocument())
        shape->SetZoom(undo ? oldZoom : newZoom, false);
}

TScrollBoth::TScrollBoth(int32_t oldH, int32_t oldV, int32_t newH, int32_t newV)
    : THistoryRecord(HistoryKind::ScrollBoth),
      oldHorizontal(oldH),
      oldVertical(oldV),
      newHorizontal(newH),
      newVertical(newV)
{}

void TScrollBoth::apply(HistoryOwner& owner, bool undo)
{
    {
        TrackScrollingOff off(owner);
        owner.setTrackBarPosition(0, undo ? oldHorizontal : newHorizontal);
        owner.setTrackBarPosition(1, undo ? oldVertical : newVertical);
    }
    // Runs after the switch is restored; per HistoryOwner it scrolls only while track scrolling is
    // on, so a switch that was off before leaves the view unscrolled.
    owner.scrollToTrackBars();
}

void RecordTrackBarMove(THistoryList& history, int orientation, int32_t oldPosition, int32_t newPosition)
{
    if (!history.recordingEnabled())
        return;
    // Merging needs a trackbar record at the cursor for the same orientation. Horizontal 100 to
    // 120, then 120 to 150, becomes one record 100 to 150; a vertical move after that starts a new
    // record.
    if (history.Cursor() >= 0 && history.At(history.Cursor()).kind() == HistoryKind::TrackBarMove &&
        static_cast<const TTrackBarMove&>(history.At(history.Cursor())).orientation == orientation) {
        // Consecutive moves of one trackbar make one record.
        static_cast<TTrackBarMove*>(history.RecordToMergeInto(HistoryKind::TrackBarMove))->newPosition = newPosition;
        return;
    }
    history.Add(std::make_unique<TTrackBarMove>(orientation, oldPosition, newPosition));
}

void RecordScrollBoth(THistoryList& history, int32_t oldHorizontal, int32_t oldVertical, int32_t newHorizontal,
                      int32_t newVertical)
{
    if (!history.recordingEnabled())
        return;
    // Only the new positions are taken; the old ones stay from the first scroll, so one undo
    // returns to where scrolling began.
    if (auto* last = static_cast<TScrollBoth*>(history.RecordToMergeInto(HistoryKind::ScrollBoth))) {
        last->newHorizontal = newHorizontal;
        last->newVertical = newVertical;
        return;
    }
    history.Add(std::make_unique<TScrollBoth>(oldHorizontal, oldVertical, newHorizontal, newVertical));
}

void RecordPan(THistoryList& history, const PanRecord& pan)
{
    if (!history.recordingEnabled())
        return;
    // Pans are never merged: every pan is a record of its own.
    history.Add(std::make_unique<TPan>(pan));
}

void RecordWheelZoom(THistoryList& history, int32_t newVertical, int32_t newHorizontal, double oldZoom, double newZoom)
{
    // The grown record keeps its first old zoom and positions; for example, steps from 1.0 to 1.25
    // and then to 1.5 make one record from 1.0 to 1.5. Apply runs it again so the view takes the
    // new values.
    if (auto* last = static_cast<TZoom*>(history.RecordToMergeInto(HistoryKind::Zoom))) {
        last->newVertical = newVertical;
        last->newHorizontal = newHorizontal;
        last->newZoom = newZoom;
        history.Apply(*last);
        return;
    }
    // `oldZoom` is used only here, for a fresh record.
    AddZoom(history, newVertical, newHorizontal, oldZoom, newZoom);
}

void AddZoom(THistoryList& history, int32_t newVertical, int32_t newHorizontal, double oldZoom, double newZoom)
{
    // The old positions are the owner's present ones, read before Add runs the record; vertical
    // (1) comes first to match TZoom's argument order.
    const HistoryOwner& owner = history.owner();
    history.Add(std::make_unique<TZoom>(owner.trackBarPosition(1), owner.trackBarPosition(0), newVertical,
                                        newHorizontal, oldZoom, newZoom),
                true);
}

} // namespace tevra::model
