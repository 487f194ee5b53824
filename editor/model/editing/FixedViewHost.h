// The host of a document with no window: tests, benchmarks and the tools that read, check or
// convert schemes. It stands above the editing library, whose tools every document edits with.
#pragma once

#include "editor/model/editing/EditingTools.h"
#include "editor/model/fragments/StandardEntityFactory.h"
#include "editor/model/history/HistoryWindowlessHost.h"
#include "editor/model/texts/CaptionCreation.h"

#include <memory>

namespace tevra::model {

// The windowless host with the model's own parts: the full entity factory, the text captions,
// the editing tools, and the zoom and scale changes recorded on the history when a host gives
// one. The tools that read, check or convert schemes and the tests above the tools use it.
class FixedViewHost : public HistoryWindowlessHost {
public:
    FixedViewHost(int32_t width, int32_t height)
        : HistoryWindowlessHost(width, height, StandardEntityFactory(), &StandardCaptionMaker())
    {}
    std::unique_ptr<DocumentTools> makeTools(DShape& shape) override { return MakeEditingTools(shape); }
};

} // namespace tevra::model
