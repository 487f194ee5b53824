// The select tool's editing of network objects and pipe sections, made in editor/model/editing
// and held by the document (DShape::tools().editTools()): the edit handlers of DObject and DInLineObject,
// and the re-attachment and split of a section, hand their work to it, since each is recorded in
// the history.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <vector>

namespace tevra::model {

class Canvas;
class DInLineObject;
class DObject;
class DPipe;
class DShape;
class THistoryList;

class ObjectEditTool {
public:
    virtual ~ObjectEditTool() = default;

    // A network object's handlers: a move, a turn in rotate mode, a cancel.
    virtual void MouseDown(DObject& object, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void MouseMove(DObject& object, DShape& shape, int shift, int x, int y) = 0;
    virtual void MouseUp(DObject& object, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void DragTo(DObject& object, DShape& shape, Canvas& canvas, int32_t x, int32_t y) = 0;
    virtual void EndDrag(DObject& object, DShape& shape) = 0;
    // A committed move (kind 0).
    virtual void RecordMove(DObject& object, THistoryList& history, const PointArray& oldVertices) = 0;
    // An object on a pipe's: it slides along the pipe and records its new place (kind 4).
    virtual WorldPoint ConstrainOnOwner(DInLineObject& object, const DShape& shape, WorldPoint pointer) = 0;
    virtual void InLineMouseUp(DInLineObject& object, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void RecordSlide(DInLineObject& object, THistoryList& history) = 0;
};

class PipeEditTool {
public:
    virtual ~PipeEditTool() = default;

    // DPipe::ReattachEnd and DPipe::SplitAtVertex.
    virtual void ReattachEnd(DPipe& pipe, DShape& shape, int end, DObject& target) = 0;
    virtual std::vector<DPipe*> SplitAtVertex(DPipe& pipe, DShape& shape, int k, DObject& target) = 0;
};

} // namespace tevra::model
