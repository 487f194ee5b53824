// The selection of a scheme: the selected entities on one selection layer, their bounds, and
// the frame drawn round a selection of two or more. The entities stay members of their own
// layers; the selection never owns or frees them.
#pragma once

#include "editor/model/document/MovingShape.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/core/NullCanvas.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tevra::model {

class DEntity;
class DSelectedFragment;
class DSelectedLayer;

// The frame a selection of two or more entities shows round them: an entity of its own (a
// fragment whose own shape is the selection) made above the document, where the fragments are.
// The selection asks its owner's tool set for one (DocumentTools::makeSelectionFrame) the first
// time it needs it, and places it over its entries.
class SelectionFrame {
public:
    virtual ~SelectionFrame() = default;

    // The frame as the selection's entity, and as the fragment it is.
    virtual DEntity& frameEntity() = 0;
    virtual DSelectedFragment& frameFragment() = 0;
    // The frame corners from the selection's bounds (world units); key points follow.
    virtual void setCorners(WorldPoint topLeft, WorldPoint bottomRight) = 0;
    // The frame's index bounds: the selection's bounds in pixels, as they are.
    virtual void setIndexBounds(const PixelRect& rect) = 0;
    // Drops the frozen copy of the selection the frame keeps for its history records.
    virtual void ReleaseShape() = 0;

protected:
    SelectionFrame() = default;
    SelectionFrame(const SelectionFrame&) = default;
    SelectionFrame& operator=(const SelectionFrame&) = default;
};

class DSelectedShape : public DMovingShape {
public:
    explicit DSelectedShape(DShape& owner);
    ~DSelectedShape() override;

    DSelectedLayer& selectionLayer() const { return *selectionLayer_; }
    // The frame round two or more entries, made through the owner's tool set on first use.
    DSelectedFragment& fragment() const { return frame().frameFragment(); }
    int32_t count() const;
    DEntity* GetSelected(int32_t index) const;
    const std::vector<DEntity*>& SelectedList() const;
    bool contains(const DEntity& entity) const;
    // The one selected entity, the frame when two or more are selected, none when none is.
    DEntity* GetSelectionEntity() const;

    // One entity in or out (the entity's SetSelected calls these and draws the marks).
    void Add(DEntity& entity);
    void Remove(DEntity& entity);
    // Bulk selection: the given entities, or every live entry of a layer. Each gets its
    // selected bit; entities already selected or not yet indexed are left out.
    void AddList(const std::vector<DEntity*>& list);
    void AddLayer(DLayer& layer);
    // Empties the selection without touching the entities' state (the document's
    // ClearSelection does that first).
    void Empty();
    // The entities of one layer leave the selection and lose their selected bit (the layer is
    // being hidden); the rest keep their order and positions are renumbered.
    void RemoveLayerEntities(int layerNumber);

    void MakeSingleBoundRecord();
    void RefreshSingleBoundRecord();
    void ShareBoundRecords();

    // Drops the frame's frozen copy of the selection (nothing when no frame was made yet).
    void ReleaseFrameCopy();
    // Draws the frame round two or more selected entities in XOR: called before a change it
    // erases the frame, after it draws the new one. Fewer than two: nothing.
    void UpdateFrame(Canvas& canvas);
    // A frozen copy of the entries with the same owner and change time, holding one reference
    // for the caller. A caption selected with its owner is left out, so it is not moved twice.
    ShapeReference<DSelectedShape> CreateCopy() const;
    // Marks a change of the selection; every call gives a new change time.
    void Touch();
    uint64_t changeTime() const { return changeTime_; }
    // The owner's paint canvas, or one that draws nothing.
    Canvas& ownerCanvas();

    void Paint(Canvas& canvas) override;
    void RecalcBounds() override;
    void RebuildIndexes() override;
    void RecalcVisibleLayers() override;
    void SortIndexes() override;
    void UpdateVisible() override;
    void RecalcBoundsFor(DShape& view) override;

private:
    // One entry: a private record; two or more: the entities' own records.
    void settleBoundRecords();
    void drawMarksOf(DEntity& entity, Canvas& canvas);
    SelectionFrame& frame() const;

    DSelectedLayer* selectionLayer_ = nullptr;
    mutable std::unique_ptr<SelectionFrame> frame_;
    uint64_t changeTime_ = 0;
    NullCanvas nullCanvas_;
};

} // namespace tevra::model
