// Which entities a rubber-band frame catches: those inside it, and on the figure layers those
// whose outline crosses one of its edges.
#pragma once

#include "editor/model/core/Geometry.h"

#include <vector>

namespace tevra::model {

class DEntity;
class DShape;

// A frame in world units, top above bottom.
struct WorldFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// True when the segment from a to b meets an edge of the frame.
bool segmentMeetsFrame(WorldPoint a, WorldPoint b, const WorldFrame& frame);

// True when the entity's world bounds lie within the frame or one of its segments (key point to
// the next; closed figures include the closing segment) meets an edge of the frame.
bool frameCatchesOutline(const DEntity& entity, const WorldFrame& frame);

// The not yet selected entities the document's frame catches, p1 and p2 being its corners in
// view pixels: on the figure layers (and polylines and polygons of layer 3) those inside it or
// whose outline crosses it, elsewhere those whose bounds meet it.
std::vector<DEntity*> EntitiesInFrame(DShape& shape, PixelPoint p1, PixelPoint p2);

} // namespace tevra::model
