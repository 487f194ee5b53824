// The geometry of everything a shape transform can change, taken before the transform, so that
// undoing a turn or a resize puts every vertex back exactly (turning back by the opposite angle
// or resizing back would round each vertex a second time and leave it a unit off).
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <vector>

namespace tevra::model {

class DEntity;
class DMovingShape;
class DShape;

class ShapeSnapshot {
public:
    // What a transform of the shape reaches: the entries of a selection with their captions, the
    // objects on them and the pipes attached to moved objects; every entity of a full shape; and
    // the same in the own shapes of the inserted fragments among them.
    static ShapeSnapshot Take(DMovingShape& shape);
    // Every vertex, key point, object angle and text angle and height back as taken; the
    // objects on pipes and the captions on pipes placed on their pipes again.
    void Restore(DShape& owner) const;
    size_t entityCount() const { return states_.size(); }

private:
    struct EntityState {
        DEntity* entity = nullptr;
        PointArray vertices;
        PointArray keyPoints;
        float objectAngle = 0.0f;
        int16_t textAngle = 0;
        int16_t textHeight = 0;
    };
    void add(DEntity& entity);
    void addShape(DMovingShape& shape);

    std::vector<EntityState> states_;
};

} // namespace tevra::model
