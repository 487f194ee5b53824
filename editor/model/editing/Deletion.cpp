// Deleting entities, and recording created ones, as one history record of kind 7: each entity
// goes with its caption and the objects on it, and an object with the pipe sections attached to
// it (with their objects and captions). The Status of every record changes with them (3 when
// deleted, 1 when added) and is written back by undo.
#include "editor/model/editing/EditingTools.h"

#include "editor/model/document/Shape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/polylines/Polyline.h"

#include <algorithm>
#include <set>

namespace tevra::model {

namespace {

// Gathers the entities of one deletion into its record, each once.
class DeletionCollector {
public:
    DeletionCollector(DShape& shape, TDeleteRestore& record, bool remove)
        : shape_(shape), record_(record), remove_(remove)
    {}

    // The entity and its caption: owner-link and Status states, list indexes, the removed bit.
    void collect(DEntity& entity)
    {
        if (!taken_.insert(&entity).second)
            return;
        CollectAffectedLayers(entity, layers_);
        entity.SaveOwnerLinkState(shape_, record_);
        entity.SaveDeletionState(shape_, record_, remove_);
        take(entity);
        if (DEntity* caption = entity.caption(); caption != nullptr && taken_.insert(caption).second) {
            caption->SaveOwnerLinkState(shape_, record_);
            caption->SaveDeletionState(shape_, record_, remove_);
            take(*caption);
        }
    }

    // The objects on a polyline that are still in use.
    void collectObjectsOn(DEntity& polyline)
    {
        for (DEntity* object : polyline.inLineObjects())
            if (object != nullptr && !object->testState(kStateRemoved))
                collect(*object);
    }

    // The polylines (pipe sections) attached to the entity's key points, with their objects.
    void collectAttachedPolylines(DEntity& entity)
    {
        std::vector<DEntity*> attached;
        for (const auto& keyPoint : entity.keyPoints())
            for (const DKeyPoint* other : keyPoint->attached)
                if (other->owner != nullptr && other->owner != &entity &&
                    std::find(attached.begin(), attached.end(), other->owner) == attached.end())
                    attached.push_back(other->owner);
        for (DEntity* owner : attached) {
            if (owner->testState(kStateRemoved) || dynamic_cast<DPolyline*>(owner) == nullptr)
                continue;
            collect(*owner);
            collectObjectsOn(*owner);
        }
    }

    const std::vector<int>& layers() const { return layers_; }
    bool empty() const { return layers_.empty(); }

private:
    void take(DEntity& entity)
    {
        record_.entities.push_back(&entity);
        record_.listIndexes.push_back(entity.listIndex());
        if (remove_)
            entity.setState(kStateRemoved, true);
    }

    DShape& shape_;
    TDeleteRestore& record_;
    bool remove_;
    std::set<const DEntity*> taken_;
    std::vector<int> layers_;
};

bool listedInItsLayer(const DShape& shape, const DEntity& entity)
{
    const DLayer& layer = shape.layer(entity.layerNumber());
    const int32_t index = entity.listIndex() - 1;
    return index >= 0 && index < layer.Count() && layer.GetEntity(index) == &entity;
}

} // namespace

bool DeleteOrRecordEntities(DShape& shape, bool remove, const std::vector<DEntity*>& list)
{
    auto record = std::make_unique<TDeleteRestore>(std::vector<DEntity*>{}, remove);
    record->layers.clear();
    DeletionCollector collector(shape, *record, remove);
    for (DEntity* entity : list) {
        if (entity == nullptr || !listedInItsLayer(shape, *entity) || entity->testState(kStateRemoved) ||
            !entity->canDeleteAlone())
            continue;
        collector.collect(*entity);
        collector.collectObjectsOn(*entity);
        collector.collectAttachedPolylines(*entity);
    }
    if (collector.empty())
        return false; // nothing deletable: no record
    record->layers = collector.layers();
    for (int number : record->layers) {
        shape.layer(number).BuildIndex(false, shape);
        shape.layer(number).CollectVisibleInView(shape);
    }
    if (THistoryList* history = shape.host().history())
        history->Add(std::move(record));
    else
        ApplyRecordStates(record->states.get(), false); // no history: the Status changes all the same
    return true;
}

} // namespace tevra::model
