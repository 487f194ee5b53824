// The select tool's editing of polylines and the kinds built on them, made in editor/model/editing
// and held by the document (DShape::tools().editTools()): DPolyline's edit handlers and vertex edits hand
// their work to it, since a committed edit is recorded in the history.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>

namespace tevra::model {

class Canvas;
class DPolyline;
class DShape;
class TAddDeletePoint;
class THistoryList;

class PolylineEditTool {
public:
    virtual ~PolylineEditTool() = default;

    // The hover test, the drag, the press, the release and the cancel of DPolyline's handlers.
    virtual void MouseMove(DPolyline& line, DShape& shape, int shift, int x, int y) = 0;
    virtual void DragTo(DPolyline& line, DShape& shape, Canvas& canvas, int32_t x, int32_t y) = 0;
    virtual void MouseDown(DPolyline& line, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void MouseUp(DPolyline& line, DShape& shape, int button, int shift, int x, int y) = 0;
    virtual void EndDrag(DPolyline& line, DShape& shape) = 0;
    // A committed move of the polyline (kind 0).
    virtual void RecordEditMove(DPolyline& line, THistoryList& history, const PointArray& oldVertices) = 0;
    // DPolyline::InsertPoint and DeletePoint: with no record a user action that records itself.
    virtual void InsertPoint(DPolyline& line, DShape& shape, WorldPoint point, int index, TAddDeletePoint* record) = 0;
    virtual void DeletePoint(DPolyline& line, DShape& shape, int index, TAddDeletePoint* record) = 0;
};

} // namespace tevra::model
