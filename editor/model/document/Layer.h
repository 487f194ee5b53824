// A layer: a named, showable list of entities with an index for rectangle queries (four lists
// of bound records sorted by the four sides of each entity's pixel rectangle).
#pragma once

#include "editor/model/core/BoundRecord.h"
#include "editor/model/core/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::model {

class DEntity;
class DShape;

class DLayer {
public:
    // `ownsEntities` is false on the derived layers, whose entities belong to their owners.
    DLayer(std::string name, bool ownsEntities);
    virtual ~DLayer();
    DLayer(const DLayer&) = delete;
    DLayer& operator=(const DLayer&) = delete;

    // --- stream ---------------------------------------------------------------------------
    void saveToStream(tevra::ByteWriter& out) const;
    // Reads the layer record and its entities as layer `number`; throws on a damaged stream.
    void readFromStream(DShape& shape, tevra::ByteReader& in, int number);

    // --- entity list --------------------------------------------------------------------
    // Appends the entity (or an empty entry); a list index of 0 becomes the new entry count.
    void AddEntity(DEntity* entity);
    DEntity* GetEntity(int32_t index) const; // throws std::out_of_range outside the list
    void SetEntity(int32_t index, DEntity* entity);
    int32_t Count() const { return static_cast<int32_t>(entities_.size()); }
    // The entries that hold an entity not removed: what the scheme shows of the layer (a removed
    // entity stays in its entry until the history lets it go).
    int32_t LiveCount() const;
    const std::vector<DEntity*>& entities() const { return entities_; }
    bool ownsEntities() const { return ownsEntities_; }
    void setOwnsEntities(bool owns) { ownsEntities_ = owns; }
    // Uses the other layer's bound records in this layer's sorted lists (they stay the other's).
    void shareIndexesOf(const DLayer& other);
    // Takes the entity out of the list without freeing it (the entry becomes empty).
    void EmptyEntry(int32_t index);
    void SetCapacity(int32_t n);
    static int32_t GrowCapacity(int32_t n);

    const std::string& name() const { return name_; }
    bool visible() const { return visible_; }
    bool SetVisible(DShape& shape, bool visible);
    void setVisibleFlag(bool visible) { visible_ = visible; }
    int32_t merged() const { return merged_; }
    void setMerged(int32_t merged) { merged_ = merged; }
    bool sorted() const { return sorted_; }
    void markUnsorted() { sorted_ = false; }

    // --- index ---------------------------------------------------------------------------
    virtual void SortIndexes();
    virtual void RecalcVisibleBounds(DShape& shape);
    virtual void RecalcBounds(DShape& shape);
    void BuildIndex(bool newRecords, DShape& shape);
    // Gives an entity listed here since the index was built its own bound record, placed in the
    // four sorted lists, so it can be found and selected without rebuilding the whole index.
    // Nothing for an entity that has a record already or is not listed.
    void AddBoundRecord(DEntity& entity, DShape& shape);
    void UpdateBounds(DShape& shape);
    // Appends the not-removed entities whose index rectangle meets p1..p2 (borders included).
    virtual void QueryRect(PixelPoint p1, PixelPoint p2, std::vector<DEntity*>& list);
    bool CollectVisible(PixelPoint p1, PixelPoint p2);
    void CollectVisibleInView(const DShape& shape);
    const std::vector<DEntity*>& visibleList() const { return visibleList_; }
    const std::vector<DBoundRecord*>& byLeft() const { return byLeft_; }
    const std::vector<DBoundRecord*>& byTop() const { return byTop_; }
    const std::vector<DBoundRecord*>& byRight() const { return byRight_; }
    const std::vector<DBoundRecord*>& byBottom() const { return byBottom_; }
    // How many bound records the last query looked at (for measurements).
    int32_t lastQueryExamined() const { return lastQueryExamined_; }

    // --- records of the entities (each entry in list order) ----------------------------------
    void SetRecordsStatus(DShape& shape, int status);
    void RenewEntityIDs(DShape& shape);
    void WriteRecords(DShape& shape, bool update);
    void UpdateOwnerLinks(DShape& shape);
    void RefreshRecordStates(DShape& shape);
    // Re-creates every entity's caption; a new caption object takes the old one's entry in its
    // caption layer (or is appended there). Throws SilentAbort when the old entry is missing.
    void UpdateCaptions(DShape& shape);

    void PackIndexes();
    void Renumber();
    virtual void FreeIndexes();
    void ClearAllLists();

protected:
    // The candidate list position a bound record stands for (the selection layer uses the
    // record's selection index).
    virtual int32_t candidateIndexOf(const DBoundRecord& record) const;
    // Fills the candidates with the entries whose rectangle meets p1..p2, borders included, in
    // list order; false for a hidden layer.
    bool QueryCandidates(PixelPoint p1, PixelPoint p2);

    std::vector<DEntity*> candidates_;

    // For the selection layer, whose sorted lists hold records owned by other layers: direct
    // access to the entry list, the visible list and the four sorted lists (left, top, right,
    // bottom), and the number of entries the sorted lists cover.
    std::vector<DEntity*>& entryList() { return entities_; }
    std::vector<DEntity*>& visibleEntries() { return visibleList_; }
    std::array<std::vector<DBoundRecord*>*, 4> sortedLists() { return {&byLeft_, &byTop_, &byRight_, &byBottom_}; }
    void setIndexedCount(int32_t count) { indexedCount_ = count; }

private:
    void freeBoundRecords();
    void addBoundRecordsForEntries();
    bool takesCandidate(const DEntity& entity, bool needDrawable) const;
    void measureLargestRecord();

    std::string name_;
    bool ownsEntities_;
    bool visible_ = true;
    int32_t merged_ = 0;
    std::vector<DEntity*> entities_;
    std::vector<std::unique_ptr<DBoundRecord>> records_;
    std::vector<DBoundRecord*> byLeft_, byRight_, byTop_, byBottom_;
    std::vector<DEntity*> visibleList_;
    bool sorted_ = false;
    int32_t capacity_ = 0;
    int64_t largestWidth_ = 0; // of any bound record, kept by SortIndexes
    int64_t largestHeight_ = 0;
    int32_t lastQueryExamined_ = 0;
    int32_t indexedCount_ = 0; // entries covered by bound records; later ones have none yet
};

// The layer class of the stored figure layers (0, 1, 2, 4, 7 and 12): a plain layer, kept as a
// class of its own so that those layers can be told apart from the others.
class DRealLayer : public DLayer {
public:
    explicit DRealLayer(std::string name) : DLayer(std::move(name), true) {}
};

} // namespace tevra::model
