// The editor window's side of its undo history.
#include "editor/app/main/windows/WindowHistory.h"

#include "editor/app/main/windows/EditorWindow.h"
#include "editor/model/document/DocumentHost.h"

#include <QAction>
#include <QSlider>

namespace tevra::app {

namespace {

// Orientation 0 gives the horizontal trackbar and any other value the vertical one. The paint
// frame must exist: unlike historyDocument and repaintScheme, the view-record methods below do not
// check it for null.
QSlider* trackBarOf(const TfrmEdMain& window, int orientation)
{
    return orientation == 0 ? window.frmPaint()->scbrHorz() : window.frmPaint()->scbrVert();
}

} // namespace

// Null while the window has no paint frame, so the history has no document to work on then.
model::DShape* EditorHistoryOwner::historyDocument()
{
    return window_.frmPaint() != nullptr ? window_.frmPaint()->Shape() : nullptr;
}

void EditorHistoryOwner::repaintScheme()
{
    if (window_.frmPaint() != nullptr)
        window_.frmPaint()->RepaintDocument();
}

void EditorHistoryOwner::setSchemeChanged()
{
    window_.Changed = 1;
}

// Both items are found by object name, and a missing item is skipped, so each flag only reaches
// the items the menu actually has.
void EditorHistoryOwner::enableUndoRedo(bool canUndo, bool canRedo)
{
    if (QAction* undo = window_.menuItem("mnUndo"))
        undo->setEnabled(canUndo);
    if (QAction* redo = window_.menuItem("mnRedo"))
        redo->setEnabled(canRedo);
}

void EditorHistoryOwner::restoreDefaultCursor()
{
    // The wait cursor of a long change goes; the pan tool keeps its own move cursor.
    window_.Host().setCursor(model::CursorShape::Default);
}

void EditorHistoryOwner::applyScale()
{
    window_.ApplyScale();
}

// Reads the trackbar's current value. setTrackBarPosition sets it back when a view record replays.
int32_t EditorHistoryOwner::trackBarPosition(int orientation) const
{
    return trackBarOf(window_, orientation)->value();
}

void EditorHistoryOwner::setTrackBarPosition(int orientation, int32_t position)
{
    // The trackbar's change handler scrolls (and records nothing while a record replays).
    trackBarOf(window_, orientation)->setValue(position);
}

bool EditorHistoryOwner::trackScrolling() const
{
    return window_.frmPaint()->TrackScrolling;
}

void EditorHistoryOwner::setTrackScrolling(bool on)
{
    window_.frmPaint()->TrackScrolling = on;
}

// Index 0 holds the horizontal trackbar and index 1 the vertical one, the same mapping as
// orientation in trackBarOf.
void EditorHistoryOwner::rememberTrackBarPositions()
{
    TfrmPaint& frame = *window_.frmPaint();
    frame.TrackBarPositions[0] = frame.scbrHorz()->value();
    frame.TrackBarPositions[1] = frame.scbrVert()->value();
}

// The view shift itself is the pan tool's. backToStart is passed straight on to it.
void EditorHistoryOwner::shiftView(const model::PanRecord& pan, bool backToStart)
{
    window_.ShiftImage().ShiftView(pan, backToStart);
}

void EditorHistoryOwner::scrollToTrackBars()
{
    window_.frmPaint()->ScrollToTrackBars();
}

} // namespace tevra::app
