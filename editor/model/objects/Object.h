// DObject (kind 3): a network object standing at one point, drawn as the library symbol of its
// subtype turned by its own angle. DInLineObject (kind 4): an object sitting at a relative
// position on one segment of its owner polyline or pipe, turned with that segment.
#pragma once

#include "editor/model/document/InLinePlacement.h"

#include "editor/model/core/Entity.h"

#include <cstdint>
#include <vector>

namespace tevra::storage {
struct ObjectSymbol;
} // namespace tevra::storage

namespace tevra::model {

class THistoryList;

class DPolyline;

// Absolute subtypes of the objects on a pipe.
constexpr int kValveSubtype = 8;
constexpr int kCompensatorSubtype = 9;
constexpr int kDrainSubtype = 10;
constexpr int kAirVentSubtype = 11;

// Valve state bits of an object on a pipe (the per-kind byte of its common record).
constexpr uint8_t kSupplyClosed = 1;
constexpr uint8_t kReturnClosed = 2;
// The fill colour that shows a valve state: white open, magenta supply closed, yellow return
// closed, black both closed.
Colour ValveStateColour(uint8_t state);

// The subtypes whose tables hold the containing construction (`Tip2`, `Nomer2`).
bool HasOwnerLink(int absoluteSubtype);
// The first construction in use that contains the point.
const DEntity* ContainingConstruction(DShape& shape, WorldPoint point);

class DObject : public DEntity {
public:
    uint8_t kind() const override { return kKindObject; }
    bool isOpenFigure() const override { return false; }

    // --- creation and storage ---------------------------------------------------------------
    // The subtype and angle come from the caller (the insertion tool's current-creation record).
    void setSymbol(int8_t subtype, float angle)
    {
        subtype_ = subtype;
        angle_ = angle;
    }
    void create(EntityDocument& document, DEntityParams params) override;
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;
    // The common part, then the object record; a damaged record ends the read.
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;
    void init(DShape& shape) override;

    // --- data -------------------------------------------------------------------------------
    int32_t Subtype() const override { return subtype_; }
    int AbsoluteSubtype() const { return subtype_ < 0 ? -subtype_ : subtype_; }
    int CaptionSymbol() const override { return AbsoluteSubtype(); }
    float angle() const { return angle_; }
    void setAngle(float angle) { angle_ = angle; }
    // The library symbol of the absolute subtype in the document's window; none without one.
    const storage::ObjectSymbol* Symbol(const DShape& shape) const;

    // --- geometry and drawing ---------------------------------------------------------------
    void calcBounds() override;
    // The symbol turned about (0, 0): the screen rectangle as offsets from the vertex.
    void calcScreenBounds(const DShape& shape) override;
    // The screen rectangle (offsets added to the vertex's screen position) widened by 3 pixels.
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;
    PixelRect getIndexBounds() const override;
    void drawBody(DShape& shape, Canvas& canvas) override;
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;
    // The screen rectangle at the vertex's current screen position.
    PixelRect ScreenRectAt(const DShape& shape) const;
    // The symbol's outline at a world point and angle (the drag outline; the caller sets the pen).
    void drawOutlineAt(const DShape& shape, Canvas& canvas, WorldPoint point, double angle) const;

    // --- editing with the select tool ------------------------------------------------------
    // The handlers and the recording hand their work to the document's object tool
    // (ObjectEditTool.h, made in editor/model/editing).
    // A left press on the object starts a move (a rotation in rotate mode, standalone objects
    // only) with the pipes at it and its caption following; a right press during a drag cancels.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editMouseMove(DShape& shape, int shift, int x, int y) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    void endDrag(DShape& shape) override;
    // Where a drag to the pointer puts the object: the pointer itself; on a pipe, the point of the
    // pipe's segment under the pointer.
    virtual WorldPoint ConstrainPoint(const DShape& shape, WorldPoint pointer);
    // The pointer of a drag as the hand should have put it: a turn straightened against the
    // object's position, a move (grid hidden) against the far end of the first pipe segment at
    // the object; the mouse cursor follows a pointer that changed.
    WorldPoint StraightenPointer(DShape& shape, WorldPoint pointer);
    // Records a finished move from the old vertex (kind 0; on a pipe kind 4).
    virtual void RecordObjectMove(DShape& shape, THistoryList& history, const PointArray& oldVertices);
    const PixelRect& screenOffsets() const { return offsets_; }

    // --- records ------------------------------------------------------------------------------
    const DEntityDbDescription* TableDescription(const EntityDocument& document) const override;
    int32_t TipCode() const override;
    void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override;
    // Writes into `Tip2` and `Nomer2` the type code and identifier of the first construction that
    // contains the object (empty texts when none does); sources, pumping stations, chambers,
    // branches, consumers and heat points only.
    void UpdateOwnerLink(DShape& shape) override;
    // The owner-link fields (Tip2, Nomer2: the containing construction) a recorded change alters:
    // empty when the change deletes the object, else the construction at its position.
    void SaveOwnerLinkState(EntityDocument& document, RecordedChange& record) override;
    // The object was renamed: the sections at it renew their end names (network objects only).
    void UpdateNameReferences(EntityDocument& document, const std::string& name) override;
    // The object's identifier changes: the sections at it renew their end identifier; a section
    // that has the object at neither end is reported ("Ошибка топологии").
    void UpdateIdReferences(EntityDocument& document, int64_t newId) override;

protected:
    // The fill colour of elements not filled with the pen: the background for a standalone
    // object, the object's own fill colour (its valve state) on a pipe.
    virtual Colour SymbolFillColour(const DShape& shape) const;
    void readObjectRecord(const DShape& shape, tevra::ByteReader& in);

private:
    int8_t subtype_ = 0;
    float angle_ = 0.0f;
    // The screen rectangle as offsets from the screen position of the vertex.
    PixelRect offsets_;
};

class DInLineObject : public DObject {
public:
    DInLineObject() { setSymbol(-8, 0.0f); }
    // Takes itself off its owner's list of objects.
    ~DInLineObject() override;

    uint8_t kind() const override { return kKindInLineObject; }

    void create(EntityDocument& document, DEntityParams params) override;
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;
    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;

    // --- placement ------------------------------------------------------------------------------
    DInLinePlacement& placement() { return placement_; }
    const DInLinePlacement& placement() const { return placement_; }
    void setPlacement(DInLinePlacement placement) { placement_ = placement; }
    DInLinePlacement* inLinePlacement() override { return &placement_; }
    DPolyline* owner() const { return owner_; }
    // Takes the back reference and its place on the owner.
    void attachToOwner(DShape& shape, DEntity& owner) override;
    // Puts the object on its owner from its placement: the stored segment index is corrected
    // into the owner's range, the position is clamped into 0.1..0.9 for the computation only;
    // the angle follows the segment.
    void placeOnOwner(DShape& shape) override;
    // The angle of the owner's segment from vertex a to vertex b as the symbol shows it: a symbol
    // without the oriented flag never points leftwards.
    double SegmentAngle(const DShape& shape, WorldPoint a, WorldPoint b) const;

    // --- editing: slides along its pipe ------------------------------------------------------
    WorldPoint ConstrainPoint(const DShape& shape, WorldPoint pointer) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    void RecordObjectMove(DShape& shape, THistoryList& history, const PointArray& oldVertices) override;

    // --- records ------------------------------------------------------------------------------
    void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override;
    // The valve state read from the record (both lines closed unless marked open), shown by
    // the fill colour.
    void SyncFromRecord(EntityDocument& document) override;
    // The owner pipe's data copied into the object's record: the diameters of valves, drains
    // and air vents (only the supply one without withDiameters). The first refused write.
    storage::FieldWriteResult CopyPipeFields(DShape& shape, dbf::Table& table, bool withDiameters);
    // The Status change of the object's records, and for a valve or a U-compensator the count
    // of its kind on the owner section (`F_Zadv`/`B_Zadv`, `F_Komp_P`/`B_Komp_P`), one less when
    // the object goes out of use; for a valve also the section's valve state fields
    // (SectionValves.h) as they are with the valve in use or out of it.
    void SaveDeletionState(EntityDocument& document, RecordedChange& record, bool outOfUse) override;

protected:
    Colour SymbolFillColour(const DShape& shape) const override;

private:
    void SaveSectionValveState(DShape& shape, RecordedChange& record, bool outOfUse);
    // The number of objects of the same subtype before this one on the owner, not removed.
    int SameSubtypeBefore() const;
    // The stored name of the owner section's first (0) or second (1) end object; none without.
    const std::string* ownerEndName(DShape& shape, int end) const;

    DInLinePlacement placement_;
    DPolyline* owner_ = nullptr;
};

class EntityFactory;
// Registers kinds 3 and 4 in an entity factory (the standard factory has them from the start).
void RegisterObjectClasses(EntityFactory& factory);

} // namespace tevra::model
