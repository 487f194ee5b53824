// The select tool on a network object: a move with the pipe ends and the caption following (one
// group in the history), a turn in rotate mode (kind 6), a slide of an object along its pipe
// (kind 4), a right press cancelling; the drag outline drawn in not-XOR.
#pragma once

#include "editor/model/document/InLinePlacement.h"
#include "editor/model/objects/ObjectEditTool.h"

namespace tevra::model {

class ObjectEditing : public ObjectEditTool {
public:
    void MouseDown(DObject& object, DShape& shape, int button, int shift, int x, int y) override;
    void MouseMove(DObject& object, DShape& shape, int shift, int x, int y) override;
    void MouseUp(DObject& object, DShape& shape, int button, int shift, int x, int y) override;
    void DragTo(DObject& object, DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void EndDrag(DObject& object, DShape& shape) override;
    void RecordMove(DObject& object, THistoryList& history, const PointArray& oldVertices) override;
    WorldPoint ConstrainOnOwner(DInLineObject& object, const DShape& shape, WorldPoint pointer) override;
    void InLineMouseUp(DInLineObject& object, DShape& shape, int button, int shift, int x, int y) override;
    void RecordSlide(DInLineObject& object, THistoryList& history) override;

private:
    // The angle the object shows while it is dragged or turned (one drag at a time).
    double dragAngle_ = 0.0;
    // The place an object on a pipe had before its slide.
    DInLinePlacement placementBeforeSlide_;
};

} // namespace tevra::model
