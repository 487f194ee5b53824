// The view records of an editor window's history: trackbar moves, scale changes, pans, zooms
// and moves of both trackbars. The window's commands record them through `ViewHistory`; the
// window's `ApplyViewRecord` is their do and undo handler.
//
// `ViewRecordList` is the window's history until the scheme's full undo history takes its
// place: it keeps the view records with a cursor, undoes and redoes them, and drops the redo
// part when a new record comes.
#pragma once

#include "editor/model/document/ScaleParams.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tevra::app {

// The pan being dragged: the trackbar positions at its start and the offsets in world units.
struct PanRecord {
    int32_t startHorizontal = 0;
    int32_t startVertical = 0;
    int32_t horizontalOffset = 0;
    int32_t verticalOffset = 0;
};

enum class ViewRecordKind : uint8_t { TrackBarMove = 1, ScaleChange = 2, Pan = 3, Zoom = 5, ScrollBoth = 10 };

struct ViewRecord {
    ViewRecordKind kind = ViewRecordKind::TrackBarMove;
    // TrackBarMove: the trackbar by orientation (0 horizontal, 1 vertical) and its positions.
    int orientation = 0;
    int32_t oldPosition = 0;
    int32_t newPosition = 0;
    // Zoom and ScrollBoth: both trackbar positions before and after; Zoom: the zoom factors.
    int32_t oldHorizontal = 0;
    int32_t oldVertical = 0;
    int32_t newHorizontal = 0;
    int32_t newVertical = 0;
    double oldZoom = 0.0;
    double newZoom = 0.0;
    // ScaleChange: the scale records.
    model::DScaleParams oldScale;
    model::DScaleParams newScale;
    // Pan.
    PanRecord pan;
};

class ViewHistory {
public:
    virtual ~ViewHistory() = default;
    virtual bool recording() const = 0;
    // Forgets the undone records.
    virtual void DropRedo() = 0;
    // The newest done record; none when nothing is done.
    virtual ViewRecord* Last() = 0;
    // Appends a record; with `runDo` its do handler runs.
    virtual void Add(const ViewRecord& record, bool runDo) = 0;
    // Runs the do handler of a record already in the history (after it was changed in place).
    virtual void Apply(ViewRecord& record) = 0;
};

class ViewRecordList : public ViewHistory {
public:
    // The handler runs a record forward (undo false) or backward (undo true).
    using Handler = std::function<void(ViewRecord& record, bool undo)>;

    explicit ViewRecordList(Handler handler) : handler_(std::move(handler)) {}

    bool recording() const override { return recording_; }
    void DropRedo() override;
    ViewRecord* Last() override;
    void Add(const ViewRecord& record, bool runDo) override;
    void Apply(ViewRecord& record) override;

    bool CanUndo() const { return cursor_ >= 0; }
    bool CanRedo() const { return cursor_ + 1 < static_cast<int>(records_.size()); }
    void Undo();
    void Redo();
    // The index of the newest done record, -1 when none.
    int cursor() const { return cursor_; }
    const std::vector<ViewRecord>& records() const { return records_; }

private:
    void replay(ViewRecord& record, bool undo);

    Handler handler_;
    std::vector<ViewRecord> records_;
    int cursor_ = -1;
    bool recording_ = true;
};

} // namespace tevra::app
