// The document side of the selection: its count, clearing it, selecting every visible entity,
// selecting by the rubber-band frame (with the geometry of which entities a frame catches) and
// colouring what is selected.
#include "editor/model/document/Shape.h"
#include "editor/model/document/FrameSelection.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/common/RestoreScope.h"

#include <algorithm>

namespace tevra::model {

// --- which entities a frame catches ---------------------------------------------------------

namespace {

// Decides which entities a rubber-band frame catches and keeps the document's selection in step
// with it. EntitiesInFrame asks the index of each non-derived layer for candidates in the frame's
// pixel rectangle. For figure layers, and for polylines and polygons on layer 3, it also requires
// that the entity's bounds lie wholly inside the frame or that one of its key-point segments meet
// it. SelectInFrame adds the caught entities and rebuilds the selection's indexes, and
// ClearSelection resets each entity's selected state before emptying the list. Every selection
// method here returns at once when the document has no selection.
bool within(int64_t value, int64_t a, int64_t b)
{
    return std::min(a, b) <= value && value <= std::max(a, b);
}

// Inclusive overlap of two ranges whose ends may come in either order; touching ends count, so
// [0,5] and [5,9] overlap.
bool rangesOverlap(int64_t a1, int64_t a2, int64_t b1, int64_t b2)
{
    return std::min(a1, a2) <= std::max(b1, b2) && std::min(b1, b2) <= std::max(a1, a2);
}

} // namespace

bool segmentMeetsFrame(WorldPoint a, WorldPoint b, const WorldFrame& f)
{
    // A vertical segment meets the frame when its x lies between the sides and its y span overlaps
    // the frame's, and the horizontal case mirrors this; both cases also avoid dividing by a zero
    // run or a zero slope below.
    if (a.x == b.x)
        return within(a.x, f.left, f.right) && rangesOverlap(a.y, b.y, f.bottom, f.top);
    if (a.y == b.y)
        return within(a.y, f.bottom, f.top) && rangesOverlap(a.x, b.x, f.left, f.right);

    // For a sloped segment, the line is cut at each frame edge, and a cut counts only if it lies
    // both on that edge and on the segment; from (0,0) to (10,10) against left 5, right 20, bottom
    // 0, top 8, the cut at x=5 gives y=5, so the segment is caught.
    const long double slope = static_cast<long double>(b.y - a.y) / static_cast<long double>(b.x - a.x);
    const auto insideSegment = [&](int64_t x, int64_t y) { return within(x, a.x, b.x) && within(y, a.y, b.y); };
    for (int32_t edgeX : {f.left, f.right}) {
        const int64_t y = roundEven(a.y + (static_cast<long double>(edgeX) - a.x) * slope);
        if (within(y, f.bottom, f.top) && insideSegment(edgeX, y))
            return true;
    }
    for (int32_t edgeY : {f.bottom, f.top}) {
        const int64_t x = roundEven(a.x + (static_cast<long double>(edgeY) - a.y) / slope);
        if (within(x, f.left, f.right) && insideSegment(x, edgeY))
            return true;
    }
    return false;
}

bool frameCatchesOutline(const DEntity& entity, const WorldFrame& f)
{
    const WorldPoint topLeft = entity.boundsTopLeft();
    const WorldPoint bottomRight = entity.boundsBottomRight();
    // Bounds lying wholly inside the frame catch the entity without any segment tests; world y
    // grows upward here, so top is the larger y.
    if (topLeft.x >= f.left && bottomRight.x <= f.right && topLeft.y <= f.top && bottomRight.y >= f.bottom)
        return true;
    // Only a key point that has a next one forms a segment, so the end of an open chain adds none.
    for (const auto& keyPoint : entity.keyPoints())
        if (keyPoint->next && segmentMeetsFrame(*keyPoint->position, *keyPoint->next->position, f))
            return true;
    return false;
}

std::vector<DEntity*> EntitiesInFrame(DShape& shape, PixelPoint p1, PixelPoint p2)
{
    std::vector<DEntity*> caught;
    const WorldPoint start = shape.view().frameStart();
    const WorldPoint end = shape.view().frameEnd();
    // A zero-size frame catches nothing.
    if (start.x == end.x && start.y == end.y)
        return caught;
    // Normalises the frame whatever way it was dragged: start (10,2) and end (4,8) give left 4,
    // top 8, right 10, bottom 2.
    const WorldFrame frame{std::min(start.x, end.x), std::max(start.y, end.y), std::max(start.x, end.x),
                           std::min(start.y, end.y)};
    const PixelPoint origin = shape.view().originOffset();
    // The pixel corners are shifted by the view's origin offset before the layer index is queried;
    // the outline test uses the world frame instead.
    const PixelPoint a{p1.x + origin.x, p1.y + origin.y};
    const PixelPoint b{p2.x + origin.x, p2.y + origin.y};
    for (int number = 0; number < kLayerCount; ++number) {
        if (isDerivedLayer(number))
            continue;
        std::vector<DEntity*> candidates;
        shape.layer(number).QueryRect(a, b, candidates);
        for (DEntity* entity : candidates) {
            // Entities already selected are left out so they are not added twice.
            if (entity->testState(kStateSelected))
                continue;
            const uint8_t kind = entity->kind();
            // Only figure layers, and polyline or polygon kinds on layer 3, get the exact outline
            // test; elsewhere an index hit is enough.
            const bool testOutline =
                isFigureLayer(number) ||
                (number == 3 && (kind == kKindPolyline || kind == kKindPolygon || kind == kKindFilledPolygon));
            if (!testOutline || frameCatchesOutline(*entity, frame))
                caught.push_back(entity);
        }
    }
    return caught;
}

// --- the document's selection -------------------------------------------------------------
int32_t DShape::SelectedCount() const
{
    return selection_ ? selection_->entityCount() : 0;
}

void DShape::ClearSelection()
{
    if (!selection_)
        return;
    DSelectedShape& selection = *selection_;
    // The frame copy is released and the frame redrawn, and selection marks are drawn again for
    // the visible selected entities, all before any entity state is reset.
    selection.ReleaseFrameCopy();
    Canvas& canvas = selection.ownerCanvas();
    selection.UpdateFrame(canvas);
    for (DEntity* entity : selection.selectionLayer().visibleList())
        entity->drawSelectionMarks(*this, canvas);
    for (DEntity* entity : selection.SelectedList()) {
        if (!entity)
            continue;
        // Each entity loses its selected flag, a dragged one also loses its shown outline, and its
        // edit state and dependents are cleared before Empty.
        entity->setState(kStateSelected, false);
        if (entity->testState(kStateDragged))
            entity->setState(kStateOutlineShown, false);
        entity->resetEditState();
        DEntity::ClearDependents(*entity);
    }
    selection.Empty();
}

void DShape::SelectAllVisible()
{
    if (!selection_)
        return;
    ClearSelection();
    // The wait cursor stays while layers are added, and the first guard restores the default
    // cursor on any exit.
    host_->setCursor(CursorShape::Wait);
    RestoreScope cursor([this] { host_->setCursor(CursorShape::Default); });
    // A selection half made is dropped.
    RestoreScope selected([this] { ClearSelection(); });
    // Each visible, non-derived layer is added whole; only the commit at the end stops the
    // clearing guard, so a run that leaves early keeps no selection.
    for (int number = 0; number < kLayerCount; ++number)
        if (!isDerivedLayer(number) && layer(number).visible())
            selection_->AddLayer(layer(number));
    // Sorting and visible-list collection run once, after all layers are added.
    selection_->SortIndexes();
    selection_->UpdateVisible();
    selected.commit();
}

void DShape::SelectInFrame(PixelPoint p1, PixelPoint p2)
{
    if (!selection_)
        return;
    const std::vector<DEntity*> caught = EntitiesInFrame(*this, p1, p2);
    // When nothing is caught, the selection is left as it was; unlike SelectAllVisible, it is
    // never cleared first.
    if (caught.empty())
        return;
    DSelectedShape& selection = *selection_;
    selection.AddList(caught);
    Canvas& canvas = selection.ownerCanvas();
    // After AddList, marks are drawn only for entities that now carry the selected flag.
    for (DEntity* entity : caught)
        if (entity->testState(kStateSelected))
            entity->drawSelectionMarks(*this, canvas);
    selection.RebuildIndexes();
    selection.UpdateVisible();
}

bool DShape::ColorSelection()
{
    if (!selection_)
        return false;
    // Every selected entity is offered the colour, with no early stop; changed is true if any
    // setColor call returned true.
    const Colour colour = GetCurrentColor();
    bool changed = false;
    for (DEntity* entity : selection_->SelectedList())
        if (entity && entity->setColor(colour))
            changed = true;
    return changed;
}

} // namespace tevra::model
