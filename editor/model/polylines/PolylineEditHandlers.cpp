// DPolyline's select-tool handlers and vertex edits: each hands its work to the document's
// polyline tool, which records what it commits in the history.
#include "editor/model/polylines/Polyline.h"
#include "editor/model/polylines/PolylineEditTool.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/Shape.h"

namespace tevra::model {

void DPolyline::editMouseMove(DShape& shape, int shift, int x, int y)
{
    // Each handler here does no work itself; it passes this polyline and the document to the
    // polyline tool held in the document's edit tools.
    shape.tools().editTools().polylines().MouseMove(*this, shape, shift, x, y);
}

void DPolyline::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    shape.tools().editTools().polylines().DragTo(*this, shape, canvas, x, y);
}

void DPolyline::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    shape.tools().editTools().polylines().MouseDown(*this, shape, button, shift, x, y);
}

void DPolyline::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    shape.tools().editTools().polylines().MouseUp(*this, shape, button, shift, x, y);
}

void DPolyline::endDrag(DShape& shape)
{
    shape.tools().editTools().polylines().EndDrag(*this, shape);
}

// Recording goes through the tool, which receives the history list and the vertices from before
// the move.
void DPolyline::RecordEditMove(DShape& shape, THistoryList& history, const PointArray& oldVertices)
{
    shape.tools().editTools().polylines().RecordEditMove(*this, history, oldVertices);
}

// A null record is passed through unchanged to the tool, the same as in DeletePoint.
void DPolyline::InsertPoint(DShape& shape, WorldPoint point, int index, TAddDeletePoint* record)
{
    shape.tools().editTools().polylines().InsertPoint(*this, shape, point, index, record);
}

void DPolyline::DeletePoint(DShape& shape, int index, TAddDeletePoint* record)
{
    shape.tools().editTools().polylines().DeletePoint(*this, shape, index, record);
}

void DPolyline::resetEditState()
{
    // The base entity's edit state is reset first, then the seven polyline-specific state bits are
    // cleared.
    DEntity::resetEditState();
    for (int bit : {kStateDragged, kStateOutlineShown, kStateMoving, kStateRotating, kStateFrameHandle,
                    kStateVertexMove, kStateSegmentHandle})
        setState(bit, false);
}

} // namespace tevra::model
