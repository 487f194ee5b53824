// History records of the view: a trackbar moved, the view panned, a zoom (with both trackbars),
// both trackbars moved together. They act on the window's paint frame through its HistoryOwner;
// the helpers below grow the record at the history's cursor for continuous scrolling and zooming.
#pragma once

#include "editor/model/history/HistoryList.h"

#include <cstdint>

namespace tevra::model {

// One trackbar moved. Its handler sets the position; the scroll that the change causes is not
// recorded again, since nothing records while the history replays a record.
class TTrackBarMove : public THistoryRecord {
public:
    TTrackBarMove(int orientation, int32_t oldPosition, int32_t newPosition);
    void apply(HistoryOwner& owner, bool undo) override;

    int orientation; // 0 horizontal, 1 vertical
    int32_t oldPosition;
    int32_t newPosition;
};

// The view dragged by the pan tool.
class TPan : public THistoryRecord {
public:
    explicit TPan(const PanRecord& pan);
    void apply(HistoryOwner& owner, bool undo) override;

    PanRecord pan;
};

// A zoom about a point: both trackbars and the zoom factor.
class TZoom : public THistoryRecord {
public:
    TZoom(int32_t oldVertical, int32_t oldHorizontal, int32_t newVertical, int32_t newHorizontal, double oldZoom,
          double newZoom);
    void apply(HistoryOwner& owner, bool undo) override;

    int32_t oldVertical;
    int32_t oldHorizontal;
    int32_t newVertical;
    int32_t newHorizontal;
    double oldZoom;
    double newZoom;
};

// Both trackbars moved at once.
class TScrollBoth : public THistoryRecord {
public:
    TScrollBoth(int32_t oldHorizontal, int32_t oldVertical, int32_t newHorizontal, int32_t newVertical);
    void apply(HistoryOwner& owner, bool undo) override;

    int32_t oldHorizontal;
    int32_t oldVertical;
    int32_t newHorizontal;
    int32_t newVertical;
};

// --- recording the view changes ----------------------------------------------------------------
// Nothing is recorded while recording is off or while the history itself replays a record.

// A trackbar moved from `oldPosition` to `newPosition`: consecutive moves of one trackbar grow the
// record at the cursor; otherwise a new record.
void RecordTrackBarMove(THistoryList& history, int orientation, int32_t oldPosition, int32_t newPosition);
// Both trackbars moved: consecutive moves grow the record at the cursor.
void RecordScrollBoth(THistoryList& history, int32_t oldHorizontal, int32_t oldVertical, int32_t newHorizontal,
                      int32_t newVertical);
// A pan that moved the view.
void RecordPan(THistoryList& history, const PanRecord& pan);
// A zoom step of the wheel: the zoom record at the cursor takes the new positions and factor and
// runs again; otherwise a new record (the old values are the present ones) is added and run.
void RecordWheelZoom(THistoryList& history, int32_t newVertical, int32_t newHorizontal, double oldZoom, double newZoom);
// A zoom of its own (zoom all, the zoom frame): a new record, added and run; never merged.
void AddZoom(THistoryList& history, int32_t newVertical, int32_t newHorizontal, double oldZoom, double newZoom);

} // namespace tevra::model
