// The select tool's release of a fragment's frame: the own shape follows the move, turn or resize
// of the frame, and the own shape's record and the frame's move are one action.
#pragma once

#include "editor/model/document/MovingShape.h"
#include "editor/model/fragments/FragmentEditTool.h"
#include "editor/model/fragments/ShapeSnapshot.h"
#include "editor/model/fragments/ShapeTransforms.h"

#include <cstdint>
#include <optional>

namespace tevra::model {

class FragmentEditing : public FragmentEditTool {
public:
    void MouseUp(DFragment& fragment, DShape& shape, int button, int shift, int x, int y) override;
    void RecordEditMove(DFragment& fragment, THistoryList& history, const PointArray& oldVertices) override;

private:
    // What the release carries along, kept until the frame's move is recorded with it.
    enum class Edit { None, Move, Rotate, Resize };
    Edit pendingEdit_ = Edit::None;
    ShapeReference<DMovingShape> editShape_;
    std::optional<ShapeSnapshot> before_;
    WorldPoint rotatePoint_;
    WorldPoint rotateCentre_;
    ShapeScaleArgs scale_;
};

} // namespace tevra::model
