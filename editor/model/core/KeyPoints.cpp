// Key points of an entity: building, storing, connecting and detaching, and the dependent and
// drag machinery shared by all entity classes.
#include "editor/model/core/Entity.h"

#include <algorithm>

namespace tevra::model {

namespace {

// The class-wide last drag position shared by the classes that do not keep their own.
WorldPoint sharedDragPoint;
} // namespace

void ChainKeyPoints(const std::vector<std::unique_ptr<DKeyPoint>>& keyPoints, bool closed)
{
    const size_t n = keyPoints.size();
    for (size_t i = 0; i < n; ++i) {
        // Builds an open chain: the first key point has no previous and the last has no next, so
        // three key points link as 0 <-> 1 <-> 2.
        keyPoints[i]->previous = i > 0 ? keyPoints[i - 1].get() : nullptr;
        keyPoints[i]->next = i + 1 < n ? keyPoints[i + 1].get() : nullptr;
    }
    // Closing needs at least two key points, so a single key point is never linked to itself; with
    // three, key point 2's next becomes 0.
    if (closed && n > 1) {
        keyPoints.front()->previous = keyPoints.back().get();
        keyPoints.back()->next = keyPoints.front().get();
    }
}

void LinkToDragCopies(const std::vector<std::unique_ptr<DKeyPoint>>& copies)
{
    // Only neighbours that have a drag copy of their own are redirected; the others still point at
    // the real key points.
    for (const auto& copy : copies) {
        if (copy->previous && copy->previous->dragCopy)
            copy->previous = copy->previous->dragCopy;
        if (copy->next && copy->next->dragCopy)
            copy->next = copy->next->dragCopy;
    }
}

void DEntity::buildKeyPoints()
{
    // Links to other entities are undone before the old key points are destroyed, because other
    // key points hold raw pointers into them.
    detachAllKeyPoints();
    keyPoints_.clear();
    for (const WorldPoint& vertex : params_.vertices) {
        auto keyPoint = std::make_unique<DKeyPoint>();
        keyPoint->owner = this;
        // Each new key point starts with its own position record, holding a copy of its vertex.
        keyPoint->position = std::make_shared<WorldPoint>(vertex);
        keyPoints_.push_back(std::move(keyPoint));
    }
    ChainKeyPoints(keyPoints_, isClosedFigure());
}

void DEntity::storeKeyPoints()
{
    // The vertices take the key points' current positions, which may be shared with attached key
    // points, and the bounds are recalculated from them.
    params_.vertices.resize(keyPoints_.size());
    for (size_t i = 0; i < keyPoints_.size(); ++i)
        params_.vertices[i] = *keyPoints_[i]->position;
    calcBounds();
}

void DEntity::resetKeyPointPositions()
{
    // Text and in-line objects keep their key point positions as they are.
    if (params_.kind == kKindText || params_.kind == kKindInLineObject)
        return;
    // The shorter of the two lists sets how many positions are reset.
    const size_t n = std::min(keyPoints_.size(), params_.vertices.size());
    for (size_t i = 0; i < n; ++i)
        *keyPoints_[i]->position = params_.vertices[i];
}

void DEntity::ConnectKeyPoints(DKeyPoint& own, DKeyPoint& target)
{
    // A key point that is already attached is detached first, so it appears in the attached list
    // of only one target.
    if (own.connected)
        DisconnectKeyPoint(*own.connected, own);
    own.connected = &target;
    // Sharing the target's position record is what makes both vertices move together from now on.
    own.position = target.position;
    target.attached.push_back(&own);
    // Key points already attached to own are moved onto the target's record as well, and their
    // owners store the new vertex. They stay in own's attached list.
    for (DKeyPoint* attached : own.attached) {
        attached->position = target.position;
        attached->owner->storeKeyPoints();
    }
    own.owner->storeKeyPoints();
}

void DEntity::DisconnectKeyPoint(DKeyPoint& target, DKeyPoint& attached)
{
    auto found = std::find(target.attached.begin(), target.attached.end(), &attached);
    // A key point that is not in the target's list is left unchanged.
    if (found == target.attached.end())
        return;
    attached.connected = nullptr;
    // The detached key point gets a fresh copy of the shared position, so it stays where it was
    // but no longer moves with the target.
    attached.position = std::make_shared<WorldPoint>(*target.position);
    target.attached.erase(found);
}

void DEntity::detachAllKeyPoints()
{
    for (auto& keyPoint : keyPoints_) {
        if (keyPoint->connected)
            DisconnectKeyPoint(*keyPoint->connected, *keyPoint);
        // Each call removes the front entry, so the loop ends once the list is empty.
        while (!keyPoint->attached.empty())
            DisconnectKeyPoint(*keyPoint, *keyPoint->attached.front());
    }
}

void DEntity::collectDependents(DShape& shape)
{
    dependents_.clear();
    for (auto& copy : dragCopies_) {
        for (DKeyPoint* attached : copy->attached) {
            DEntity* p = attached->owner;
            // Removed entities are never dragged along.
            if (p->testState(kStateRemoved))
                continue;
            // An entity attached at several dragged key points is added only once, and only its
            // first attached key point gets copies.
            if (std::find(dependents_.begin(), dependents_.end(), p) != dependents_.end())
                continue;
            dependents_.push_back(p);
            auto dependentCopy = std::make_unique<DKeyPoint>(*attached);
            dependentCopy->position = std::make_shared<WorldPoint>(*attached->position);
            attached->dragCopy = dependentCopy.get();
            p->dragCopies_.push_back(std::move(dependentCopy));
            auto source = std::make_unique<DKeyPoint>(*attached);
            // The source shares the position record of the dragged copy it hangs from, so applying
            // this dependent's copies writes into that record.
            source->position = copy->position;
            p->dragSources_.push_back(std::move(source));
        }
    }
    for (DEntity* dependent : dependents_) {
        dependent->setState(kStateDragged, true);
        dependent->setState(kStateDependent, true);
        // Each dependent collects its own dependents from the copy just added, so chains of
        // attached entities follow the drag.
        dependent->collectDependents(shape);
        dependent->calcScreenBounds(shape);
    }
    // Only the entity that is moved directly, and is not itself a dependent, takes its caption
    // along.
    if (!testState(kStateDependent) && testState(kStateMoving) && caption_) {
        dependents_.push_back(caption_.get());
        caption_->setState(kStateDependent, true);
        caption_->collectDependents(shape);
        caption_->calcScreenBounds(shape);
    }
}

void DEntity::beginDragOfKeyPoints(const std::vector<int>& indexes)
{
    for (int index : indexes) {
        // Indexes outside the key point list are ignored.
        if (index < 0 || static_cast<size_t>(index) >= keyPoints_.size())
            continue;
        DKeyPoint& keyPoint = *keyPoints_[static_cast<size_t>(index)];
        auto copy = std::make_unique<DKeyPoint>(keyPoint);
        // The copy gets its own position so that it can move freely. The source shares the real
        // record, so writing to it in applyDragCopies moves the vertex and every key point
        // attached there.
        copy->position = std::make_shared<WorldPoint>(*keyPoint.position);
        keyPoint.dragCopy = copy.get();
        dragCopies_.push_back(std::move(copy));
        auto source = std::make_unique<DKeyPoint>(keyPoint);
        source->position = keyPoint.position;
        dragSources_.push_back(std::move(source));
    }
}

void DEntity::beginDependentDrag(DShape& shape)
{
    // All dependents and their copies must exist before linking, or some copies would still point
    // at real neighbours.
    collectDependents(shape);
    linkDragCopies();
}

void DEntity::linkDragCopies()
{
    // Only dependents relink their own copies; the recursion then goes through each dependent in
    // turn.
    if (testState(kStateDependent))
        LinkToDragCopies(dragCopies_);
    for (DEntity* dependent : dependents_)
        dependent->linkDragCopies();
}

WorldPoint& DEntity::dragPoint()
{
    // One position shared by every entity that does not keep its own.
    return sharedDragPoint;
}

void DEntity::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    // Dependents follow first; the new position is recorded after them.
    for (DEntity* dependent : dependents_)
        dependent->dragTo(shape, canvas, x, y);
    dragPoint() = WorldPoint{x, y};
}

void DEntity::eraseDragOutline(DShape& shape, Canvas& canvas)
{
    // The last drag position is replayed through dragTo with the outline flag cleared.
    if (testState(kStateDragged) && testState(kStateOutlineShown)) {
        setState(kStateOutlineShown, false);
        if (caption_)
            caption_->setState(kStateOutlineShown, false);
        const WorldPoint last = dragPoint();
        dragTo(shape, canvas, last.x, last.y);
    }
    for (DEntity* dependent : dependents_)
        dependent->eraseDragOutline(shape, canvas);
}

void DEntity::applyDragCopies()
{
    // A drag is dropped when more than two copies all sit on one point, for example three copies
    // at (5, 5); with two copies or fewer it is always applied.
    if (dragCopies_.size() > 2) {
        const WorldPoint first = *dragCopies_.front()->position;
        const bool allOnOnePoint = std::all_of(dragCopies_.begin(), dragCopies_.end(),
                                               [&](const auto& copy) { return *copy->position == first; });
        if (allOnOnePoint)
            return;
    }
    // Copies and sources are paired by index, in the order the drag created them.
    const size_t n = std::min(dragCopies_.size(), dragSources_.size());
    for (size_t i = 0; i < n; ++i)
        *dragSources_[i]->position = *dragCopies_[i]->position;
    storeKeyPoints();
}

void DEntity::resetEditState()
{
    for (int bit : {kStateDragged, kStateMoving, kStateOutlineShown, kStateDependent, kStateVertexMove, kStateRotating})
        setState(bit, false);
    dragCopies_.clear();
    dragSources_.clear();
    // The copies were just destroyed, so the pointers to them are cleared.
    for (auto& keyPoint : keyPoints_)
        keyPoint->dragCopy = nullptr;
    for (DEntity* dependent : dependents_)
        dependent->resetEditState();
}

void DEntity::ClearDependents(DEntity& entity)
{
    // Clears the lists recursively but leaves the states as they are.
    for (DEntity* dependent : entity.dependents_)
        ClearDependents(*dependent);
    entity.dependents_.clear();
}

std::vector<DLinkRecord> DEntity::buildLinkRecords() const
{
    std::vector<DLinkRecord> links;
    for (size_t i = 0; i < keyPoints_.size(); ++i) {
        const DKeyPoint* target = keyPoints_[i]->connected;
        // Links to missing or removed targets are not stored.
        if (!target || !target->owner || target->owner->testState(kStateRemoved))
            continue;
        const DEntity& targetEntity = *target->owner;
        DLinkRecord link;
        link.target = targetEntity.ListIndex();
        link.targetLayer = targetEntity.layerNumber();
        link.ownKeyPoint = static_cast<int32_t>(i);
        const auto& targetPoints = targetEntity.keyPoints_;
        auto found = std::find_if(targetPoints.begin(), targetPoints.end(),
                                  [target](const auto& k) { return k.get() == target; });
        // A target key point that is not in its owner's list is stored as 0.
        link.targetKeyPoint = found == targetPoints.end() ? 0 : static_cast<int32_t>(found - targetPoints.begin());
        links.push_back(link);
    }
    return links;
}
} // namespace tevra::model
