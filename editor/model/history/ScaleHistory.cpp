// The scale change record and its merging into the window's history.
#include "editor/model/history/ScaleHistory.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

TScaleChange::TScaleChange(const DScaleParams& before, const DScaleParams& after)
    : THistoryRecord(HistoryKind::ScaleChange), oldScale(before), newScale(after)
{}

void TScaleChange::apply(HistoryOwner& owner, bool undo)
{
    if (DShape* shape = owner.historyDocument())
        shape->view().scale() = undo ? oldScale : newScale;
    owner.applyScale();
}

void RecordZoomChange(THistoryList& history, const DScaleParams& before, const DScaleParams& after, bool addToHistory)
{
    if (!history.recordingEnabled())
        return; // the zoom of an undo or redo is that record's own change
    if (auto* last = static_cast<TScaleChange*>(history.RecordToMergeInto(HistoryKind::ScaleChange))) {
        last->newScale = after;
        return;
    }
    if (addToHistory)
        history.Add(std::make_unique<TScaleChange>(before, after));
}

void AddScaleChange(THistoryList& history, const DScaleParams& before, const DScaleParams& after)
{
    history.Add(std::make_unique<TScaleChange>(before, after));
}

} // namespace tevra::model
