// The straightening of a dragged vertex against its neighbours (with the grid hidden): the
// directions to the previous and next vertices are drawn to the axes or to the neighbouring
// segments, and where both constrain the vertex it goes to the meeting point of the two lines.
#pragma once

#include "editor/model/core/Geometry.h"

#include <functional>
#include <optional>

namespace tevra::model {

class DShape;
struct DKeyPoint;

// The vertices round a dragged one: P and N its previous and next, PP the one before P and NN
// the one after N (absent at the ends of an open polyline).
struct VertexNeighbours {
    std::optional<WorldPoint> previous;
    std::optional<WorldPoint> next;
    std::optional<WorldPoint> beforePrevious;
    std::optional<WorldPoint> afterNext;
};

// The angle tolerance (degrees) of a segment q->m.
using AngleTolerance = std::function<long double(WorldPoint q, WorldPoint m)>;

// Where the vertex dragged to m goes, by the six cases of its neighbours.
WorldPoint StraightenVertexBetween(const VertexNeighbours& around, WorldPoint m, const AngleTolerance& tolerance);

// The same for a key point of a document, with the document's tolerance.
WorldPoint StraightenDraggedVertex(const DShape& shape, const DKeyPoint& vertex, WorldPoint m);

// The meeting point of the line through p and a with the line through n and b. When the lines
// are parallel there is none: the first constraint's point a is kept.
WorldPoint IntersectConstraintLines(WorldPoint p, WorldPoint a, WorldPoint n, WorldPoint b);

} // namespace tevra::model
