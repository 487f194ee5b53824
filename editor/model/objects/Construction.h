// Buildings and network constructions: closed outlines on the constructions layer (7) with their
// records. DConstruction (kind 6) is a building drawn vertex by vertex, record in `bui`.
// DProportionalConstruction (kind 7) is drawn from a construction symbol of the library (thermal
// chambers and inspection pits, records in `k-k`) and resized only in proportion. Both bind the
// network objects that stand inside them: those objects' records name the construction in
// `Tip2` and `Nomer2`.
#pragma once

#include "editor/model/polylines/Polygon.h"

#include <cstdint>
#include <vector>

namespace tevra::model {

class DConstruction : public DPolygon {
public:
    uint8_t kind() const override { return kKindConstruction; }
    int32_t TipCode() const override { return 5; }
    void create(EntityDocument& document, DEntityParams params) override;
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;

    // Near the outline, or inside it: a click inside a construction hits it.
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;

    // The records, then (for a new construction) the objects inside bound to it.
    bool WriteRecords(EntityDocument& document, bool update) override;
    // A committed move, rotation or resize binds the objects inside anew.
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;

    // A new record: a unique name ("Дом-" and the first free number for a building) in its own
    // table, the name in the entity table's `Add1`.
    void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override;
    // The objects bound to the old identifier are bound to the new one.
    void UpdateIdReferences(EntityDocument& document, int64_t newId) override;

    // What binding changes: the objects no longer inside get `Tip2` and `Nomer2` emptied, those
    // still inside get `Tip2` renewed, those newly inside get both. Inside is decided over every
    // live object of the objects layer, whether on screen or not. `removing`: the construction
    // goes out of use (every bound object is unbound); `adding`: it comes into use (none is
    // bound yet). Heat-network schemes only; tables that are not open are skipped.
    // With a history record the changes go into it as record states (written when it is added,
    // undone with it) instead of into the tables at once.
    void BindObjectsInside(DShape& shape, bool removing = false, bool adding = false, RecordedChange* record = nullptr);
    // A recorded change of the building (move, vertex, deletion or restoration) re-binds the
    // objects inside it within that record: a deletion unbinds them, a creation binds only.
    void SaveOwnerLinkState(EntityDocument& document, RecordedChange& record) override;
};

class DProportionalConstruction : public DConstruction {
public:
    // Handle kinds of a frame resize.
    enum ResizeKind : int32_t { kResizeSide = 1, kResizeTopBottom = 2, kResizeCorner = 3 };

    // State of the construction being created or resized, shared by every window: the outline
    // while it is dragged out, the symbol's largest coordinate, the whole scale reached, and the
    // offset and handle kind of a frame resize.
    static PointArray CreationOutline;
    static int32_t SymbolExtent;
    static int32_t CreationScale;
    static WorldPoint ResizeDelta;
    static int32_t ResizeHandleKind;

    uint8_t kind() const override { return kKindProportionalConstruction; }
    // Thermal chambers (symbol 0) 31, inspection pits (symbol 1) 32, others 5.
    int32_t TipCode() const override;
    // The index of the library construction symbol it was made from (the per-kind byte).
    int32_t SymbolIndex() const { return params().perKindByte; }
    int CaptionSymbol() const override { return SymbolIndex(); }

    // Starts the creation at the press point (the params' one vertex) from the symbol whose index
    // was given with setSymbolIndex; a symbol whose points are all at its origin cannot be drawn
    // and leaves the creation cancelled (check `creationRefused()`).
    void setSymbolIndex(int index) { pendingSymbol_ = index; }
    void create(EntityDocument& document, DEntityParams params) override;
    void createFromParams(EntityDocument& document, const DEntityParams& params) override;
    bool creationRefused() const { return refused_; }
    void createMouseMove(DShape& shape, int shift, int x, int y) override;
    void createMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void createMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    void drawXorOutline(DShape& shape, Canvas& canvas) override;
    // The scale a drag to the grid point M gives: max(|dx|, |dy|) div the symbol extent.
    static int32_t ScaleFor(WorldPoint dragStart, WorldPoint mouse, int32_t symbolExtent);

    const DEntityDbDescription* TableDescription(const EntityDocument& document) const override;
    void FillRecord(EntityDocument& document, dbf::Table& table, const std::string& suffix) override;

    bool CanInsertPoints() const override { return false; }
    bool CanEditPoints() const override { return false; }

    // The frame resize keeps the proportions: the offset along the handle's axis decides both.
    void ResizeByHandles(DShape& shape, Canvas* canvas, WorldPoint mouse) override;
    virtual void BeginResize() {}
    virtual WorldPoint GetResizeOffset() const { return ResizeDelta; }
    virtual void ApplyResize();
    // The position of a vertex (before the drag) after a resize by the offset with the handle
    // FrameHandleFlags, the construction's extremes taken before the drag.
    WorldPoint ResizePoint(WorldPoint before, WorldPoint offset) const;
    // The same for given extremes and handle flags.
    static WorldPoint ResizePointWithin(const WorldBounds& bounds, uint8_t flags, WorldPoint before, WorldPoint offset);
    // The offset of the resize for a mouse offset (mx, my) with the handle flags over a figure
    // of width W and height H; sets ResizeHandleKind.
    static WorldPoint ProportionalDelta(uint8_t flags, WorldPoint mouseOffset, bool mouseRightOfStart, int64_t width,
                                        int64_t height);

private:
    void eraseCreationOutline(DShape& shape);

    int pendingSymbol_ = 0;
    bool refused_ = false;
    PointArray symbolPoints_;
};

class EntityFactory;
// Registers kinds 6 and 7 in an entity factory (the standard factory has them from the start).
void RegisterConstructionClasses(EntityFactory& factory);

} // namespace tevra::model
