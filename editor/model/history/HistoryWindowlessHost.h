// The windowless host at the history's level: the document's host of document/WindowlessHost.h
// whose zoom and scale changes go to the history when the host gives one. The full windowless
// host (editing/FixedViewHost.h) is this host with the model's own parts and tools; the tests of
// the folders between the history and the tools use it with no tools.
#pragma once

#include "editor/model/document/WindowlessHost.h"
#include "editor/model/history/ScaleHistory.h"

namespace tevra::model {

class HistoryWindowlessHost : public WindowlessHost {
public:
    using WindowlessHost::WindowlessHost;
    void recordZoomChange(const DScaleParams& before, const DScaleParams& after, bool addToHistory) override
    {
        if (THistoryList* list = history())
            RecordZoomChange(*list, before, after, addToHistory);
    }
    void addScaleChange(const DScaleParams& before, const DScaleParams& after) override
    {
        if (THistoryList* list = history())
            AddScaleChange(*list, before, after);
    }
};

} // namespace tevra::model
