// The selection layer: entries and bound records of the selected entities, the private record
// of a single selection, and queries by selection position.
#include "editor/model/document/SelectedLayer.h"

#include "editor/model/core/Entity.h"

#include <algorithm>
#include <stdexcept>

namespace tevra::model {

// The layer's name is "selection".
DSelectedLayer::DSelectedLayer() : DLayer("selection", false) {}

DSelectedLayer::~DSelectedLayer()
{
    // Only the index lists and the private record go; the entities and their own records stay with
    // their layers.
    FreeIndexes();
}

void DSelectedLayer::appendEntry(DEntity& entity)
{
    DBoundRecord* record = entity.boundRecord();
    // An entity without a bound record cannot join, because its record carries the selection
    // position.
    if (!record)
        throw std::logic_error("an entity is selected before its layer is indexed");
    entryList().push_back(&entity);
    // The position is the new entry's index: the third entry is stamped 2.
    record->selectionIndex = Count() - 1;
    for (auto* list : sortedLists())
        list->push_back(record);
    // The record is appended unsorted to each list; the indexed count follows the entry count.
    setIndexedCount(Count());
}

bool DSelectedLayer::removeEntry(const DEntity& entity)
{
    std::vector<DEntity*>& entries = entryList();
    const auto found = std::find(entries.begin(), entries.end(), &entity);
    if (found == entries.end())
        return false;
    const auto position = static_cast<int32_t>(found - entries.begin());
    entries.erase(found);
    removeVisible(entity);
    // Removing the last entry empties every list and frees the private record.
    if (entries.empty()) {
        FreeIndexes();
        return true;
    }
    // Later entries are re-stamped: removing position 1 of four stamps the former positions 2 and
    // 3 as 1 and 2.
    stampPositionsFrom(position);
    if (DBoundRecord* own = entity.boundRecord())
        for (auto* list : sortedLists())
            list->erase(std::remove(list->begin(), list->end(), own), list->end());
    setIndexedCount(Count());
    // With one entry left, its own record in the lists is replaced by a private copy.
    if (Count() == 1)
        MakeSingleBoundRecord();
    return true;
}

void DSelectedLayer::copyEntries(const std::vector<DEntity*>& entries)
{
    // Lists are freed first; the new entries get no records and no stamps.
    FreeIndexes();
    entryList() = entries;
}

void DSelectedLayer::stampPositionsFrom(int32_t first)
{
    const std::vector<DEntity*>& entries = entryList();
    // Null entries and entries without a record are skipped.
    for (int32_t i = first; i < Count(); ++i)
        if (DEntity* entity = entries[static_cast<size_t>(i)]; entity && entity->boundRecord())
            entity->boundRecord()->selectionIndex = i;
}

void DSelectedLayer::replaceHeadOfLists(DBoundRecord* record)
{
    for (auto* list : sortedLists()) {
        // Each list ends with exactly one element, the given record.
        list->resize(1);
        list->front() = record;
    }
}

void DSelectedLayer::MakeSingleBoundRecord()
{
    if (Count() != 1 || !entryList().front())
        return;
    const DEntity& entity = *entryList().front();
    // The private record copies the entry's index bounds and list index, so stamping the entity's
    // own record is not needed.
    auto record = std::make_unique<DBoundRecord>();
    record->setRect(entity.getIndexBounds());
    record->entityIndex = entity.ListIndex();
    record->selectionIndex = 0; // the only entry
    replaceHeadOfLists(record.get());
    // The lists are repointed before the old private record is freed, so no list is ever left
    // holding a freed one.
    private_ = std::move(record);
    setIndexedCount(1);
}

void DSelectedLayer::RefreshSingleBoundRecord()
{
    if (private_ && Count() == 1 && entryList().front())
        private_->setRect(entryList().front()->getIndexBounds());
}

void DSelectedLayer::ShareBoundRecords()
{
    // The method does nothing with fewer than two entries or without a private record.
    if (Count() < 2 || !private_ || !entryList().front())
        return;
    DBoundRecord* own = entryList().front()->boundRecord();
    own->selectionIndex = 0;
    for (auto* list : sortedLists())
        std::replace(list->begin(), list->end(), private_.get(), own);
    private_.reset();
}

void DSelectedLayer::addVisible(DEntity& entity)
{
    visibleEntries().push_back(&entity);
}

void DSelectedLayer::removeVisible(const DEntity& entity)
{
    std::vector<DEntity*>& visible = visibleEntries();
    visible.erase(std::remove(visible.begin(), visible.end(), &entity), visible.end());
}

void DSelectedLayer::RecalcVisibleBounds(DShape& shape)
{
    // After the base pass, the private record's bounds are refreshed so a single entry's copy
    // follows its entity.
    DLayer::RecalcVisibleBounds(shape);
    RefreshSingleBoundRecord();
}

void DSelectedLayer::RecalcBounds(DShape& shape)
{
    DLayer::RecalcBounds(shape);
    RefreshSingleBoundRecord();
}

void DSelectedLayer::FreeIndexes()
{
    ClearAllLists();
    private_.reset();
}

int32_t DSelectedLayer::candidateIndexOf(const DBoundRecord& record) const
{
    // Candidates are ordered by selection position, not by the entity's index in its layer.
    return record.selectionIndex;
}

} // namespace tevra::model
