// The select tool's release of a fragment's frame, made in editor/model/editing and held by the
// document (DShape::tools().editTools()): the own shape follows the frame, and the own shape's record and the
// frame's move are one action in the history.
#pragma once

#include "editor/model/core/Geometry.h"

namespace tevra::model {

class DFragment;
class DShape;
class THistoryList;

class FragmentEditTool {
public:
    virtual ~FragmentEditTool() = default;

    virtual void MouseUp(DFragment& fragment, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void RecordEditMove(DFragment& fragment, THistoryList& history, const PointArray& oldVertices) = 0;
};

} // namespace tevra::model
