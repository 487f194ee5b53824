// Editing a network object with the select tool: a left press starts a move (the pipe ends at it
// and its caption follow) or, in rotate mode, a turn of a standalone object; the drag draws the
// symbol's outline in not-XOR; the release commits the move as one undoable action with the
// pipes and the caption (an object on a pipe slides along it and records its new place), or the
// turn; a right press during the drag cancels it.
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

// The angle the object shows while it is dragged or turned (one drag at a time).
double dragAngle = 0.0;
// The place an object on a pipe had before its slide.
DInLinePlacement objectPlacementBeforeSlide;

// The pen of drag outlines: not-XOR in the scheme's XOR colour, one pixel, no fill; the previous
// pen and brush come back when it goes.
class OutlinePen {
public:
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
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

private:
    Canvas& canvas_;
    PenState pen_;
    BrushState brush_;
};

bool isCaptionOf(const DEntity& owner, const DEntity* entity)
{
    return entity != nullptr && entity == owner.caption();
}

// The vertex next to the end of the first pipe section joined to the object: the segment ending
// at the object starts there. None without a section at the object.
std::optional<WorldPoint> firstPipeNeighbour(const DEntity& object)
{
    if (object.keyPoints().empty())
        return std::nullopt;
    for (const DKeyPoint* end : object.keyPoints().front()->attached) {
        const DEntity* pipe = end ? end->owner : nullptr;
        if (pipe == nullptr || pipe->kind() != kKindPipe || pipe->testState(kStateRemoved))
            continue;
        const auto& ends = pipe->keyPoints();
        const PointArray& v = pipe->vertices();
        if (v.size() < 2)
            continue;
        const bool first = !ends.empty() && ends.front().get() == end;
        return first ? v[1] : v[v.size() - 2];
    }
    return std::nullopt;
}

} // namespace

WorldPoint DObject::ConstrainPoint(const DShape& /*shape*/, WorldPoint pointer)
{
    return pointer;
}

WorldPoint DObject::StraightenPointer(DShape& shape, WorldPoint pointer)
{
    if (vertices().empty())
        return pointer;
    WorldPoint straightened = pointer;
    if (testState(kStateRotating)) {
        straightened = StraightenTwice(shape, vertices().front(), pointer);
    } else if (testState(kStateMoving) && !shape.view().scale().GridShown) {
        if (const std::optional<WorldPoint> fixed = firstPipeNeighbour(*this))
            straightened = StraightenToAxis(*fixed, pointer, StraightenToleranceFor(shape, *fixed, pointer));
    }
    if (straightened != pointer)
        shape.MovePointerTo(shape.WorldToScreen(straightened));
    return straightened;
}

void DObject::RecordObjectMove(THistoryList& history, const PointArray& oldVertices)
{
    RecordMove(history, *this, oldVertices);
}

void DObject::editMouseDown(DShape& shape, int button, int /*shift*/, int x, int y)
{
    setState(kStatePressed, true);
    if (button == kButtonLeft && kind() == kKindObject && shape.GetRotateMode()) {
        setState(kStateRotating, true);
        beginDragOfKeyPoints({0});
    } else if (button == kButtonLeft && hitTest(shape, shape.ScreenToWorld({x, y}))) {
        beginDragOfKeyPoints({0});
        if (!keyPoints().empty())
            dragPoint() = *keyPoints().front()->position;
        setState(kStateMoving, true);
    } else if (button == kButtonRight && testState(kStateDragged) && testState(kStateOutlineShown)) {
        setState(kStateRotating, false);
        endDrag(shape);
        return;
    } else {
        setState(kStatePressed, false);
        return;
    }
    setState(kStateOutlineShown, false);
    beginDependentDrag(shape);
    dragAngle = angle();
}

void DObject::editMouseMove(DShape& shape, int shift, int x, int y)
{
    const bool moving = testState(kStateMoving);
    if ((shift & kShiftLeftButton) != 0) {
        if (!moving && !testState(kStateRotating))
            return;
        if (moving) {
            // Over another object nothing is drawn: the press there would attach, not move.
            DEntity* const remembered = shape.foundObject();
            const bool overAnother = shape.FindObjectAt({x, y}) && shape.foundObject() != this;
            shape.setFoundObject(remembered);
            if (overAnother)
                return;
        }
        setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = StraightenPointer(shape, EditPointAt(shape, x, y));
            dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    if (testState(kStateDragged)) {
        setState(kStateDragged, false);
        for (DEntity* dependent : dependents())
            dependent->setState(kStateDragged, false);
        if (caption())
            caption()->setState(kStateDragged, false);
        shape.host().repaintView();
    }
    resetEditState();
}

void DObject::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (dragCopies().empty() || vertices().empty())
        return;
    OutlinePen pen(shape, canvas);
    if (testState(kStateOutlineShown))
        drawOutlineAt(shape, canvas, dragPoint(), dragAngle);
    const WorldPoint pointer{x, y};
    const WorldPoint position = vertices().front();
    if (testState(kStateRotating)) {
        // Counter-clockwise from the object to the pointer.
        dragAngle = -VectorAngleScreen(pointer.x, pointer.y, position.x, position.y);
    } else if (testState(kStateMoving)) {
        dragPoint() = ConstrainPoint(shape, pointer);
        *dragCopies().front()->position = dragPoint();
    }
    drawOutlineAt(shape, canvas, dragPoint(), dragAngle);
    if (testState(kStateMoving)) {
        const WorldPoint shift{dragPoint().x - position.x, dragPoint().y - position.y};
        for (DEntity* dependent : dependents()) {
            if (dependent->testState(kStateRemoved))
                continue;
            if (isCaptionOf(*this, dependent) && !dependent->vertices().empty()) {
                const WorldPoint anchor = dependent->vertices().front();
                dependent->dragTo(shape, canvas, anchor.x + shift.x, anchor.y + shift.y);
            } else {
                dependent->dragTo(shape, canvas, dragPoint().x, dragPoint().y);
            }
        }
    }
    setState(kStateOutlineShown, true);
}

void DObject::endDrag(DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas(); canvas && testState(kStateOutlineShown)) {
        OutlinePen pen(shape, *canvas);
        drawOutlineAt(shape, *canvas, dragPoint(), dragAngle);
    }
    if (!testState(kStateRotating))
        for (DEntity* dependent : dependents())
            if (!dependent->testState(kStateRemoved))
                dependent->endDrag(shape);
    resetEditState();
}

void DObject::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    const bool moving = testState(kStateMoving);
    const bool rotating = testState(kStateRotating);
    if (!(moving || rotating) || !testState(kStateOutlineShown) || vertices().empty()) {
        resetEditState();
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    setState(kStateRotating, false);
    setState(kStateOutlineShown, false);
    if (canvas) {
        OutlinePen pen(shape, *canvas);
        drawOutlineAt(shape, *canvas, dragPoint(), dragAngle);
        if (testState(kStateSelected))
            drawSelectionMarks(shape, *canvas);
    }
    // The object, the pipes at it and its caption are one action in the history; the followers
    // record first, the object last.
    THistoryList* history = shape.host().history();
    std::optional<HistoryGroup> group;
    if (history && !testState(kStateDependent))
        group.emplace(*history);
    const PointArray before = vertices();
    const double angleBefore = angle();
    if (moving) {
        const WorldPoint delta{dragPoint().x - before.front().x, dragPoint().y - before.front().y};
        vertices().front() = dragPoint();
        if (!keyPoints().empty())
            *keyPoints().front()->position = dragPoint();
        for (DEntity* dependent : dependents()) {
            if (dependent->testState(kStateRemoved))
                continue;
            if (isCaptionOf(*this, dependent)) {
                // The caption keeps its place beside the object.
                const PointArray captionBefore = dependent->vertices();
                for (WorldPoint& p : dependent->vertices())
                    p = {p.x + delta.x, p.y + delta.y};
                dependent->resetKeyPointPositions();
                dependent->calcBounds();
                dependent->calcScreenBounds(shape);
                if (history && dependent->vertices() != captionBefore)
                    RecordMove(*history, *dependent, captionBefore);
            } else {
                dependent->editMouseUp(shape, button, shift, x, y);
            }
        }
    } else {
        setAngle(static_cast<float>(dragAngle));
    }
    setState(kStateDragged, false);
    calcBounds();
    calcScreenBounds(shape);
    if (history) {
        if (moving && vertices() != before)
            RecordObjectMove(*history, before);
        else if (!moving && angle() != angleBefore)
            RecordRotate(*history, *this, angleBefore);
    }
    if (!testState(kStateDependent)) {
        reindex(shape);
        shape.host().repaintView();
    }
    resetEditState();
}

// --- an object on a pipe ------------------------------------------------------------------------

WorldPoint DInLineObject::ConstrainPoint(const DShape& shape, WorldPoint pointer)
{
    DPolyline* line = owner();
    if (line == nullptr)
        return dragPoint();
    const PointArray& v = line->vertices();
    const int32_t last = static_cast<int32_t>(v.size()) - 1;
    const auto pointOn = [&](int32_t a, int32_t b) {
        double t = std::clamp(DPolyline::HitSegmentRatio, 0.1, 0.9);
        DPolyline::HitSegmentRatio = t;
        const WorldPoint pa = v[static_cast<size_t>(a)];
        const WorldPoint pb = v[static_cast<size_t>(b)];
        dragAngle = SegmentAngle(shape, pa, pb);
        return WorldPoint{pa.x + roundEven((static_cast<long double>(pb.x) - pa.x) * t),
                          pa.y + roundEven((static_cast<long double>(pb.y) - pa.y) * t)};
    };
    std::optional<WorldPoint> found;
    // A hit on a vertex itself names no segment: only a hit that remembered its segment counts.
    const auto hits = [&](int32_t a, int32_t b) {
        DPolyline::HitSegmentIndex = -1;
        return line->HitSegment(shape, a, pointer, b) && DPolyline::HitSegmentIndex == a;
    };
    for (int32_t s = 0; s < last && !found; ++s)
        if (hits(s, s + 1))
            found = pointOn(s, s + 1);
    // The closing side of a polygon wins over the others.
    if (line->isClosedFigure() && last > 0 && hits(last, 0))
        found = pointOn(last, 0);
    return found ? *found : dragPoint();
}

void DInLineObject::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    if ((testState(kStateMoving) || testState(kStateRotating)) && testState(kStateOutlineShown)) {
        objectPlacementBeforeSlide = placement();
        placement() = {static_cast<int16_t>(DPolyline::HitSegmentIndex),
                       static_cast<float>(DPolyline::HitSegmentRatio)};
    }
    DObject::editMouseUp(shape, button, shift, x, y);
}

void DInLineObject::RecordObjectMove(THistoryList& history, const PointArray& /*oldVertices*/)
{
    history.Add(std::make_unique<TMoveInLineObject>(*this, objectPlacementBeforeSlide, testState(kStateDependent)));
}

} // namespace tevra::model
