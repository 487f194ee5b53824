// History records of fragments: the own shape moved (kind 11), turned (12) or resized (13) with
// its frame, and a fragment merged into the scheme (18). The transform records hold a reference
// to the shape they change and release it when they go; the merge record owns a pasted
// fragment's shape outright.
#pragma once

#include "editor/model/document/MovingShape.h"
#include "editor/model/history/HistoryList.h"
#include "editor/model/fragments/ShapeSnapshot.h"
#include "editor/model/fragments/ShapeTransforms.h"

#include <optional>
#include <vector>

namespace tevra::model {

// The shape moved by (dx, dy); undone by (-dx, -dy).
class TShapeOffset : public THistoryRecord {
public:
    TShapeOffset(ShapeReference<DMovingShape> shape, int32_t dx, int32_t dy);
    void apply(HistoryOwner& owner, bool undo) override;
    void dispose(HistoryOwner& owner, DisposeMode mode) override;

    ShapeReference<DMovingShape> shape;
    int32_t dx;
    int32_t negDx;
    int32_t dy;
    int32_t negDy;
};

// The shape turned about the centre by the direction of the point. Undone by the geometry taken
// before the turn when there is one, else by the point mirrored about the horizontal through the
// centre (the opposite angle).
class TShapeRotate : public THistoryRecord {
public:
    TShapeRotate(ShapeReference<DMovingShape> shape, WorldPoint point, WorldPoint centre,
                 std::optional<ShapeSnapshot> before = std::nullopt);
    void apply(HistoryOwner& owner, bool undo) override;
    void dispose(HistoryOwner& owner, DisposeMode mode) override;

    ShapeReference<DMovingShape> shape;
    WorldPoint point;
    WorldPoint centre;
    std::optional<ShapeSnapshot> before;
};

// The shape resized from the old frame corners to the new ones. Undone by the geometry taken
// before the resize when there is one, else by resizing from the new corners to the old ones
// with the changes and the offset negated and the frame after.
class TShapeScale : public THistoryRecord {
public:
    TShapeScale(ShapeReference<DMovingShape> shape, const ShapeScaleArgs& args, WorldBounds frameAfter,
                std::optional<ShapeSnapshot> before = std::nullopt);
    void apply(HistoryOwner& owner, bool undo) override;
    void dispose(HistoryOwner& owner, DisposeMode mode) override;
    // The resize that takes it back (new corners to old ones).
    ShapeScaleArgs reversed() const;

    ShapeReference<DMovingShape> shape;
    ShapeScaleArgs args; // width and height change, handle, offset, frame before, corners
    WorldBounds frameAfter;
    std::optional<ShapeSnapshot> before;
};

// A fragment's own shape merged into the scheme: the merged layers' entities come into use (the
// removed bit cleared) on do and go out of use on undo. Thrown away as not done, the scheme's
// entries of the merged entities are emptied (the source shape owns them again until a new
// merge puts them back). A pasted fragment's record (no group: undoGroup -1) owns the source
// shape: kept for good, the entities stay the scheme's and the emptied shape is freed.
class TMergeFragment : public THistoryRecord {
public:
    TMergeFragment(DMovingShape& source, std::vector<bool> layerFlags, bool ownsSource);
    ~TMergeFragment() override;
    void apply(HistoryOwner& owner, bool undo) override;
    void dispose(HistoryOwner& owner, DisposeMode mode) override;

    DMovingShape* source;
    std::vector<bool> layerFlags;
    bool ownsSource; // the record holds one reference to the source (a paste)
};

} // namespace tevra::model
