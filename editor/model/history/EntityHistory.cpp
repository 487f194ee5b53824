// The entity records of the history and the helpers that make them.
#include "editor/model/history/EntityHistory.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/objects/Object.h"
#include "editor/model/texts/Text.h"

#include <cmath>
#include <set>

namespace tevra::model {

namespace {

DShape& DocumentOf(HistoryOwner& owner)
{
    DShape* shape = owner.historyDocument();
    if (!shape)
        throw std::logic_error("history record applied without a document");
    return *shape;
}

// The entity's vertices and key points set, the objects on it placed again and its bounds
// renewed; the layers' sorted lists are left for the caller.
void SetVertices(DShape& shape, DEntity& entity, const PointArray& vertices)
{
    entity.vertices() = vertices;
    auto& keyPoints = entity.keyPoints();
    for (size_t i = 0; i < vertices.size() && i < keyPoints.size(); ++i)
        if (keyPoints[i] && keyPoints[i]->position)
            *keyPoints[i]->position = vertices[i];
    // The objects on a polyline sit at fractions of its segments: they follow the vertices.
    for (DEntity* object : entity.inLineObjects())
        object->placeOnOwner(shape);
    entity.calcBounds();
    entity.calcScreenBounds(shape);
}

// A follower's bound records renewed and its layers marked for sorting: sorting a layer of
// 20 000 entries once per moved entity would make undoing a large selection crawl.
void RefreshBoundsLater(DShape& shape, DEntity& entity)
{
    if (entity.boundRecord())
        entity.boundRecord()->setRect(entity.calcIndexBounds(shape));
    if (DEntity* caption = entity.caption(); caption && caption->boundRecord())
        caption->boundRecord()->setRect(caption->calcIndexBounds(shape));
    std::vector<int> layers;
    CollectAffectedLayers(entity, layers);
    for (int number : layers)
        shape.layer(number).markUnsorted();
}

// The entity reindexed, and every layer a follower left unsorted sorted again once.
void ReindexWithFollowers(DShape& shape, DEntity& entity)
{
    entity.reindex(shape);
    for (int number = 0; number < kLayerCount; ++number) {
        DLayer& layer = shape.layer(number);
        if (!layer.sorted()) {
            layer.BuildIndex(false, shape);
            layer.CollectVisibleInView(shape);
        }
    }
}

void SetAngle(DEntity& entity, double angle)
{
    if (auto* object = dynamic_cast<DObject*>(&entity))
        object->setAngle(static_cast<float>(angle));
    else if (auto* text = dynamic_cast<DText*>(&entity))
        text->textParams().angle = static_cast<int16_t>(std::nearbyint(angle));
}

// The entry of the entity in its own layer emptied, when the entry still holds it.
void EmptyLayerEntry(DShape& shape, DEntity& entity)
{
    DLayer& layer = shape.layer(entity.layerNumber());
    const int32_t index = entity.listIndex() - 1;
    if (index >= 0 && index < layer.Count() && layer.GetEntity(index) == &entity)
        layer.EmptyEntry(index);
}

} // namespace

TMoveEntity::TMoveEntity(DEntity& e, PointArray oldPoints, PointArray newPoints, bool followFlag)
    : THistoryRecord(HistoryKind::MoveEntity),
      entity(&e),
      follow(followFlag),
      oldVertices(std::move(oldPoints)),
      newVertices(std::move(newPoints))
{}

void TMoveEntity::apply(HistoryOwner& owner, bool undo)
{
    DShape& shape = DocumentOf(owner);
    SetVertices(shape, *entity, undo ? oldVertices : newVertices);
    if (follow) {
        RefreshBoundsLater(shape, *entity);
        return;
    }
    ReindexWithFollowers(shape, *entity);
    owner.repaintScheme();
}

TRotateEntity::TRotateEntity(DEntity& e, double oldValue, double newValue)
    : THistoryRecord(HistoryKind::RotateEntity), entity(&e), oldAngle(oldValue), newAngle(newValue)
{}

void TRotateEntity::apply(HistoryOwner& owner, bool undo)
{
    SetAngle(*entity, undo ? oldAngle : newAngle);
    entity->sizeChanged(DocumentOf(owner));
    owner.repaintScheme();
}

TDeleteRestore::TDeleteRestore(std::vector<DEntity*> list, bool removedFlag)
    : THistoryRecord(HistoryKind::DeleteRestore), entities(std::move(list)), removed(removedFlag)
{
    for (DEntity* entity : entities) {
        listIndexes.push_back(entity->listIndex());
        CollectAffectedLayers(*entity, layers);
    }
}

void TDeleteRestore::apply(HistoryOwner& owner, bool undo)
{
    const bool removeThem = removed != undo;
    for (DEntity* entity : entities)
        entity->setState(kStateRemoved, removeThem);
    if (grouped && undoGroup == -1)
        return; // the last record of the change refreshes
    DShape& shape = DocumentOf(owner);
    for (int number : layers)
        shape.layer(number).CollectVisibleInView(shape);
    owner.repaintScheme();
}

void TDeleteRestore::dispose(HistoryOwner& owner, DisposeMode mode)
{
    const bool letGo = (mode == DisposeMode::NotDone && !removed) || (mode == DisposeMode::Permanent && removed);
    DShape* shape = owner.historyDocument();
    if (!letGo || !shape) {
        entities.clear();
        return;
    }
    // Ownership decides the order: an object on a pipe takes itself off its pipe when destroyed,
    // so the objects go first and a pipe destroyed later frees none of them again; a caption
    // belongs to its entity and is freed by it, never on its own.
    std::set<const DEntity*> listed(entities.begin(), entities.end());
    std::vector<DEntity*> objectsOnPipes;
    std::vector<DEntity*> others;
    for (DEntity* entity : entities) {
        if (!entity->testState(kStateRemoved))
            continue;
        if (isDerivedLayer(entity->layerNumber()) && entity->kind() != kKindInLineObject) {
            EmptyLayerEntry(*shape, *entity); // a caption: its entity frees it
            continue;
        }
        (entity->kind() == kKindInLineObject ? objectsOnPipes : others).push_back(entity);
    }
    for (auto* group : {&objectsOnPipes, &others}) {
        for (DEntity* entity : *group) {
            EmptyLayerEntry(*shape, *entity);
            for (DEntity* object : entity->inLineObjects())
                EmptyLayerEntry(*shape, *object);
            if (DEntity* caption = entity->caption())
                if (!listed.count(caption))
                    EmptyLayerEntry(*shape, *caption);
            delete entity;
        }
    }
    entities.clear();
}

TChangeColor::TChangeColor(std::vector<DEntity*> list, Colour colour)
    : THistoryRecord(HistoryKind::ChangeColor), entities(std::move(list)), newColour(colour)
{
    for (DEntity* entity : entities)
        oldColours.push_back(entity->params().penColour);
}

void TChangeColor::apply(HistoryOwner& owner, bool undo)
{
    for (size_t i = 0; i < entities.size(); ++i)
        entities[i]->setColor(undo ? oldColours[i] : newColour);
    owner.repaintScheme();
}

double EntityAngle(const DEntity& entity)
{
    if (auto* object = dynamic_cast<const DObject*>(&entity))
        return object->angle();
    if (auto* text = dynamic_cast<const DText*>(&entity))
        return text->textParams().angle;
    return 0.0;
}

void RecordMove(THistoryList& history, DEntity& entity, const PointArray& oldVertices)
{
    auto record =
        std::make_unique<TMoveEntity>(entity, oldVertices, entity.vertices(), entity.testState(kStateDependent));
    if (DShape* shape = history.document())
        entity.SaveOwnerLinkState(*shape, *record);
    history.Add(std::move(record));
}

void RecordRotate(THistoryList& history, DEntity& entity, double oldAngle)
{
    history.Add(std::make_unique<TRotateEntity>(entity, oldAngle, EntityAngle(entity)));
}

void ChangeColor(THistoryList& history, DShape& shape, const std::vector<DEntity*>& entities, Colour colour)
{
    (void)shape;
    std::vector<DEntity*> changeable;
    for (DEntity* entity : entities)
        if (!isDerivedLayer(entity->layerNumber()))
            changeable.push_back(entity);
    if (changeable.empty())
        return;
    history.Add(std::make_unique<TChangeColor>(changeable, colour), true);
}

} // namespace tevra::model
