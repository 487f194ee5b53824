// What the undo history of an editor window asks of the window (`HistoryOwner`): its document,
// repainting, the changed mark, the Undo and Redo items, and for the view records the paint
// frame's trackbars, its track-scrolling switch, the pan tool's view shift and the scroll to
// both trackbars.
#pragma once

#include "editor/model/history/HistoryRecord.h"

namespace tevra::app {

class TfrmEdMain;

class EditorHistoryOwner : public model::HistoryOwner {
public:
    explicit EditorHistoryOwner(TfrmEdMain& window) : window_(window) {}

    model::DShape* historyDocument() override;
    void repaintScheme() override;
    void setSchemeChanged() override;
    void enableUndoRedo(bool canUndo, bool canRedo) override;
    void restoreDefaultCursor() override;
    void applyScale() override;

    int32_t trackBarPosition(int orientation) const override;
    void setTrackBarPosition(int orientation, int32_t position) override;
    bool trackScrolling() const override;
    void setTrackScrolling(bool on) override;
    void rememberTrackBarPositions() override;
    void shiftView(const model::PanRecord& pan, bool backToStart) override;
    void scrollToTrackBars() override;

private:
    TfrmEdMain& window_;
};

} // namespace tevra::app
