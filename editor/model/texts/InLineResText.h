// DInLineResText (kind 10): the caption of a polyline or pipe section, anchored at a point on
// one of the owner's segments at a relative position.
#pragma once

#include "editor/model/texts/ResText.h"

namespace tevra::model {

class DInLineResText : public DResText {
public:
    uint8_t kind() const override { return kKindInLineResText; }

    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;
    void attachToOwner(DShape& shape, DEntity& owner) override;
    void placeOnOwner(DShape& shape) override { PlaceOnPipe(shape); }

    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;
    bool hitTest(const EntityDocument& document, WorldPoint point) const override;
    // The anchor slides along the owner when pressed within 3 pixels of it (bit 8); the release
    // records the new place (kind 17). Other presses as a caption's.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    void editMouseMove(DShape& shape, int shift, int x, int y) override;
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;
    // Sets the place on the owner without drawing (the history's kind 17 replays it).
    void setPlacement(const DInLinePlacement& placement) { placement_ = placement; }
    WorldPoint GetAnchor() const override { return anchorPoint_; }

    // Recomputes the anchor point from the placement (the segment index corrected into the
    // owner's range; the position clamped into 0..1 for the computation only), then the bounds.
    void PlaceOnPipe(const DShape& shape);

    DInLinePlacement& placement() { return placement_; }
    DInLinePlacement* inLinePlacement() override { return &placement_; }
    const DInLinePlacement& placement() const { return placement_; }
    WorldPoint anchorPoint() const { return anchorPoint_; }

private:
    WorldPoint anchorPoint_;
    DInLinePlacement placement_;
};

} // namespace tevra::model
