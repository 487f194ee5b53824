// DResText (kind 9): the caption of an owner entity, showing the owner's data, with a leader
// line from the owner's first vertex to its frame.
#pragma once

#include "editor/model/texts/Text.h"

#include <utility>

namespace tevra::model {

class DResText : public DText {
public:
    uint8_t kind() const override { return kKindResText; }

    void createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in) override;
    void saveToStream(tevra::ByteWriter& out) const override;
    void attachToOwner(DShape& shape, DEntity& owner) override;

    void calcScreenBounds(const DShape& shape) override;
    void drawBody(DShape& shape, Canvas& canvas) override;
    void drawLeader(DShape& shape, Canvas& canvas, WorldPoint position) override;
    // A right double click moves the anchor to the frame corner nearest to the pointer (one
    // record of kind 16); other presses as a text's.
    void editMouseDown(DShape& shape, int button, int shift, int x, int y) override;
    // A caption dragged by itself: the pointer is straightened against the anchor first, so the
    // leader comes out square (the mouse cursor follows).
    void dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y) override;

    // The world point the leader starts at: the owner's first vertex.
    virtual WorldPoint GetAnchor() const;
    // The anchor in screen pixels.
    PixelPoint GetScreenAnchor(const DShape& shape) const;
    void MoveToAnchor(const DShape& shape, Canvas& canvas) const;

    DEntity* owner() const { return owner_; }
    void setOwner(DEntity* owner) { owner_ = owner; }

    // The frame corners (indexes into the layout's corners) the leader meets, in drawing order:
    // the left side for anchors 0 to 5, the right one for 6 to 8, top corner first except for
    // the anchors 2 and 8, where the leader meets the anchored bottom corner first.
    static std::pair<int, int> LeaderCorners(uint8_t anchor);

private:
    DEntity* owner_ = nullptr; // not owned
};

} // namespace tevra::model
