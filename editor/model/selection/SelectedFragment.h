// The frame round a selection of two or more entities: an entity whose four vertices are the
// frame corners (top-left, top-right, bottom-right, bottom-left, world units), drawn as the
// selection's marks. Moving, turning and resizing the selection through it come with the
// other fragments; here it holds its corners, bounds, key points, marks and the cached copy
// of the selection that moves hand to the history.
#pragma once

#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MovingShape.h"

namespace tevra::model {

class DSelectedShape;

class DSelectedFragment : public DEntity {
public:
    explicit DSelectedFragment(DSelectedShape& selection);
    ~DSelectedFragment() override;

    // A fragment is a proportional construction by descent.
    uint8_t kind() const override { return kKindProportionalConstruction; }
    bool isOpenFigure() const override { return false; }
    bool isClosedFigure() const override { return true; }
    void calcBounds() override;
    void calcScreenBounds(const DShape& shape) override;
    void drawBody(DShape& /*shape*/, Canvas& /*canvas*/) override {}
    // The frame rectangle in not-XOR mode in the scheme's XOR colour.
    void drawSelectionMarks(DShape& shape, Canvas& canvas) override;

    // The frame corners from the selection's bounds; key points follow.
    void setCorners(WorldPoint topLeft, WorldPoint bottomRight);
    // The screen rectangle of the two world corners, widened by 9 pixels on every side.
    PixelRect FrameRect(const DShape& shape) const;
    // Index bounds of the frame, kept in the fragment's own bound record.
    void setIndexBounds(const PixelRect& rect) { ownRecord_.setRect(rect); }

    // A frozen copy of the selection with one reference for the caller. The copy is cached and
    // reused until the selection changes.
    ShapeReference<DSelectedShape> GetShape();
    // Drops the cached copy.
    void ReleaseShape();
    bool hasCachedCopy() const { return static_cast<bool>(cachedCopy_); }

private:
    DSelectedShape* selection_;
    DBoundRecord ownRecord_;
    ShapeReference<DSelectedShape> cachedCopy_;
};

} // namespace tevra::model
