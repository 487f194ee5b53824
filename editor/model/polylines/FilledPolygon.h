// DFilledPolygon: a polygon filled with its pen colour (kind 2, layer 1); a point inside it
// hits it.
#pragma once

#include "editor/model/polylines/Polygon.h"

namespace tevra::model {

class DFilledPolygon : public DPolygon {
public:
    uint8_t kind() const override { return kKindFilledPolygon; }
    // The outline as a polygon's, and when it misses, any point inside.
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;
    // Filled with a solid brush of the pen colour (the fill colour is not used for the body).
    void drawBody(DShape& shape, Canvas& canvas) override;
};

} // namespace tevra::model
