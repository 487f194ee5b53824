// Editing a network object with the select tool: a left press starts a move (the pipe ends at it
// and its caption follow) or, in rotate mode, a turn of a standalone object; the drag draws the
// symbol's outline in not-XOR; the release commits the move as one undoable action with the
// pipes and the caption (an object on a pipe slides along it and records its new place), or the
// turn; a right press during the drag cancels it.
#include "editor/model/editing/ObjectEditing.h"

#include "editor/model/objects/Object.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/EditPoint.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/TextHistory.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/polylines/Straighten.h"

#include <algorithm>
#include <optional>

namespace tevra::model {

namespace {

// The pen of drag outlines: not-XOR in the scheme's XOR colour, one pixel, no fill; the previous
// pen and brush come back when it goes.
class OutlinePen {
public:
    // The pen and brush are saved by value and the destructor puts them back, so every return path
    // out of a drawing scope leaves the canvas as it found it.
    OutlinePen(const DShape& shape, Canvas& canvas) : canvas_(canvas), pen_(canvas.pen), brush_(canvas.brush)
    {
        canvas_.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
        canvas_.brush.style = BrushStyle::Clear;
    }
    ~OutlinePen()
    {
        canvas_.pen = pen_;
        canvas_.brush = brush_;
    }
    // Copying is deleted because a copy's destructor would restore the canvas a second time from
    // its own saved state.
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

private:
    Canvas& canvas_;
    PenState pen_;
    BrushState brush_;
};

// The null test matters: an owner without a caption would otherwise match a null entity.
bool isCaptionOf(const DEntity& owner, const DEntity* entity)
{
    return entity != nullptr && entity == owner.caption();
}

} // namespace

// The namespace qualification is needed because, inside this member, the unqualified name would
// find the member itself.
void ObjectEditing::RecordMove(DObject& object, THistoryList& history, const PointArray& oldVertices)
{
    model::RecordMove(history, object, oldVertices);
}

// Rotate mode is checked before the hit test, so in that mode a left press anywhere turns a
// standalone object. Only the rotate and move branches reach the shared setup below. A right press
// during a shown drag cancels it, and any other press clears Pressed.
void ObjectEditing::MouseDown(DObject& object, DShape& shape, int button, int /*shift*/, int x, int y)
{
    object.setState(kStatePressed, true);
    if (button == kButtonLeft && object.kind() == kKindObject && shape.GetRotateMode()) {
        object.setState(kStateRotating, true);
        object.beginDragOfKeyPoints({0});
    } else if (button == kButtonLeft && object.hitTest(shape, shape.ScreenToWorld({x, y}))) {
        object.beginDragOfKeyPoints({0});
        if (!object.keyPoints().empty())
            object.dragPoint() = *object.keyPoints().front()->position;
        object.setState(kStateMoving, true);
    } else if (button == kButtonRight && object.testState(kStateDragged) && object.testState(kStateOutlineShown)) {
        object.setState(kStateRotating, false);
        object.endDrag(shape);
        return;
    } else {
        object.setState(kStatePressed, false);
        return;
    }
    // No outline is on screen yet, so the first DragTo draws without erasing. The angle starts at
    // the object's own, so a move draws the outline turned as the object is.
    object.setState(kStateOutlineShown, false);
    object.beginDependentDrag(shape);
    dragAngle_ = object.angle();
}

void ObjectEditing::MouseMove(DObject& object, DShape& shape, int shift, int x, int y)
{
    const bool moving = object.testState(kStateMoving);
    if ((shift & kShiftLeftButton) != 0) {
        if (!moving && !object.testState(kStateRotating))
            return;
        if (moving) {
            // Over another object nothing is drawn: the press there would attach, not move.
            DEntity* const remembered = shape.foundObject();
            // FindObjectAt overwrites the shape's found object, so it is saved and put back. The
            // hover test must not change what the shape remembers.
            const bool overAnother = shape.FindObjectAt({x, y}) && shape.foundObject() != &object;
            shape.setFoundObject(remembered);
            if (overAnother)
                return;
        }
        object.setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            // The pointer is snapped and straightened first. Without a paint canvas nothing is
            // drawn, but the object still counts as dragged.
            const WorldPoint world = object.StraightenPointer(shape, EditPointAt(shape, x, y));
            object.dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    // A move with the button up while the object is still marked dragged clears that mark on the
    // object, its dependents and its caption. The repaint then removes any outline left behind.
    if (object.testState(kStateDragged)) {
        object.setState(kStateDragged, false);
        for (DEntity* dependent : object.dependents())
            dependent->setState(kStateDragged, false);
        if (object.caption())
            object.caption()->setState(kStateDragged, false);
        shape.host().repaintView();
    }
    object.resetEditState();
}

void ObjectEditing::DragTo(DObject& object, DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    // With no drag copies or no vertices there is nothing to outline, and OutlineShown stays as it
    // was.
    if (object.dragCopies().empty() || object.vertices().empty())
        return;
    OutlinePen pen(shape, canvas);
    // Not-XOR drawing undoes itself when repeated: the outline at the last drag point and angle is
    // drawn again to erase it before the new one.
    if (object.testState(kStateOutlineShown))
        object.drawOutlineAt(shape, canvas, object.dragPoint(), dragAngle_);
    const WorldPoint pointer{x, y};
    const WorldPoint position = object.vertices().front();
    if (object.testState(kStateRotating)) {
        // Counter-clockwise from the object to the pointer.
        dragAngle_ = -VectorAngleScreen(pointer.x, pointer.y, position.x, position.y);
    } else if (object.testState(kStateMoving)) {
        // The constrained point also becomes the position of the first drag copy.
        object.dragPoint() = object.ConstrainPoint(shape, pointer);
        *object.dragCopies().front()->position = object.dragPoint();
    }
    object.drawOutlineAt(shape, canvas, object.dragPoint(), dragAngle_);
    if (object.testState(kStateMoving)) {
        // The shift is measured from the stored position, not from the last drag point, so it
        // never accumulates. Object at (100,50), drag point (130,40): shift (30,-10), and a
        // caption anchored at (110,70) is outlined at (140,60).
        const WorldPoint shift{object.dragPoint().x - position.x, object.dragPoint().y - position.y};
        for (DEntity* dependent : object.dependents()) {
            if (dependent->testState(kStateRemoved))
                continue;
            if (isCaptionOf(object, dependent) && !dependent->vertices().empty()) {
                const WorldPoint anchor = dependent->vertices().front();
                dependent->dragTo(shape, canvas, anchor.x + shift.x, anchor.y + shift.y);
            } else {
                // Other dependents, such as pipes ending at the object, are dragged to the drag
                // point itself so their ends stay on the object.
                dependent->dragTo(shape, canvas, object.dragPoint().x, object.dragPoint().y);
            }
        }
    }
    // The mark tells the next DragTo, EndDrag or MouseUp that there is an outline to erase.
    object.setState(kStateOutlineShown, true);
}

void ObjectEditing::EndDrag(DObject& object, DShape& shape)
{
    // A cancel: the outline is erased, only drag state is dropped, and vertices and history stay
    // untouched. Dependents' drags are ended only for a move.
    if (Canvas* canvas = shape.host().paintCanvas(); canvas && object.testState(kStateOutlineShown)) {
        OutlinePen pen(shape, *canvas);
        object.drawOutlineAt(shape, *canvas, object.dragPoint(), dragAngle_);
    }
    if (!object.testState(kStateRotating))
        for (DEntity* dependent : object.dependents())
            if (!dependent->testState(kStateRemoved))
                dependent->endDrag(shape);
    object.resetEditState();
}

void ObjectEditing::MouseUp(DObject& object, DShape& shape, int button, int shift, int x, int y)
{
    const bool moving = object.testState(kStateMoving);
    const bool rotating = object.testState(kStateRotating);
    // A release commits only a move or turn whose outline was drawn. A click without a drag only
    // resets the state.
    if (!(moving || rotating) || !object.testState(kStateOutlineShown) || object.vertices().empty()) {
        object.resetEditState();
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    object.setState(kStateRotating, false);
    object.setState(kStateOutlineShown, false);
    if (canvas) {
        OutlinePen pen(shape, *canvas);
        // The flags are cleared first, then the outline is erased with the same drag point and
        // angle as the last DragTo.
        object.drawOutlineAt(shape, *canvas, object.dragPoint(), dragAngle_);
        if (object.testState(kStateSelected))
            object.drawSelectionMarks(shape, *canvas);
    }
    // The object, the pipes at it and its caption are one action in the history; the followers
    // record first, the object last.
    THistoryList* history = shape.host().history();
    // Only a top-level object opens the group. A dependent object records into its owner's group,
    // which closes when the optional is destroyed at the end of this function.
    std::optional<HistoryGroup> group;
    if (history && !object.testState(kStateDependent))
        group.emplace(*history);
    // The copy is taken before the first vertex is overwritten; it gives both the delta and the
    // change test.
    const PointArray before = object.vertices();
    const double angleBefore = object.angle();
    if (moving) {
        // Old position (100,50) and drag point (130,40) give a delta of (30,-10).
        const WorldPoint delta{object.dragPoint().x - before.front().x, object.dragPoint().y - before.front().y};
        object.vertices().front() = object.dragPoint();
        if (!object.keyPoints().empty())
            *object.keyPoints().front()->position = object.dragPoint();
        for (DEntity* dependent : object.dependents()) {
            if (dependent->testState(kStateRemoved))
                continue;
            if (isCaptionOf(object, dependent)) {
                // The caption keeps its place beside the object.
                const PointArray captionBefore = dependent->vertices();
                for (WorldPoint& p : dependent->vertices())
                    p = {p.x + delta.x, p.y + delta.y};
                dependent->resetKeyPointPositions();
                dependent->calcBounds();
                dependent->calcScreenBounds(shape);
                // The caption's move is recorded only when it changed, so a zero delta adds no
                // record.
                if (history && dependent->vertices() != captionBefore)
                    model::RecordMove(*history, *dependent, captionBefore);
            } else {
                // Pipes and other dependents commit through their own release, which records
                // inside this group.
                dependent->editMouseUp(shape, button, shift, x, y);
            }
        }
    } else {
        object.setAngle(static_cast<float>(dragAngle_));
    }
    object.setState(kStateDragged, false);
    object.calcBounds();
    object.calcScreenBounds(shape);
    // Only a real change is recorded: a drag back to the start, or a turn to the same angle, adds
    // nothing.
    if (history) {
        if (moving && object.vertices() != before)
            object.RecordObjectMove(shape, *history, before);
        else if (!moving && object.angle() != angleBefore)
            RecordRotate(*history, object, angleBefore);
    }
    // A dependent object leaves reindexing and repainting to the owner being dragged.
    if (!object.testState(kStateDependent)) {
        object.reindex(shape);
        shape.host().repaintView();
    }
    object.resetEditState();
}

// --- an object on a pipe ------------------------------------------------------------------------

WorldPoint ObjectEditing::ConstrainOnOwner(DInLineObject& object, const DShape& shape, WorldPoint pointer)
{
    DPolyline* line = object.owner();
    // Without an owning pipe the drag point stays where it is.
    if (line == nullptr)
        return object.dragPoint();
    const PointArray& v = line->vertices();
    const int32_t last = static_cast<int32_t>(v.size()) - 1;
    const auto pointOn = [&](int32_t a, int32_t b) {
        // The shared ratio is clamped to [0.1, 0.9] and written back, so the stored placement
        // never sits on a vertex. For pa (0,0), pb (100,0) and a ratio of 0.95: t is 0.9, giving
        // (90,0).
        double t = std::clamp(DPolyline::HitSegmentRatio, 0.1, 0.9);
        DPolyline::HitSegmentRatio = t;
        const WorldPoint pa = v[static_cast<size_t>(a)];
        const WorldPoint pb = v[static_cast<size_t>(b)];
        // The outline is drawn along the segment, turned to its angle.
        dragAngle_ = object.SegmentAngle(shape, pa, pb);
        return WorldPoint{pa.x + roundEven((static_cast<long double>(pb.x) - pa.x) * t),
                          pa.y + roundEven((static_cast<long double>(pb.y) - pa.y) * t)};
    };
    std::optional<WorldPoint> found;
    // A hit on a vertex itself names no segment: only a hit that remembered its segment counts.
    const auto hits = [&](int32_t a, int32_t b) {
        // The shared index is reset before each test, so a value left over from an earlier call
        // cannot pass the check.
        DPolyline::HitSegmentIndex = -1;
        return line->HitSegment(shape, a, pointer, b) && DPolyline::HitSegmentIndex == a;
    };
    // The first open segment hit wins; the closing side is tested afterwards and overrides it.
    for (int32_t s = 0; s < last && !found; ++s)
        if (hits(s, s + 1))
            found = pointOn(s, s + 1);
    // The closing side of a polygon wins over the others.
    if (line->isClosedFigure() && last > 0 && hits(last, 0))
        found = pointOn(last, 0);
    return found ? *found : object.dragPoint();
}

void ObjectEditing::InLineMouseUp(DInLineObject& object, DShape& shape, int button, int shift, int x, int y)
{
    // The previous placement is kept for RecordSlide. The new one is taken from the shared segment
    // index and ratio that the last constraint left behind, under the same condition under which
    // MouseUp commits.
    if ((object.testState(kStateMoving) || object.testState(kStateRotating)) && object.testState(kStateOutlineShown)) {
        placementBeforeSlide_ = object.placement();
        object.placement() = {static_cast<int16_t>(DPolyline::HitSegmentIndex),
                              static_cast<float>(DPolyline::HitSegmentRatio)};
    }
    MouseUp(object, shape, button, shift, x, y);
}

void ObjectEditing::RecordSlide(DInLineObject& object, THistoryList& history)
{
    // The record holds the placement from before the slide and whether the object moved as a
    // dependent.
    history.Add(std::make_unique<TMoveInLineObject>(object, placementBeforeSlide_, object.testState(kStateDependent)));
}

} // namespace tevra::model
