// The fragment base: its own shape, the frame's resize within its limits. The release that
// carries the own shape along and records it with the frame is the document's fragment tool's
// (editing/FragmentEditing.cpp).
#include "editor/model/fragments/Fragment.h"
#include "editor/model/fragments/FragmentEditTool.h"
#include "editor/model/core/EditTools.h"

#include "editor/model/document/Shape.h"

#include "editor/model/document/DocumentHost.h"

namespace tevra::model {

// Starts as true and is overwritten by every ApplyResize that has drag sources.
bool DFragment::ResizeWithinLimits = true;

ShapeReference<DMovingShape> DFragment::GetShape()
{
    DMovingShape* own = ownShape();
    if (!own)
        return {};
    // The count is raised before adopt, so the returned reference holds a count of its own; a
    // fragment with no own shape gives an empty reference.
    own->AddRef();
    return ShapeReference<DMovingShape>::adopt(own);
}

DMovingShape* InsertedFragmentShape(DEntity& entity)
{
    // Only an entity of the inserted-fragment kind that is also a DFragment yields its own shape;
    // anything else gives null.
    if (entity.kind() != kKindInsertedFragment)
        return nullptr;
    auto* fragment = dynamic_cast<DFragment*>(&entity);
    return fragment ? fragment->ownShape() : nullptr;
}

// --- resize limits ---------------------------------------------------------------------------

bool DFragment::ResizedFrame(PointArray& points, WorldBounds& bounds) const
{
    // With no drag sources the result is false, and points and bounds are left untouched;
    // otherwise each source position is moved by ResizeDelta.
    const auto& sources = const_cast<DFragment*>(this)->dragSources();
    if (sources.empty())
        return false;
    points.clear();
    for (const auto& source : sources)
        points.push_back(ResizePoint(*source->position, ResizeDelta));
    bounds = BoundsOf(points);
    return true;
}

bool DFragment::TurnsInsideOut(const WorldBounds& resized) const
{
    if (vertices().empty())
        return false;
    const WorldBounds now = BoundsOf(vertices());
    const uint8_t flags = FrameHandleFlags;
    // Each flagged edge is checked against the far side of the current bounds: with the bottom
    // handle, a resized top-left y beyond the current one counts as turning the frame over.
    if ((flags & kFrameBottom) && resized.topLeft.y > now.topLeft.y)
        return true;
    if ((flags & kFrameRight) && resized.topLeft.x < now.topLeft.x)
        return true;
    if ((flags & kFrameLeft) && resized.bottomRight.x > now.bottomRight.x)
        return true;
    if ((flags & kFrameTop) && resized.bottomRight.y < now.bottomRight.y)
        return true;
    return false;
}

void DFragment::ApplyResize()
{
    PointArray points;
    WorldBounds bounds;
    if (!ResizedFrame(points, bounds))
        return;
    // A frame that would turn over skips the base class's resize, and ResizeWithinLimits stays
    // false until a later resize stays within the limits.
    ResizeWithinLimits = !TurnsInsideOut(bounds);
    if (ResizeWithinLimits)
        DProportionalConstruction::ApplyResize();
}

// --- release ---------------------------------------------------------------------------------

bool DFragment::CollapsesOntoDragLines()
{
    const auto& copies = dragCopies();
    if (copies.size() < 2)
        return false;
    const WorldPoint at = dragPoint();
    bool allOnVertical = true;
    bool allOnHorizontal = true;
    // Copy 0 is not compared. For example, with the drag point at (10, 20) and copies 1 and 2 at
    // (10, 5) and (10, 90), all share x and the result is true.
    for (size_t i = 1; i < copies.size(); ++i) {
        allOnVertical = allOnVertical && copies[i]->position->x == at.x;
        allOnHorizontal = allOnHorizontal && copies[i]->position->y == at.y;
    }
    return allOnVertical || allOnHorizontal;
}

void DFragment::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // Both the release and the history recording go to the document's fragment tool, which
    // receives this fragment together with the shape.
    shape.tools().editTools().fragments().MouseUp(*this, shape, button, shift, x, y);
}

void DFragment::RecordEditMove(DShape& shape, THistoryList& history, const PointArray& oldVertices)
{
    shape.tools().editTools().fragments().RecordEditMove(*this, history, oldVertices);
}

} // namespace tevra::model
