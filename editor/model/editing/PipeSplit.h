// Re-attaching an end of a pipe section to another object (one kind 9 record while a history
// records), and splitting a section in two at an object dropped on one of its vertices (the two
// creations and the old section's deletion one group).
#pragma once

#include "editor/model/objects/ObjectEditTool.h"

namespace tevra::model {

class PipeSplitting : public PipeEditTool {
public:
    void ReattachEnd(DPipe& pipe, DShape& shape, int end, DObject& target) override;
    std::vector<DPipe*> SplitAtVertex(DPipe& pipe, DShape& shape, int k, DObject& target) override;
};

} // namespace tevra::model
