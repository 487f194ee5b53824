// A layer's entity list, its four sorted lists of bound records and the rectangle query.
#include "editor/model/document/Layer.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/Shape.h"
#include "editor/common/RestoreScope.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tevra::model {

// ownsEntities decides whether the destructor deletes the listed entities; the bound records are
// always owned through records_.
DLayer::DLayer(std::string name, bool ownsEntities) : name_(std::move(name)), ownsEntities_(ownsEntities) {}

DLayer::~DLayer()
{
    // Empty entries hold null, and deleting null does nothing, so emptied entries need no check
    // here.
    if (ownsEntities_)
        for (DEntity* entity : entities_)
            delete entity;
    entities_.clear();
}

// --- entity list ------------------------------------------------------------------------------

void DLayer::AddEntity(DEntity* entity)
{
    entities_.push_back(entity);
    // List indexes are 1-based: after push_back Count() is the new entry's position plus one, so
    // the first entry gets 1. An entity that already has a nonzero index keeps it.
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
    // The entry stays in place, so later entries and the bound records' entityIndex still match
    // until PackIndexes removes it.
    SetEntity(index, nullptr);
}

int32_t DLayer::LiveCount() const
{
    return static_cast<int32_t>(std::count_if(entities_.begin(), entities_.end(), [](const DEntity* entity) {
        return entity != nullptr && !entity->testState(kStateRemoved);
    }));
}

int32_t DLayer::GrowCapacity(int32_t n)
{
    // The step is a tenth of n clamped to 100..5000: n = 300 gives 30, raised to 100, so 400; n =
    // 100000 gives 10000, cut to 5000, so 105000.
    const int32_t step = static_cast<int32_t>(std::nearbyint(0.1 * n));
    return n + std::clamp(step, 100, 5000);
}

void DLayer::SetCapacity(int32_t n)
{
    // Only reserves room; a smaller n never frees any, and a negative one is ignored.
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
    // Returns the previous visibility, which on no change is the current one.
    if (visible == visible_)
        return visible_;
    const bool old = visible_;
    visible_ = visible;
    // Hiding drops only the visible list; the index is kept for when the layer is shown again.
    if (!visible) {
        visibleList_.clear();
        return old;
    }
    // An unsorted index is refreshed with the reference point moved to the screen centre; the
    // RestoreScope puts it back when this block ends, even on an exception.
    if (!sorted_) {
        const PixelPoint saved = shape.view().referencePoint();
        shape.view().setReferencePoint(shape.GetScreenCentre());
        RestoreScope centred([&shape, saved] { shape.view().setReferencePoint(saved); });
        RecalcVisibleBounds(shape);
    }
    CollectVisibleInView(shape);
    return old;
}

// --- index ----------------------------------------------------------------------------------

void DLayer::SortIndexes()
{
    // Sorts one list by the side named through the member pointer, so one lambda serves all four
    // lists.
    const auto sortBy = [](std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side) {
        std::sort(list.begin(), list.end(),
                  [side](const DBoundRecord* a, const DBoundRecord* b) { return a->*side < b->*side; });
    };
    sortBy(byLeft_, &DBoundRecord::left);
    sortBy(byRight_, &DBoundRecord::right);
    sortBy(byTop_, &DBoundRecord::top);
    sortBy(byBottom_, &DBoundRecord::bottom);
    // Measured after every sort so QueryCandidates widens its strips by the current largest
    // record.
    measureLargestRecord();
}

void DLayer::RecalcVisibleBounds(DShape& shape)
{
    // Unlike RecalcBounds, this skips removed entities and does not call calcBounds before taking
    // the rectangle.
    for (DEntity* entity : entities_)
        if (entity && !entity->testState(kStateRemoved) && entity->boundRecord())
            entity->boundRecord()->setRect(entity->calcBoundsFor(shape));
    SortIndexes();
    sorted_ = true;
}

void DLayer::RecalcBounds(DShape& shape)
{
    const PixelPoint saved = shape.view().referencePoint();
    shape.view().setReferencePoint(shape.GetScreenCentre());
    RestoreScope centred([&shape, saved] { shape.view().setReferencePoint(saved); });
    // Removed entities are included here; only null entries and entities without a record are
    // skipped.
    for (DEntity* entity : entities_) {
        if (!entity || !entity->boundRecord())
            continue;
        entity->calcBounds();
        entity->boundRecord()->setRect(entity->calcBoundsFor(shape));
    }
}

void DLayer::freeBoundRecords()
{
    for (const auto& record : records_) {
        const int32_t index = record->entityIndex;
        if (index < 0 || index >= Count())
            continue;
        DEntity* entity = entities_[static_cast<size_t>(index)];
        // The entity is detached only while it still points at this record, so that it is not left
        // pointing at a record about to be destroyed; a record it got elsewhere is left alone.
        if (entity && entity->boundRecord() == record.get())
            entity->setBoundRecord(nullptr);
    }
    byLeft_.clear();
    byRight_.clear();
    byTop_.clear();
    byBottom_.clear();
    records_.clear();
    indexedCount_ = 0;
}

void DLayer::addBoundRecordsForEntries()
{
    // Room is grown first so that all four lists and the entries reserve together.
    if (capacity_ < Count())
        SetCapacity(GrowCapacity(Count()));
    // Every entry gets a record, an empty one too; that record just stays unattached.
    for (int32_t i = 0; i < Count(); ++i) {
        auto record = std::make_unique<DBoundRecord>();
        record->entityIndex = i;
        for (auto* list : {&byLeft_, &byRight_, &byTop_, &byBottom_})
            list->push_back(record.get());
        if (DEntity* entity = entities_[static_cast<size_t>(i)])
            entity->setBoundRecord(record.get());
        records_.push_back(std::move(record));
    }
    indexedCount_ = Count();
}

// With newRecords false only the existing records are re-sorted, for when their rectangles were
// changed in place (as DEntity::reindex does).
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

void DLayer::AddBoundRecord(DEntity& entity, DShape& shape)
{
    if (entity.boundRecord())
        return;
    // Searched from the back; the index is rend minus the hit minus one, so with 5 entries and the
    // entity last, rend - rbegin = 5 gives 4.
    const auto listed = std::find(entities_.rbegin(), entities_.rend(), &entity);
    if (listed == entities_.rend())
        return;
    auto record = std::make_unique<DBoundRecord>();
    record->entityIndex = static_cast<int32_t>(entities_.rend() - listed) - 1;
    entity.calcBounds();
    record->setRect(entity.calcIndexBounds(shape));
    // upper_bound puts the record after any equal ones, keeping each list sorted without a full
    // SortIndexes.
    const auto insertSorted = [&record](std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side) {
        const auto at =
            std::upper_bound(list.begin(), list.end(), record.get(),
                             [side](const DBoundRecord* a, const DBoundRecord* b) { return a->*side < b->*side; });
        list.insert(at, record.get());
    };
    insertSorted(byLeft_, &DBoundRecord::left);
    insertSorted(byRight_, &DBoundRecord::right);
    insertSorted(byTop_, &DBoundRecord::top);
    insertSorted(byBottom_, &DBoundRecord::bottom);
    // The largest sizes only grow here, so queries widen enough to reach the new record.
    largestWidth_ = std::max<int64_t>(largestWidth_, int64_t{record->right} - record->left);
    largestHeight_ = std::max<int64_t>(largestHeight_, int64_t{record->bottom} - record->top);
    // The entries after the indexed ones are queried without a record; this one needs none now.
    if (record->entityIndex == indexedCount_)
        ++indexedCount_;
    // Records are kept by records_, so the entity's pointer stays valid until freeBoundRecords or
    // PackIndexes drops it.
    entity.setBoundRecord(record.get());
    records_.push_back(std::move(record));
}

void DLayer::UpdateBounds(DShape& shape)
{
    // Every non-empty entry is recomputed, removed ones too, even when it has no record to store
    // the rectangle in.
    for (DEntity* entity : entities_) {
        if (!entity)
            continue;
        entity->calcBounds();
        const PixelRect rect = entity->calcIndexBounds(shape);
        if (entity->boundRecord())
            entity->boundRecord()->setRect(rect);
    }
}

int32_t DLayer::candidateIndexOf(const DBoundRecord& record) const
{
    return record.entityIndex;
}

void DLayer::measureLargestRecord()
{
    // Each record is in all four lists, so walking byLeft_ alone covers them all.
    largestWidth_ = 0;
    largestHeight_ = 0;
    for (const DBoundRecord* record : byLeft_) {
        largestWidth_ = std::max<int64_t>(largestWidth_, int64_t{record->right} - record->left);
        largestHeight_ = std::max<int64_t>(largestHeight_, int64_t{record->bottom} - record->top);
    }
}

// The bound records whose `side` lies in [low, high], from a list sorted by that side.
static std::pair<size_t, size_t> recordsWithSideIn(const std::vector<DBoundRecord*>& list, int32_t DBoundRecord::*side,
                                                   int64_t low, int64_t high)
{
    // lower_bound finds the first side not below low, upper_bound the first above high: together
    // the half-open range of sides in [low, high].
    const auto first = std::lower_bound(list.begin(), list.end(), low,
                                        [side](const DBoundRecord* r, int64_t v) { return r->*side < v; });
    const auto end =
        std::upper_bound(first, list.end(), high, [side](int64_t v, const DBoundRecord* r) { return v < r->*side; });
    return {static_cast<size_t>(first - list.begin()), static_cast<size_t>(end - list.begin())};
}

bool DLayer::QueryCandidates(PixelPoint p1, PixelPoint p2)
{
    candidates_.clear();
    if (!visible_)
        return false;
    // A record meets the rectangle when its left lies in [p1.x - widest, p2.x] and its other
    // sides pass the test, and likewise along y. Walk the narrower of the two strips found by
    // binary search, so a small view on a large scheme touches only the records near it.
    const auto xStrip = recordsWithSideIn(byLeft_, &DBoundRecord::left, int64_t{p1.x} - largestWidth_, p2.x);
    const auto yStrip = recordsWithSideIn(byTop_, &DBoundRecord::top, int64_t{p1.y} - largestHeight_, p2.y);
    // On a tie the x strip is walked.
    const bool useX = xStrip.second - xStrip.first <= yStrip.second - yStrip.first;
    const std::vector<DBoundRecord*>& list = useX ? byLeft_ : byTop_;
    const auto strip = useX ? xStrip : yStrip;

    std::vector<int32_t> indexes;
    // Counts only the strip walked, not the unindexed entries added below.
    lastQueryExamined_ = static_cast<int32_t>(strip.second - strip.first);
    const PixelRect query{p1.x, p1.y, p2.x, p2.y};
    for (size_t i = strip.first; i < strip.second; ++i) {
        const DBoundRecord& r = *list[i];
        if (rectsMeet(r.rect(), query))
            indexes.push_back(candidateIndexOf(r));
    }
    // Entries added after the index was built have no record yet: they are always candidates.
    for (int32_t i = indexedCount_; i < Count(); ++i)
        indexes.push_back(i);
    // Sorting restores list order for the candidates.
    std::sort(indexes.begin(), indexes.end());
    // An entry past the indexed ones may have been given a record of its own meanwhile.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (int32_t index : indexes)
        if (index >= 0 && index < Count())
            candidates_.push_back(entities_[static_cast<size_t>(index)]);
    return true;
}

bool DLayer::takesCandidate(const DEntity& entity, bool needDrawable) const
{
    // A merged layer takes every candidate, removed or not drawable ones included.
    if (merged_)
        return true;
    if (entity.testState(kStateRemoved))
        return false;
    return !needDrawable || entity.testState(kStateDrawable);
}

// Appends to the caller's list without clearing it, so several layers can be queried into one
// list.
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
    // Cleared before the visibility check, so a hidden layer ends with an empty visible list.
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
    // The view rectangle runs from the origin offset over the view's width and height in pixels.
    const PixelPoint origin = shape.view().originOffset();
    CollectVisible(origin, {origin.x + shape.ViewWidth(), origin.y + shape.ViewHeight()});
}

// --- packing -----------------------------------------------------------------------------

void DLayer::shareIndexesOf(const DLayer& other)
{
    // Only the pointer lists are copied; records_ is not, so this layer never destroys the other's
    // records.
    byLeft_ = other.byLeft_;
    byRight_ = other.byRight_;
    byTop_ = other.byTop_;
    byBottom_ = other.byBottom_;
    largestWidth_ = other.largestWidth_;
    largestHeight_ = other.largestHeight_;
    indexedCount_ = other.indexedCount_;
    sorted_ = other.sorted_;
}

void DLayer::PackIndexes()
{
    // A record is dropped when its entry is empty or lies outside the list.
    const auto isDropped = [this](const DBoundRecord* record) {
        const int32_t index = record->entityIndex;
        return index < 0 || index >= Count() || entities_[static_cast<size_t>(index)] == nullptr;
    };
    // The pointers leave the sorted lists before records_ destroys the records they point at.
    for (auto* list : {&byLeft_, &byRight_, &byTop_, &byBottom_})
        list->erase(std::remove_if(list->begin(), list->end(), isDropped), list->end());
    records_.erase(
        std::remove_if(records_.begin(), records_.end(), [&](const auto& record) { return isDropped(record.get()); }),
        records_.end());
    // The covered run shrinks by the empty entries in it: indexedCount_ 5 with entries 1 and 3
    // empty becomes 3.
    const auto indexedEnd = entities_.begin() + std::min(indexedCount_, Count());
    indexedCount_ =
        static_cast<int32_t>(std::count_if(entities_.begin(), indexedEnd, [](DEntity* e) { return e != nullptr; }));
    // After this the remaining records' entityIndex values are stale; Renumber sets them to the
    // new positions.
    entities_.erase(std::remove(entities_.begin(), entities_.end(), nullptr), entities_.end());
}

void DLayer::Renumber()
{
    // Dereferences every entry, so the list must hold no empty entries, as after PackIndexes. List
    // indexes are set 1-based, record indexes 0-based.
    for (int32_t i = 0; i < Count(); ++i) {
        DEntity* entity = entities_[static_cast<size_t>(i)];
        entity->setListIndex(i + 1);
        if (entity->boundRecord())
            entity->boundRecord()->entityIndex = i;
    }
}

void DLayer::FreeIndexes()
{
    // Entities are only unlisted, never deleted, whether the layer owns them or not.
    freeBoundRecords();
    entities_.clear();
    visibleList_.clear();
    candidates_.clear();
}

void DLayer::ClearAllLists()
{
    // Unlike FreeIndexes, records_ is kept and entities keep their bound record pointers.
    indexedCount_ = 0;
    entities_.clear();
    visibleList_.clear();
    candidates_.clear();
    byLeft_.clear();
    byRight_.clear();
    byTop_.clear();
    byBottom_.clear();
}

} // namespace tevra::model
