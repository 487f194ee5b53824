// The own shape of a fragment being inserted or pasted into a scheme: a full scheme body (13
// layers) shown in the target scheme's view. It lives inside its fragment until the fragment is
// merged or cancelled; its reference count decides when it goes.
//
// After a merge the entities of the merged layers are listed both here and in the scheme's
// layers. Whoever holds an entity's entry in the scheme owns it: before the fragment goes it
// calls LetGoOfMergedEntities, and the shape then frees only what it still owns.
#pragma once

#include "editor/model/document/MovingShape.h"

#include <memory>

namespace tevra {
class ByteReader;
} // namespace tevra

namespace tevra::model {

class DInsertedShape : public DMovingShape {
public:
    // A shape read from a scheme body in the stream, in the target's view with its colours; the
    // inserted fragments inside get the target as the owner of their own shapes. The caller owns
    // the one reference. Throws SilentAbort on a damaged body.
    // The converter reads the records of an older file version (none: the current one).
    static DInsertedShape* CreateFromStream(DShape& target, tevra::ByteReader& in, IConverter* converter);
    // A shape holding every entity of the source (an imported scheme), which is emptied and freed;
    // its extents are copied.
    static DInsertedShape* CreateFromShape(DShape& target, std::unique_ptr<DShape> source);

    // The rubber outline: the bodies of the visible polylines and a square round each visible
    // object, in not-XOR mode.
    void DrawOutline(DShape& view, Canvas& canvas);
    // Selects in the owner the entities just merged from here: the layers flagged in the owner's
    // newest history record (the merge), visible in the owner and not derived.
    void SelectAllVisible() override;

    // The entities of merged layers whose entries the scheme (the owner) holds belong to the
    // scheme: they leave this shape's lists. The rest stay and are freed with the shape.
    void LetGoOfMergedEntities();

private:
    explicit DInsertedShape(DShape& target);
};

} // namespace tevra::model
