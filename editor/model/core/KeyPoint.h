// Key points: one per vertex of an entity; an attached key point shares the position record of
// the key point it is attached to, so attached vertices move together.
#pragma once

#include "editor/model/core/Geometry.h"

#include <memory>
#include <vector>

namespace tevra::model {

class DEntity;

struct DKeyPoint {
    DEntity* owner = nullptr;
    DKeyPoint* connected = nullptr;   // the key point it is attached to
    std::vector<DKeyPoint*> attached; // the key points attached to it
    DKeyPoint* previous = nullptr;    // key point of the previous vertex
    std::shared_ptr<WorldPoint> position;
    DKeyPoint* next = nullptr;     // key point of the next vertex
    DKeyPoint* dragCopy = nullptr; // while dragging: the copy standing for it
};

// True when the key point is attached to nothing.
inline bool IsKeyPointFree(const DKeyPoint& keyPoint)
{
    return keyPoint.connected == nullptr;
}

// Links each key point to the ones of its neighbouring vertices, in the list's order; a closed
// figure's first and last are neighbours too.
void ChainKeyPoints(const std::vector<std::unique_ptr<DKeyPoint>>& keyPoints, bool closed);

// Points each drag copy's neighbours at their own drag copies where they have one, so that the
// copies of a dragged chain are chained to each other.
void LinkToDragCopies(const std::vector<std::unique_ptr<DKeyPoint>>& copies);

} // namespace tevra::model
