// The scale change record: the document's whole scale record before and after a zoom or a scale
// chosen in the grid dialog. Zoom steps that follow one another grow one record.
#pragma once

#include "editor/model/view/ScaleParams.h"
#include "editor/model/history/HistoryList.h"

namespace tevra::model {

class TScaleChange : public THistoryRecord {
public:
    TScaleChange(const DScaleParams& before, const DScaleParams& after);
    void apply(HistoryOwner& owner, bool undo) override;

    DScaleParams oldScale;
    DScaleParams newScale;
};

// A zoom change: merged into the scale record at the history's cursor when there is one (the redo
// tail is dropped first, so an undone record is never grown); otherwise a new record, added only
// with addToHistory.
void RecordZoomChange(THistoryList& history, const DScaleParams& before, const DScaleParams& after, bool addToHistory);
// A scale chosen in the grid dialog: always a record of its own.
void AddScaleChange(THistoryList& history, const DScaleParams& before, const DScaleParams& after);

} // namespace tevra::model
