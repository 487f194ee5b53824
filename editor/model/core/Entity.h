// The root of everything drawn on a scheme: the common record, state bits, key points, the
// caption and the link records, and the operations every entity class fills in.
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/core/KeyPoint.h"

#include "editor/data/tables/FieldWrite.h"
#include "editor/data/tableset/DatabaseDescription.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tevra {
class ByteReader;
class ByteWriter;
} // namespace tevra

namespace tevra::dbf {
class Table;
} // namespace tevra::dbf

namespace tevra::model {

class Canvas;
class DShape;
class EntityDocument;
class DLayer;
class EntityDocument;
class RecordedChange;
struct DBoundRecord;
struct DInLinePlacement;
struct DTextParams;
struct DResTextDescription;
using storage::DDatabaseDescription;
using storage::DEntityDbDescription;

// The common record of an entity.
struct DEntityParams {
    int64_t EntityID = 0;
    uint8_t layer = 0;
    uint8_t kind = 0;
    uint8_t perKindByte = 0; // valve state bits, construction symbol index, or 0
    Colour penColour = 0;
    Colour fillColour = 0;
    PointArray vertices;
};

// A stored link: which key point of this entity is attached to which key point of which entity.
struct DLinkRecord {
    int64_t target = 0; // 0-based list index in the target layer, or an EntityID
    int32_t targetLayer = 0;
    int32_t ownKeyPoint = 0;
    int32_t targetKeyPoint = 0;
};

enum StateBit : int {
    kStateSelected = 0,
    kStateDrawable = 1,
    kStateRemoved = 2,
    kStateDragged = 3,
    kStateRotating = 4,
    kStateMoving = 5,
    kStateOutlineShown = 6,
    kStateDependent = 7,
    kStateVertexMove = 8,
    kStatePressed = 9,
    kStateSegmentHandle = 10,
    kStateFrameHandle = 11,
};

// The smallest stored target that is an EntityID rather than a list index.
constexpr int64_t kFirstIdLinkTarget = 1000000001;

class DEntity {
public:
    DEntity() = default;
    virtual ~DEntity();
    DEntity(const DEntity&) = delete;
    DEntity& operator=(const DEntity&) = delete;

    // --- creation -----------------------------------------------------------------------
    // A new entity: takes the params, gets a new EntityID.
    virtual void create(EntityDocument& document, DEntityParams params);
    // An entity keeping the EntityID of the params (importers, captions, fragment copies).
    virtual void createFromParams(EntityDocument& document, const DEntityParams& params);
    // An entity whose common record has been read: reads its caption and links. Classes read
    // their own records after calling this.
    virtual void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in);
    virtual void init(DShape& shape);

    // Writes the common record, the caption and the links; classes write their own records
    // after calling this.
    virtual void saveToStream(tevra::ByteWriter& out) const;

    // --- what each class answers ----------------------------------------------------------
    virtual uint8_t kind() const = 0;
    virtual void calcBounds() = 0;                          // world bounds from the vertices
    virtual void calcScreenBounds(const DShape& shape) = 0; // screen rectangle; updates bit 1
    virtual bool isOpenFigure() const { return true; }
    virtual bool canDeleteAlone() const;
    virtual int32_t penWidth() const { return 1; }
    virtual bool isClosedFigure() const { return false; } // key points form a ring
    // The objects placed on a polyline (pipes rebuild the in-line object layer from them).
    virtual std::vector<DEntity*> inLineObjects() const { return {}; }
    bool carriesInLineObjects() const { return !inLineObjects().empty(); }

    // --- drawing ----------------------------------------------------------------------------
    virtual void drawXorOutline(DShape& shape, Canvas& canvas);
    virtual void drawBody(DShape& shape, Canvas& canvas);
    virtual void drawSelectionMarks(DShape& shape, Canvas& canvas);
    virtual void draw(DShape& shape, Canvas& canvas);
    virtual void paint(EntityDocument& document, Canvas& canvas);

    // --- geometry and index -----------------------------------------------------------------
    virtual bool hitTest(const EntityDocument& document, WorldPoint point) const;
    virtual PixelRect calcIndexBounds(EntityDocument& document);
    virtual PixelRect calcBoundsFor(const DShape& shape);
    virtual PixelRect getIndexBounds() const;
    virtual void reindex(EntityDocument& document);
    virtual void sizeChanged(DShape& /*shape*/) {}
    virtual bool setColor(Colour colour);

    // --- captions and owners ----------------------------------------------------------------
    // Called on a caption read from a stream, and on an object read from a polyline's record,
    // with the entity that owns it (an object on a polyline takes its back reference and its
    // place there).
    virtual void attachToOwner(DShape& /*shape*/, DEntity& /*owner*/) {}
    // Puts an object on a polyline (or a caption on a pipe) where its placement says, after the
    // owner's vertices changed; nothing for other entities.
    virtual void placeOnOwner(DShape& /*shape*/) {}
    // Where an entity placed on a polyline sits on it; none for other entities.
    virtual DInLinePlacement* inLinePlacement() { return nullptr; }

    // --- mouse handlers of the tools (classes fill these in) --------------------------------
    virtual void createMouseDown(DShape&, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void createMouseMove(DShape&, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void createMouseUp(DShape&, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void createKeyDown(DShape&, int /*key*/, int /*shift*/) {}
    virtual void editMouseDown(DShape&, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void editMouseMove(DShape&, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void editMouseUp(DShape&, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
    virtual void editKeyDown(DShape&, int /*key*/, int /*shift*/) {}

    // --- key points and dragging -------------------------------------------------------------
    virtual void buildKeyPoints();
    virtual void storeKeyPoints();
    void resetKeyPointPositions();
    static void ConnectKeyPoints(DKeyPoint& own, DKeyPoint& target);
    static void DisconnectKeyPoint(DKeyPoint& target, DKeyPoint& attached);
    virtual void collectDependents(DShape& shape);
    void beginDependentDrag(DShape& shape);
    void linkDragCopies();
    virtual void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y);
    virtual WorldPoint& dragPoint();
    virtual void endDrag(DShape& /*shape*/) {}
    void eraseDragOutline(DShape& shape, Canvas& canvas);
    void applyDragCopies();
    virtual void resetEditState();
    // Starts a drag of the given key points: a copy of each becomes a drag copy.
    void beginDragOfKeyPoints(const std::vector<int>& keyPointIndexes);

    // --- links ----------------------------------------------------------------------------------
    virtual void resolveLinks(EntityDocument& document);
    std::vector<DLinkRecord> buildLinkRecords() const;

    // --- records in the scheme's tables ------------------------------------------------------
    // The tables that hold the entity's records; none when its kind has no tables or the scheme
    // is not a heat-network scheme. Objects answer by their subtype.
    virtual const DEntityDbDescription* TableDescription(const EntityDocument& document) const;
    // Creates (add mode) or renews (update mode) the entity's record in each of its open tables;
    // false when it has a table list and wrote none.
    virtual bool WriteRecords(EntityDocument& document, bool update);
    // The type code written into `Tip`; 0 for kinds without one.
    virtual int32_t TipCode() const { return 0; }
    // Fills the kind-specific fields of a new or renewed record of the table.
    virtual void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix);
    // Writes the value into `Status` of each of the entity's records.
    virtual void SetRecordsStatus(EntityDocument& document, int status);
    // Rewrites the names (identifiers) other records hold of this entity; nothing here.
    virtual void UpdateNameReferences(EntityDocument& /*document*/, const std::string& /*name*/) {}
    virtual void UpdateIdReferences(EntityDocument& /*document*/, int64_t /*newId*/) {}
    // Re-reads the fields that change the entity's look; nothing here.
    virtual void SyncFromRecord(EntityDocument& /*document*/) {}
    // Writes which construction contains the entity; nothing here (objects do).
    virtual void UpdateOwnerLink(DShape& /*shape*/) {}

    // --- table states of a recorded change ----------------------------------------------------
    // Adds to the history record the change of the table's current record: the fields by name
    // with their new values (texts) and old values (an empty list: the fields' current values).
    // False, and nothing added, when no field changes.
    bool AddRecordState(RecordedChange& record, dbf::Table& table, const std::vector<std::string>& newValues,
                        const std::vector<std::string>& oldValues, const std::vector<std::string>& fieldNames);
    // The Status of each of the entity's records: "3" when it goes out of use (deleted), "1"
    // when it comes back; written when the history record is added, undone with it.
    virtual void SaveDeletionState(EntityDocument& document, RecordedChange& record, bool outOfUse);
    // The owner-link fields a recorded change of this entity alters; nothing for most kinds.
    virtual void SaveOwnerLinkState(EntityDocument& /*document*/, RecordedChange& /*record*/) {}
    // Re-creates the caption from the record; true when the caption changed. An entity kind
    // without caption expressions has no caption to make.
    virtual bool UpdateCaption(EntityDocument& document);
    // Makes the caption the description asks for from the params and text parameters and gives
    // it to this entity: a text (kind 8), a caption on this polyline (kind 10; repositioned to
    // the middle between the first and the last vertex when asked) or a caption (kind 9). Both
    // are made by the document's caption maker.
    void CreateCaptionEntity(EntityDocument& document, const DResTextDescription& description, DEntityParams params,
                             const DTextParams& text, bool reposition);
    // The caption expressions of the entity's kind or symbol: the window's description, asked of
    // the document's host (none without one).
    virtual const DResTextDescription* CaptionDescription(const EntityDocument& document) const;
    // The symbol a caption description is chosen by (0 for kinds without symbols).
    virtual int CaptionSymbol() const { return 0; }
    // Computes the caption's lines (ANSI) from the entity's record: false, and the lines left
    // alone, when the table is not open or holds no record of the entity. An expression that
    // does not parse gives a blank line and, unless every caption is being renewed, a message.
    bool EvaluateCaptionLines(EntityDocument& document, const DResTextDescription& description,
                              std::vector<std::string>& lines) const;
    // The symbol subtype of an object (negative for one on a pipe); 0 for other kinds.
    virtual int32_t Subtype() const { return 0; }

    // True when the table (not null) holds the entity's record; the table is then positioned
    // on it with tag `entityID` selected.
    bool SeekRecord(const EntityDocument& document, dbf::Table* table) const;
    // The field's text as stored, of the current record or (with seek) of the entity's record;
    // "" when the table, the field or the record is missing.
    std::string ReadField(const EntityDocument& document, bool seek, dbf::Table* table, std::string_view field) const;
    // Writes the text into the field of the current record or (with seek) of the entity's
    // record; a number with more decimals than the field has is cut, not rounded. NoField
    // without the table or the field, NoRecord when the sought record is missing, Refused
    // when the table refused the write.
    storage::FieldWriteResult WriteField(const EntityDocument& document, bool seek, dbf::Table* table,
                                         std::string_view field, std::string value) const;
    // The entity's name read again from its kind's table (OEM), kept as the stored name; the
    // stored name itself (which the caller may change), or null when none was ever read.
    std::string* GetName(EntityDocument& document);
    // Writes the name (OEM) into the entity table and, with propagate, into the records that
    // refer to the entity; the stored name, when there is one, becomes the name.
    void SetName(EntityDocument& document, const std::string& name, bool propagate);
    // True when every described table with a suffix is open and holds the entity's record.
    bool HasAllRecords(EntityDocument& document) const;
    // Gives the entity a new identifier in its records and in memory.
    void ChangeEntityID(EntityDocument& document, int64_t newId);
    // Copies the entity's record of each of its tables from the source scheme's tables
    // (directory + name) into the destination's, or again into the same table, under the new
    // identifier with the document's ShapeID and the status. Both tables must be open; nothing
    // is unlocked here. True when a record was copied.
    bool CopyRecords(EntityDocument& document, int status, const std::string& destName, const std::string& destDir,
                     const std::string& srcName, const std::string& srcDir, int64_t newId) const;

    // --- state ------------------------------------------------------------------------------------
    void setState(int bit, bool on);
    bool testState(int bit) const { return (state_ >> bit) & 1; }
    // Selects or unselects the entity in the document's selection, drawing and erasing the
    // XOR selection marks in the order that leaves the screen right.
    void SetSelected(EntityDocument& document, bool on);

    // --- data -------------------------------------------------------------------------------------
    DEntityParams& params() { return params_; }
    const DEntityParams& params() const { return params_; }
    int64_t entityId() const { return params_.EntityID; }
    int layerNumber() const { return params_.layer; }
    PointArray& vertices() { return params_.vertices; }
    const PointArray& vertices() const { return params_.vertices; }

    int32_t listIndex() const { return listIndex_; } // 1-based; 0 until first added
    void setListIndex(int32_t index) { listIndex_ = index; }
    int32_t ListIndex() const { return listIndex_ - 1; }

    DBoundRecord* boundRecord() const { return bound_; }
    void setBoundRecord(DBoundRecord* record) { bound_ = record; }

    DEntity* caption() const { return caption_.get(); }
    void setCaption(std::unique_ptr<DEntity> caption) { caption_ = std::move(caption); }
    std::unique_ptr<DEntity> releaseCaption() { return std::move(caption_); }

    WorldPoint boundsTopLeft() const { return topLeft_; }
    WorldPoint boundsBottomRight() const { return bottomRight_; }
    void setWorldBounds(WorldPoint topLeft, WorldPoint bottomRight)
    {
        topLeft_ = topLeft;
        bottomRight_ = bottomRight;
    }
    const PixelRect& screenRect() const { return screenRect_; }
    void setScreenRect(const PixelRect& rect) { screenRect_ = rect; }

    std::vector<std::unique_ptr<DKeyPoint>>& keyPoints() { return keyPoints_; }
    const std::vector<std::unique_ptr<DKeyPoint>>& keyPoints() const { return keyPoints_; }
    const std::vector<DEntity*>& dependents() const { return dependents_; }
    std::vector<std::unique_ptr<DKeyPoint>>& dragCopies() { return dragCopies_; }
    std::vector<std::unique_ptr<DKeyPoint>>& dragSources() { return dragSources_; }
    std::vector<DLinkRecord>& storedLinks() { return storedLinks_; }

    // Empties the dependents of the entity and, first, of each of its dependents.
    static void ClearDependents(DEntity& entity);

protected:
    void takeParams(EntityDocument& document, DEntityParams params);
    void substituteBackgroundPen(const EntityDocument& document);

private:
    void readCaption(EntityDocument& document, tevra::ByteReader& in);
    void readLinks(tevra::ByteReader& in);
    void detachAllKeyPoints();

    int32_t state_ = 0;
    int32_t listIndex_ = 0;
    DEntityParams params_;
    DBoundRecord* bound_ = nullptr;
    std::unique_ptr<DEntity> caption_;
    WorldPoint topLeft_;
    WorldPoint bottomRight_;
    PixelRect screenRect_;
    std::vector<DLinkRecord> storedLinks_;
    std::vector<std::unique_ptr<DKeyPoint>> keyPoints_;
    std::vector<std::unique_ptr<DKeyPoint>> dragCopies_;
    std::vector<std::unique_ptr<DKeyPoint>> dragSources_;
    std::vector<DEntity*> dependents_;
    std::optional<std::string> storedName_;
};

// Adds (once each) the layers an entity and its dependents and caption touch.
void CollectAffectedLayers(const DEntity& entity, std::vector<int>& layers);

} // namespace tevra::model
