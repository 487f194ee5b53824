// The select tool on a polyline: the hover test (vertex, segment handle, frame handle), the press
// that starts a drag (vertex, segment, whole figure, rotation, frame resize) or inserts, deletes
// or detaches a vertex, the drag drawn as an XOR outline, the release that commits and records
// it, and the vertex edits with their records.
#pragma once

#include "editor/model/polylines/PolylineEditTool.h"

namespace tevra::model {

class PolylineEditing : public PolylineEditTool {
public:
    void MouseMove(DPolyline& line, DShape& shape, int shift, int x, int y) override;
    void DragTo(DPolyline& line, DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void MouseDown(DPolyline& line, DShape& shape, int button, int shift, int x, int y) override;
    void MouseUp(DPolyline& line, DShape& shape, int button, int shift, int x, int y) override;
    void EndDrag(DPolyline& line, DShape& shape) override;
    void RecordEditMove(DPolyline& line, THistoryList& history, const PointArray& oldVertices) override;
    void InsertPoint(DPolyline& line, DShape& shape, WorldPoint point, int index, TAddDeletePoint* record) override;
    void DeletePoint(DPolyline& line, DShape& shape, int index, TAddDeletePoint* record) override;
};

} // namespace tevra::model
