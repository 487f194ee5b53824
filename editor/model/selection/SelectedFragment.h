// The frame round a selection of two or more entities: a fragment whose own shape is the
// selection and whose four vertices are the frame corners (top-left, top-right, bottom-right,
// bottom-left, world units), drawn as the selection's marks. Moving, turning and resizing the
// frame moves, turns and resizes the selected entities; the history records of such a change
// hold a frozen copy of the selection, cached here and renewed after each change of the
// selection.
#pragma once

#include "editor/model/document/Layer.h"
#include "editor/model/document/MovingShape.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/fragments/Fragment.h"

namespace tevra::model {

class DSelectedShape;

class DSelectedFragment : public DFragment, public SelectionFrame {
public:
    explicit DSelectedFragment(DSelectedShape& selection);
    ~DSelectedFragment() override;

    // A fragment is a proportional construction by descent.
    uint8_t kind() const override { return kKindProportionalConstruction; }
    void calcBounds() override;
    void calcScreenBounds(const DShape& shape) override;
    void drawBody(DShape& /*shape*/, Canvas& /*canvas*/) override {}
    // The frame rectangle in not-XOR mode in the scheme's XOR colour.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;
    // Inside the frame and on one of the selected entities.
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;

    DEntity& frameEntity() override { return *this; }
    DSelectedFragment& frameFragment() override { return *this; }
    // The frame corners from the selection's bounds; key points follow.
    void setCorners(WorldPoint topLeft, WorldPoint bottomRight) override;
    // The screen rectangle of the two world corners, widened by 9 pixels on every side.
    PixelRect FrameRect(const DShape& shape) const;
    // Index bounds of the frame, kept in the fragment's own bound record: the selection's bounds
    // as they are (not widened for handles as a polyline's are).
    void setIndexBounds(const PixelRect& rect) override { ownRecord_.setRect(rect); }
    PixelRect getIndexBounds() const override { return DEntity::getIndexBounds(); }

    DMovingShape* ownShape() const override;
    // A frozen copy of the selection with one reference for the caller. The copy is cached and
    // reused until the selection changes.
    ShapeReference<DMovingShape> GetShape() override;
    ShapeReference<DSelectedShape> GetSelectionCopy();
    // Drops the cached copy.
    void ReleaseShape() override;
    bool hasCachedCopy() const { return static_cast<bool>(cachedCopy_); }

    // --- editing the selection through its frame ----------------------------------------------
    // A double click does nothing; anything else edits the frame.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    // The selection follows the frame; the objects and constructions moved record the buildings
    // they now stand in.
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    // The selected entities changed: the scheme's bounds and visible lists are renewed.
    void reindex(EntityDocument& document) override;
    // A side handle stretches the frame one way only: the other delta is kept aside (the
    // proportional constructions inside still scale by both).
    void BeginResize() override;
    WorldPoint GetResizeOffset() const override { return resizeOffset_; }

private:
    DSelectedShape* selection_;
    DBoundRecord ownRecord_;
    ShapeReference<DSelectedShape> cachedCopy_;
    int32_t savedDelta_ = 0;
    WorldPoint resizeOffset_;
};

} // namespace tevra::model
