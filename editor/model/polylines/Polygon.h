// DPolygon: a closed outlined figure (kind 1), the polyline with its closing segment; also the
// base of filled polygons, constructions and fragments.
#pragma once

#include "editor/model/polylines/Polyline.h"

namespace tevra::model {

class DPolygon : public DPolyline {
public:
    uint8_t kind() const override { return kKindPolygon; }
    bool isOpenFigure() const override { return false; }
    bool isClosedFigure() const override { return true; }
    int32_t MinPointCount() const override { return 3; }
    int IsClosed() const override { return 1; }

    // The polyline's segments, then the closing segment (a hit there remembers segment 0).
    bool HitOutline(const DShape& shape, WorldPoint point) const override;
    // True when the world point lies inside the ring of key points (even-odd rule along the
    // vertical through the point, borders included).
    bool ContainsPoint(WorldPoint point) const;

    void drawBody(DShape& shape, Canvas& canvas) override;
    // Segment n - 1 is the closing segment, from the last vertex to the first.
    void DrawSegmentHandle(DShape& shape, Canvas& canvas, int i) override;
};

} // namespace tevra::model
