// Taking and restoring the geometry of what a shape transform changes.
#include "editor/model/fragments/ShapeSnapshot.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/MovingShape.h"
#include "editor/model/fragments/Fragment.h"
#include "editor/model/objects/Object.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/texts/Text.h"

#include <unordered_set>

namespace tevra::model {

void ShapeSnapshot::add(DEntity& entity)
{
    EntityState state;
    state.entity = &entity;
    state.vertices = entity.vertices();
    for (const auto& keyPoint : entity.keyPoints())
        state.keyPoints.push_back(keyPoint && keyPoint->position ? *keyPoint->position : WorldPoint{});
    if (auto* object = dynamic_cast<DObject*>(&entity))
        state.objectAngle = object->angle();
    if (auto* text = dynamic_cast<DText*>(&entity)) {
        state.textAngle = text->textParams().angle;
        state.textHeight = text->textParams().height;
    }
    states_.push_back(std::move(state));
}

void ShapeSnapshot::addShape(DMovingShape& shape)
{
    std::unordered_set<const DEntity*> taken;
    const auto take = [&](DEntity* entity) {
        if (entity && taken.insert(entity).second)
            add(*entity);
    };
    std::vector<DEntity*> reached;
    if (auto* selection = dynamic_cast<DSelectedShape*>(&shape)) {
        for (DEntity* entity : selection->SelectedList()) {
            if (!entity)
                continue;
            reached.push_back(entity);
            reached.push_back(entity->caption());
            for (DEntity* object : entity->inLineObjects())
                reached.push_back(object);
            if (entity->kind() == kKindObject && !entity->keyPoints().empty())
                for (DKeyPoint* attached : entity->keyPoints().front()->attached)
                    if (attached && attached->owner) {
                        reached.push_back(attached->owner);
                        reached.push_back(attached->owner->caption());
                        for (DEntity* object : attached->owner->inLineObjects())
                            reached.push_back(object);
                    }
        }
    } else {
        reached = shape.allEntities();
    }
    for (DEntity* entity : reached)
        take(entity);
    for (DEntity* entity : reached)
        if (DMovingShape* nested = entity ? InsertedFragmentShape(*entity) : nullptr)
            addShape(*nested);
}

ShapeSnapshot ShapeSnapshot::Take(DMovingShape& shape)
{
    ShapeSnapshot snapshot;
    snapshot.addShape(shape);
    return snapshot;
}

void ShapeSnapshot::Restore(DShape& owner) const
{
    for (const EntityState& state : states_) {
        DEntity& entity = *state.entity;
        entity.vertices() = state.vertices;
        auto& keyPoints = entity.keyPoints();
        for (size_t i = 0; i < keyPoints.size() && i < state.keyPoints.size(); ++i)
            if (keyPoints[i] && keyPoints[i]->position)
                *keyPoints[i]->position = state.keyPoints[i];
        if (auto* object = dynamic_cast<DObject*>(&entity))
            object->setAngle(state.objectAngle);
        if (auto* text = dynamic_cast<DText*>(&entity)) {
            text->textParams().angle = state.textAngle;
            text->textParams().height = state.textHeight;
        }
    }
    // Everything placed on a pipe sits where its placement says on the restored vertices.
    for (const EntityState& state : states_) {
        for (DEntity* object : state.entity->inLineObjects())
            if (object)
                object->placeOnOwner(owner);
        if (DEntity* caption = state.entity->caption(); caption && caption->kind() == kKindInLineResText)
            caption->placeOnOwner(owner);
    }
    for (const EntityState& state : states_)
        state.entity->calcBounds();
}

} // namespace tevra::model
