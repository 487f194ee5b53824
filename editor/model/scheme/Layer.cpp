// A layer's entity list, its four sorted lists of bound records and the rectangle query.
#include "Layer.h"

#include "Entity.h"
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tevra::model {

DLayer::DLayer(std::string name, bool ownsEntities) : name_(std::move(name)), ownsEntities_(ownsEntities) {}

DLayer::~DLayer()
{
    if (ownsEntities_)
        for (DEntity* entity : entities_)
            delete entity;
    entities_.clear();
}

// --- entity list ------------------------------------------------------------------------------

void DLayer::AddEntity(DEntity* entity)
{
    entities_.push_back(entity);
    if (entity && entity->listIndex() == 0)
        entity->setListIndex(Count());
}

DEntity* DLayer::GetEntity(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("layer entry index out of range");
    return entities_[static_cast<size_t>(index)];
}

void DLayer::SetEntity(int32_t index, DEntity* entity)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("layer entry index out of range");
    entities_[static_cast<size_t>(index)] = entity;
}

void DLayer::EmptyEntry(int32_t index)
{
    SetEntity(index, nullptr);
}

int32_t DLayer::GrowCapacity(int32_t n)
{
    const int32_t step = static_cast<int32_t>(std::nearbyint(0.1 * n));
    return n + std::clamp(step, 100, 5000);
}

void DLayer::SetCapacity(int32_t n)
{
    if (n == capacity_ || n < 0)
        return;
    capacity_ = n;
    const size_t size = static_cast<size_t>(n);
    entities_.reserve(size);
    for (auto* list : {&byLeft_, &byRight_, &byTop_, &byBottom_})
        list->reserve(size);
}

bool DLayer::SetVisible(DShape& shape, bool visible)
{
    if (visible == visible_)
        return visible_;
    const bool old = visible_;
    visible_ = visible;
    if (!visible) {
        visibleList_.clear();
        return old;
    }
    if (!sorted_) {
        const PixelPoint saved = shape.referencePoint();
        shape.setReferencePoint(shape.GetScreenCentre());
        try {
            RecalcVisibleBounds(shape);
        } catch (...) {
            shape.setReferencePoint(saved);
            throw;
        }
        shape.setReferencePoint(saved);
    }
    CollectVisibleInView(shape);
    return old;
}

// --- index ----------------------------------------------------------------------------------

void DLayer::SortIndexes()
{
    const auto sortBy = [](std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side) {
        std::sort(list.begin(), list.end(), [side](const DBoundRecord* a, const DBoundRecord* b) {
            return a->*side < b->*side;
        });
    };
    sortBy(byLeft_, &DBoundRecord::left);
    sortBy(byRight_, &DBoundRecord::right);
    sortBy(byTop_, &DBoundRecord::top);
    sortBy(byBottom_, &DBoundRecord::bottom);
}

void DLayer::RecalcVisibleBounds(DShape& shape)
{
    for (DEntity* entity : entities_)
        if (entity && !entity->testState(kStateRemoved) && entity->boundRecord())
            entity->boundRecord()->setRect(entity->calcBoundsFor(shape));
    SortIndexes();
    sorted_ = true;
}

void DLayer::RecalcBounds(DShape& shape)
{
    const PixelPoint saved = shape.referencePoint();
    shape.setReferencePoint(shape.GetScreenCentre());
    try {
        for (DEntity* entity : entities_) {
            if (!entity || !entity->boundRecord())
                continue;
            entity->calcBounds();
            entity->boundRecord()->setRect(entity->calcBoundsFor(shape));
        }
    } catch (...) {
        shape.setReferencePoint(saved);
        throw;
    }
    shape.setReferencePoint(saved);
}

void DLayer::freeBoundRecords()
{
    for (const auto& record : records_) {
        const int32_t index = record->entityIndex;
        if (index < 0 || index >= Count())
            continue;
        DEntity* entity = entities_[static_cast<size_t>(index)];
        if (entity && entity->boundRecord() == record.get())
            entity->setBoundRecord(nullptr);
    }
    byLeft_.clear();
    byRight_.clear();
    byTop_.clear();
    byBottom_.clear();
    records_.clear();
}

void DLayer::addBoundRecordsForEntries()
{
    if (capacity_ < Count())
        SetCapacity(GrowCapacity(Count()));
    for (int32_t i = 0; i < Count(); ++i) {
        auto record = std::make_unique<DBoundRecord>();
        record->entityIndex = i;
        for (auto* list : {&byLeft_, &byRight_, &byTop_, &byBottom_})
            list->push_back(record.get());
        if (DEntity* entity = entities_[static_cast<size_t>(i)])
            entity->setBoundRecord(record.get());
        records_.push_back(std::move(record));
    }
}

void DLayer::BuildIndex(bool newRecords, DShape& shape)
{
    if (newRecords) {
        freeBoundRecords();
        addBoundRecordsForEntries();
        RecalcBounds(shape);
    }
    SortIndexes();
    sorted_ = true;
}

void DLayer::UpdateBounds(DShape& shape)
{
    for (DEntity* entity : entities_) {
        if (!entity)
            continue;
        entity->calcBounds();
        const PixelRect rect = entity->calcIndexBounds(shape);
        if (entity->boundRecord())
            entity->boundRecord()->setRect(rect);
    }
}

void DLayer::ClearRange(const std::vector<DBoundRecord*>& sortedList, size_t first, size_t last)
{
    for (size_t i = first; i <= last && i < sortedList.size(); ++i) {
        const int32_t index = sortedList[i]->entityIndex;
        if (index >= 0 && static_cast<size_t>(index) < candidates_.size())
            candidates_[static_cast<size_t>(index)] = nullptr;
    }
}

bool DLayer::QueryCandidates(PixelPoint p1, PixelPoint p2)
{
    if (!visible_)
        return false;
    candidates_ = entities_;
    if (candidates_.empty())
        return true;

    // Records entirely right of, left of, below or above the query rectangle drop out.
    const auto firstAbove = [](const std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side, int32_t value) {
        return static_cast<size_t>(std::upper_bound(list.begin(), list.end(), value,
                                                    [side](int32_t v, const DBoundRecord* r) { return v < r->*side; })
                                   - list.begin());
    };
    const auto firstNotBelow = [](const std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side, int32_t value) {
        return static_cast<size_t>(std::lower_bound(list.begin(), list.end(), value,
                                                    [side](const DBoundRecord* r, int32_t v) { return r->*side < v; })
                                   - list.begin());
    };
    const auto clearFrom = [this](const std::vector<DBoundRecord*>& list, size_t first) {
        if (first < list.size())
            ClearRange(list, first, list.size() - 1);
    };
    const auto clearBefore = [this](const std::vector<DBoundRecord*>& list, size_t end) {
        if (end > 0)
            ClearRange(list, 0, end - 1);
    };
    clearFrom(byLeft_, firstAbove(byLeft_, &DBoundRecord::left, p2.x));
    clearBefore(byRight_, firstNotBelow(byRight_, &DBoundRecord::right, p1.x));
    clearFrom(byTop_, firstAbove(byTop_, &DBoundRecord::top, p2.y));
    clearBefore(byBottom_, firstNotBelow(byBottom_, &DBoundRecord::bottom, p1.y));
    return true;
}

bool DLayer::takesCandidate(const DEntity& entity, bool needDrawable) const
{
    if (merged_)
        return true;
    if (entity.testState(kStateRemoved))
        return false;
    return !needDrawable || entity.testState(kStateDrawable);
}

void DLayer::QueryRect(PixelPoint p1, PixelPoint p2, std::vector<DEntity*>& list)
{
    if (!QueryCandidates(p1, p2))
        return;
    for (DEntity* entity : candidates_)
        if (entity && takesCandidate(*entity, false))
            list.push_back(entity);
    candidates_.clear();
}

bool DLayer::CollectVisible(PixelPoint p1, PixelPoint p2)
{
    visibleList_.clear();
    if (!QueryCandidates(p1, p2))
        return false;
    for (DEntity* entity : candidates_)
        if (entity && takesCandidate(*entity, true))
            visibleList_.push_back(entity);
    candidates_.clear();
    return true;
}

void DLayer::CollectVisibleInView(const DShape& shape)
{
    const PixelPoint origin = shape.originOffset();
    CollectVisible(origin, {origin.x + shape.ViewWidth(), origin.y + shape.ViewHeight()});
}

// --- packing -----------------------------------------------------------------------------

void DLayer::PackIndexes()
{
    const auto isDropped = [this](const DBoundRecord* record) {
        const int32_t index = record->entityIndex;
        return index < 0 || index >= Count() || entities_[static_cast<size_t>(index)] == nullptr;
    };
    for (auto* list : {&byLeft_, &byRight_, &byTop_, &byBottom_})
        list->erase(std::remove_if(list->begin(), list->end(), isDropped), list->end());
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [&](const auto& record) { return isDropped(record.get()); }),
                   records_.end());
    entities_.erase(std::remove(entities_.begin(), entities_.end(), nullptr), entities_.end());
}

void DLayer::Renumber()
{
    for (int32_t i = 0; i < Count(); ++i) {
        DEntity* entity = entities_[static_cast<size_t>(i)];
        entity->setListIndex(i + 1);
        if (entity->boundRecord())
            entity->boundRecord()->entityIndex = i;
    }
}

void DLayer::FreeIndexes()
{
    freeBoundRecords();
    entities_.clear();
    visibleList_.clear();
    candidates_.clear();
}

void DLayer::ClearAllLists()
{
    entities_.clear();
    visibleList_.clear();
    candidates_.clear();
    byLeft_.clear();
    byRight_.clear();
    byTop_.clear();
    byBottom_.clear();
}

} // namespace tevra::model
