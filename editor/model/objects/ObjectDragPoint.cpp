// Where the pointer puts a dragged network object: a standalone object goes where the pointer
// is; the pointer is straightened twice round the object while it turns and, off the grid, to the
// axis of the first pipe section at the object while it moves.
#include "editor/model/objects/Object.h"

#include "editor/model/document/Shape.h"
#include "editor/model/polylines/Straighten.h"

#include <optional>

namespace tevra::model {

namespace {

// The vertex next to the end of the first pipe section joined to the object: the segment ending
// at the object starts there. None without a section at the object.
std::optional<WorldPoint> firstPipeNeighbour(const DEntity& object)
{
    if (object.keyPoints().empty())
        return std::nullopt;
    for (const DKeyPoint* end : object.keyPoints().front()->attached) {
        const DEntity* pipe = end ? end->owner : nullptr;
        if (pipe == nullptr || pipe->kind() != kKindPipe || pipe->testState(kStateRemoved))
            continue;
        const auto& ends = pipe->keyPoints();
        const PointArray& v = pipe->vertices();
        if (v.size() < 2)
            continue;
        const bool first = !ends.empty() && ends.front().get() == end;
        return first ? v[1] : v[v.size() - 2];
    }
    return std::nullopt;
}

} // namespace

WorldPoint DObject::ConstrainPoint(const DShape& /*shape*/, WorldPoint pointer)
{
    return pointer;
}

WorldPoint DObject::StraightenPointer(DShape& shape, WorldPoint pointer)
{
    if (vertices().empty())
        return pointer;
    WorldPoint straightened = pointer;
    if (testState(kStateRotating)) {
        straightened = StraightenTwice(shape, vertices().front(), pointer);
    } else if (testState(kStateMoving) && !shape.view().scale().GridShown) {
        if (const std::optional<WorldPoint> fixed = firstPipeNeighbour(*this))
            straightened = StraightenToAxis(*fixed, pointer, StraightenToleranceFor(shape, *fixed, pointer));
    }
    if (straightened != pointer)
        MovePointerTo(shape, shape.WorldToScreen(straightened));
    return straightened;
}

} // namespace tevra::model
