// The base of the fragments: a group of entities held in a shape of its own (the own shape) and
// handled as one through a four-corner frame (top-left, top-right, bottom-right, bottom-left,
// world units). A fragment edits like a proportional construction: a move, a turn or a frame
// resize of the frame moves, turns or resizes the own shape with it, and both are recorded as
// one action (the own shape's record first, then the frame's move).
#pragma once

#include "editor/model/document/MovingShape.h"
#include "editor/model/fragments/ShapeSnapshot.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/fragments/ShapeTransforms.h"

#include <optional>

namespace tevra::model {

class THistoryList;

class DFragment : public DProportionalConstruction {
public:
    // False while a frame resize would turn the frame inside out; shared by every window.
    static bool ResizeWithinLimits;

    // The shape holding the fragment's entities (no reference taken).
    virtual DMovingShape* ownShape() const = 0;
    // The shape the fragment's changes are made on and recorded with, with one reference for the
    // caller: the own shape, or for a selection a frozen copy of it.
    virtual ShapeReference<DMovingShape> GetShape();
    // Invalidates a screen rectangle of the scheme's window; nothing here.
    virtual void InvalidateRect(DShape& /*shape*/, const PixelRect& /*rect*/) {}

    // A fragment has no tables and no caption, and binds no objects.
    const DEntityDbDescription* TableDescription(const EntityDocument& /*document*/) const override { return nullptr; }
    const DResTextDescription* CaptionDescription(const EntityDocument& /*document*/) const override { return nullptr; }
    bool WriteRecords(EntityDocument& /*document*/, bool /*update*/) override { return true; }
    void SaveOwnerLinkState(EntityDocument& /*document*/, RecordedChange& /*record*/) override {}
    void UpdateIdReferences(EntityDocument& /*document*/, int64_t /*newId*/) override {}

    // The release of a move, turn or frame resize: the own shape follows the frame. Handed to the
    // document's fragment tool (FragmentEditTool.h, made in editor/model/editing).
    void editMouseUp(DShape& shape, int button, int shift, int x, int y) override;
    // The frame's move recorded after the own shape's change, the two as one action.
    void RecordEditMove(DShape& shape, THistoryList& history, const PointArray& oldVertices) override;
    // The proportional resize of the frame, refused while it would turn the frame inside out.
    void ApplyResize() override;

    // The last edit: the offset of a move (dx, -dx, dy, -dy), the frame corners when the edit
    // began and the corners a resize gave.
    int32_t offsetDx = 0;
    int32_t offsetNegDx = 0;
    int32_t offsetDy = 0;
    int32_t offsetNegDy = 0;
    WorldPoint oldFirstCorner;
    WorldPoint oldSecondCorner;
    WorldPoint newFirstCorner;
    WorldPoint newSecondCorner;

    // The positions the resize gives the frame's key points from where the drag began, and their
    // bounds; false (nothing given) without a drag.
    bool ResizedFrame(PointArray& points, WorldBounds& bounds) const;
    // True when the drag copies after the first all lie on the vertical, or all on the
    // horizontal, through the drag point: the frame would collapse onto a line.
    bool CollapsesOntoDragLines();

protected:
    // True when the frame would turn inside out: an edge passing the opposite one.
    bool TurnsInsideOut(const WorldBounds& resized) const;
};

// The own shape of an inserted (or pasted) fragment; none for any other entity.
DMovingShape* InsertedFragmentShape(DEntity& entity);

} // namespace tevra::model
