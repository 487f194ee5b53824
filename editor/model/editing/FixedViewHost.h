// The host of a document with no window: tests, benchmarks and the tools that read, check or
// convert schemes. It stands above the editing library, whose tools every document edits with.
#pragma once

#include "editor/model/document/WindowlessHost.h"
#include "editor/model/editing/EditingTools.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "editor/model/history/ScaleHistory.h"
#include "editor/model/texts/CaptionCreation.h"

#include <memory>

namespace tevra::model {

// The windowless host with the model's own parts: the full entity factory, the text captions,
// the editing tools, and the zoom and scale changes recorded on the history when a host gives
// one. The tools that read, check or convert schemes and the tests above the tools use it.
class FixedViewHost : public WindowlessHost {
public:
    FixedViewHost(int32_t width, int32_t height)
        : WindowlessHost(width, height, StandardEntityFactory(), &StandardCaptionMaker())
    {}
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
    std::unique_ptr<DocumentTools> makeTools(DShape& shape) override { return MakeEditingTools(shape); }
};

} // namespace tevra::model
