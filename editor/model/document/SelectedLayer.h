// The one layer of a selection: its entries are the selected entities, which stay members of
// their own layers. Its sorted lists hold the entities' own bound records (or, with a single
// entry, one private copy), so the layer never owns or frees an entity or a shared record.
#pragma once

#include "editor/model/document/Layer.h"

#include <memory>

namespace tevra::model {

class DSelectedLayer : public DLayer {
public:
    DSelectedLayer();
    ~DSelectedLayer() override;

    // Appends a selected entity and its own bound record, stamped with its position.
    void appendEntry(DEntity& entity);
    // Takes the entity out: later entries are re-stamped with their new positions; the last
    // entry going empties every list. False when the entity is not an entry.
    bool removeEntry(const DEntity& entity);
    // Makes the entries a plain copy of the given list, without bound records (a frozen copy of
    // a selection is never queried, and stamping would disturb the live selection's records).
    void copyEntries(const std::vector<DEntity*>& entries);

    // With one entry the lists hold a private copy of its index bounds; with two or more the
    // entities' own records, the first one stamped with position 0 again.
    void MakeSingleBoundRecord();
    void RefreshSingleBoundRecord();
    void ShareBoundRecords();
    const DBoundRecord* privateRecord() const { return private_.get(); }

    void addVisible(DEntity& entity);
    void removeVisible(const DEntity& entity);

    void RecalcVisibleBounds(DShape& shape) override;
    void RecalcBounds(DShape& shape) override;
    // Empties every list; the bound records stay with the entities' own layers.
    void FreeIndexes() override;

protected:
    // A record's place among the candidates is its position in the selection.
    int32_t candidateIndexOf(const DBoundRecord& record) const override;

private:
    void stampPositionsFrom(int32_t first);
    void replaceHeadOfLists(DBoundRecord* record);

    std::unique_ptr<DBoundRecord> private_;
};

} // namespace tevra::model
