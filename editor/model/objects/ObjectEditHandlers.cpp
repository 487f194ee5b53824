// The select-tool handlers of DObject and DInLineObject: each hands its work to the document's
// object tool, which records what it commits in the history.
#include "editor/model/objects/Object.h"
#include "editor/model/objects/ObjectEditTool.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

void DObject::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // Every handler passes the object itself along, so the one object tool held by the document
    // serves all objects.
    shape.tools().editTools().objects().MouseDown(*this, shape, button, shift, x, y);
}

void DObject::editMouseMove(DShape& shape, int shift, int x, int y)
{
    shape.tools().editTools().objects().MouseMove(*this, shape, shift, x, y);
}

void DObject::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    shape.tools().editTools().objects().DragTo(*this, shape, canvas, x, y);
}

void DObject::endDrag(DShape& shape)
{
    shape.tools().editTools().objects().EndDrag(*this, shape);
}

void DObject::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    shape.tools().editTools().objects().MouseUp(*this, shape, button, shift, x, y);
}

void DObject::RecordObjectMove(DShape& shape, THistoryList& history, const PointArray& oldVertices)
{
    // A plain object's move is recorded from the vertices it had before, given by the caller.
    shape.tools().editTools().objects().RecordMove(*this, history, oldVertices);
}

// --- an object on a pipe ------------------------------------------------------------------------

WorldPoint DInLineObject::ConstrainPoint(const DShape& shape, WorldPoint pointer)
{
    // Unlike a plain object, whose ConstrainPoint returns the pointer unchanged, an object on a
    // pipe gets the place the tool allows on its owner.
    return shape.tools().editTools().objects().ConstrainOnOwner(*this, shape, pointer);
}

void DInLineObject::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // Only the mouse up differs for objects on pipes; press, move and drag come from DObject.
    shape.tools().editTools().objects().InLineMouseUp(*this, shape, button, shift, x, y);
}

void DInLineObject::RecordObjectMove(DShape& shape, THistoryList& history, const PointArray& /*oldVertices*/)
{
    // The old vertices are not used: the tool gets only the object and records its slide from it.
    shape.tools().editTools().objects().RecordSlide(*this, history);
}

} // namespace tevra::model
