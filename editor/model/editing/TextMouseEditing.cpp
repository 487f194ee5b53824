// Editing texts and captions with the select tool: a left double click opens the text dialog
// (one record of kind 15), a left press drags the text (turns it in rotate mode) with its frame
// drawn in not-XOR and the release records the move (kind 0) or the turn (kind 6); a caption's
// right double click moves its anchor to the nearest frame corner (kind 16); a caption on a pipe
// pressed at its anchor slides the anchor along the pipe (kind 17).
#include "editor/model/editing/TextMouseEditing.h"

#include "editor/model/texts/InLineResText.h"
#include "editor/model/texts/ResText.h"
#include "editor/model/texts/Text.h"
#include "editor/model/texts/TextEditing.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/editing/EditPoint.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/TextHistory.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/polylines/Straighten.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace tevra::model {

namespace {

// This is the distance in pixels, on each axis, within which the pointer counts as on a caption's
// anchor. With the anchor at (100,40), the pointer at (103,37) qualifies and (104,40) does not.
constexpr int32_t kAnchorNear = 3;

// The NotXor pen means a second drawing of the same outline erases it, and the clear brush leaves
// the polygon unfilled.
void setOutlinePen(const DShape& shape, Canvas& canvas)
{
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
}

// These are layers 8 to 11, inclusive; the result is passed to the text dialog.
bool isCaptionLayer(int layer)
{
    return layer >= 8 && layer <= 11;
}

} // namespace

// The same call both shows and erases the last outline and leader, because callers set the NotXor
// pen first. The polygon is drawn only when there are at least two points.
void TextMouseEditing::drawShownOutline(DText& text, DShape& shape, Canvas& canvas) const
{
    if (shownOutline_.size() >= 2)
        canvas.polygon(shownOutline_);
    if (shownLeaderEnd_)
        text.drawLeader(shape, canvas, *shownLeaderEnd_);
}

// --- DText ---------------------------------------------------------------------------------------

void TextMouseEditing::MouseDown(DText& text, DShape& shape, int button, int shift, int x, int y)
{
    // The text is marked pressed at once, and the mark is cleared at the end when no branch takes
    // the press.
    text.setState(kStatePressed, true);
    const bool hit = text.hitTest(shape, shape.ScreenToWorld({x, y}));
    // If the dialog returns false, the press falls through to the drag branches below.
    if (button == kButtonLeft && (shift & kShiftDoubleClick) != 0 && hit) {
        DTextParams edited = text.textParams();
        Colour colour = text.params().penColour;
        const bool caption = text.kind() == kKindResText || text.kind() == kKindInLineResText;
        if (shape.host().editTextParams(edited, colour, caption, isCaptionLayer(text.layerNumber()))) {
            // With a history, the change goes through ChangeTextParams. Without one, the fields
            // are set here and the size is recomputed.
            if (THistoryList* history = shape.host().history())
                ChangeTextParams(*history, text, colour, edited);
            else {
                text.params().penColour = colour;
                text.textParams() = edited;
                text.sizeChanged(shape);
            }
            shape.host().repaintView();
            return;
        }
    }
    // In rotate mode any left press starts a turn, hit or not, and the turn angle starts again
    // from zero.
    if (button == kButtonLeft && shape.GetRotateMode()) {
        text.setState(kStateRotating, true);
        text.setState(kStateOutlineShown, false);
        dragTurn_ = 0.0;
        return;
    }
    if (button == kButtonLeft && hit) {
        text.setState(kStateMoving, true);
        text.setState(kStateOutlineShown, false);
        return;
    }
    // A right press during a shown drag cancels it through endDrag.
    if (button == kButtonRight && text.testState(kStateDragged) && text.testState(kStateOutlineShown)) {
        text.endDrag(shape);
        return;
    }
    text.setState(kStatePressed, false);
}

void TextMouseEditing::MouseMove(DText& text, DShape& shape, int shift, int x, int y)
{
    // A dependent text also counts as dragging.
    const bool dragging =
        text.testState(kStateMoving) || text.testState(kStateRotating) || text.testState(kStateDependent);
    if ((shift & kShiftLeftButton) != 0) {
        if (!dragging)
            return;
        text.setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = EditPointAt(shape, x, y);
            text.dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    // A move without the left button ends any drag; the view is repainted only if a drag had
    // happened.
    if (text.testState(kStateDragged)) {
        text.setState(kStateDragged, false);
        shape.host().repaintView();
    }
    text.resetEditState();
}

void TextMouseEditing::DragTo(DText& text, DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (text.vertices().empty())
        return;
    const PenState pen = canvas.pen;
    const BrushState brush = canvas.brush;
    setOutlinePen(shape, canvas);
    // The previous outline is erased before the new one is built.
    if (text.testState(kStateOutlineShown))
        drawShownOutline(text, shape, canvas);
    const std::array<PixelPoint, 4> frame = text.screenFrame(shape);
    const PixelPoint vertex = text.screenVertex(shape);
    shownOutline_.clear();
    const WorldPoint pointer{x, y};
    WorldPoint dragged = pointer;
    if (text.testState(kStateRotating)) {
        // The last mouse point straightened against the vertex is the pointer from now on.
        const PixelPoint mouse = StraightenTwiceOnScreen(shape, vertex, shape.toolPositions().lastMouse);
        MovePointerTo(shape, mouse);
        dragged = shape.ScreenToWorld(mouse);
        // dragTurn_ is the angle from the vertex to the straightened mouse. Each frame corner is
        // turned about the vertex by that angle: a corner 10 pixels right of the vertex, turned by
        // pi/2, lands 10 pixels below it on screen.
        dragTurn_ = VectorAngle(vertex.x, vertex.y, mouse.x, mouse.y);
        for (const PixelPoint& corner : frame) {
            const double dx = corner.x - vertex.x;
            const double dy = corner.y - vertex.y;
            const double r = std::hypot(dx, dy);
            const double d = std::atan2(dy, dx);
            shownOutline_.push_back(
                {vertex.x + roundEven(r * std::cos(d + dragTurn_)), vertex.y + roundEven(r * std::sin(d + dragTurn_))});
        }
        // While turning, the leader runs to the text's own vertex, not to the pointer.
        shownLeaderEnd_ = text.vertices().front();
    } else {
        // The frame is shifted by the pointer's screen offset from the vertex. With the vertex at
        // (50,50) and the pointer at (70,45), every corner moves by (+20,-5).
        const PixelPoint to = shape.WorldToScreen(pointer);
        for (const PixelPoint& corner : frame)
            shownOutline_.push_back({corner.x + to.x - vertex.x, corner.y + to.y - vertex.y});
        shownLeaderEnd_ = pointer;
    }
    if (shape.layer(text.layerNumber()).visible())
        drawShownOutline(text, shape, canvas);
    text.setState(kStateOutlineShown, true);
    // MouseUp moves the vertex to this point when the drag is a move.
    text.dragPoint() = dragged;
    // The pen and brush are restored so the drawing that follows uses the canvas's own state.
    canvas.pen = pen;
    canvas.brush = brush;
}

void TextMouseEditing::EndDrag(DText& text, DShape& shape)
{
    // A shown outline is erased before the state is reset, so no trace stays on screen.
    if (Canvas* canvas = shape.host().paintCanvas(); canvas && text.testState(kStateOutlineShown)) {
        const PenState pen = canvas->pen;
        const BrushState brush = canvas->brush;
        setOutlinePen(shape, *canvas);
        drawShownOutline(text, shape, *canvas);
        canvas->pen = pen;
        canvas->brush = brush;
    }
    text.setState(kStateOutlineShown, false);
    text.resetEditState();
}

void TextMouseEditing::MouseUp(DText& text, DShape& shape, int /*button*/, int /*shift*/, int /*x*/, int /*y*/)
{
    const bool moving = text.testState(kStateMoving) || text.testState(kStateDependent);
    const bool rotating = text.testState(kStateRotating);
    // There is nothing to commit unless a move or turn has drawn an outline and the text has a
    // vertex.
    if (!(moving || rotating) || !text.testState(kStateOutlineShown) || text.vertices().empty()) {
        text.resetEditState();
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    if (canvas) {
        const PenState pen = canvas->pen;
        const BrushState brush = canvas->brush;
        setOutlinePen(shape, *canvas);
        // The outline is erased before the text is changed and redrawn.
        drawShownOutline(text, shape, *canvas);
        canvas->pen = pen;
        canvas->brush = brush;
        if (text.testState(kStateSelected))
            text.drawSelectionMarks(shape, *canvas);
    }
    text.setState(kStateOutlineShown, false);
    // The old vertices and angle are kept both for the records and to tell whether anything
    // changed.
    const PointArray before = text.vertices();
    const int16_t angleBefore = text.textParams().angle;
    if (rotating)
        text.textParams().angle = RotatedTextAngle(text.textParams().angle, dragTurn_);
    else
        text.vertices().front() = text.dragPoint();
    text.resetKeyPointPositions();
    text.setState(kStateDragged, false);
    text.calcBounds();
    text.calcScreenBounds(shape);
    if (THistoryList* history = shape.host().history()) {
        // Only a real change is recorded, so a drag that ends where it began leaves no record.
        // Without a history, the text is reindexed directly.
        if (rotating && text.textParams().angle != angleBefore)
            RecordRotate(*history, text, angleBefore);
        else if (!rotating && text.vertices() != before)
            RecordMove(*history, text, before);
    } else {
        text.reindex(shape);
    }
    // A dependent text is not redrawn here.
    if (!text.testState(kStateDependent)) {
        if (canvas) {
            text.draw(shape, *canvas);
            if (text.testState(kStateSelected))
                text.drawSelectionMarks(shape, *canvas);
        }
        shape.host().repaintView();
    }
    text.resetEditState();
}

// --- DResText -------------------------------------------------------------------------------------

void TextMouseEditing::CaptionMouseDown(DResText& text, DShape& shape, int button, int shift, int x, int y)
{
    // A right double click moves the anchor to the nearest corner. It is recorded with the old
    // anchor and position only when ChangeCaptionAnchor returns true.
    if (button == kButtonRight && (shift & kShiftDoubleClick) != 0) {
        text.setState(kStatePressed, true);
        const uint8_t oldAnchor = text.textParams().anchor;
        // A caption with no vertex records a default position.
        const WorldPoint oldPosition = text.vertices().empty() ? WorldPoint{} : text.vertices().front();
        const uint8_t anchor = NearestCornerAnchor(text, shape, {x, y});
        if (ChangeCaptionAnchor(text, shape, anchor)) {
            if (THistoryList* history = shape.host().history())
                history->Add(std::make_unique<TCaptionAnchor>(text, oldAnchor, oldPosition));
            text.sizeChanged(shape);
            shape.host().repaintView();
        }
        return;
    }
    MouseDown(text, shape, button, shift, x, y);
}

void TextMouseEditing::CaptionDragTo(DResText& text, DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    WorldPoint pointer{x, y};
    // Only a caption's own move is straightened to an axis through its anchor. When straightening
    // changes the point, the screen pointer is moved to match.
    if (text.testState(kStateMoving) && !text.testState(kStateDependent)) {
        const WorldPoint anchor = text.GetAnchor();
        const WorldPoint straightened =
            StraightenToAxis(anchor, pointer, StraightenToleranceFor(shape, anchor, pointer));
        if (straightened != pointer)
            MovePointerTo(shape, shape.WorldToScreen(straightened));
        pointer = straightened;
    }
    DragTo(text, shape, canvas, pointer.x, pointer.y);
}

// --- DInLineResText ----------------------------------------------------------------------------------

void TextMouseEditing::InLineMouseDown(DInLineResText& text, DShape& shape, int button, int shift, int x, int y)
{
    text.setState(kStatePressed, true);
    // kStateVertexMove is set by the hover test in InLineMouseMove. A left press in that state
    // starts the slide and keeps the anchor and placement for the record.
    if (button == kButtonLeft && text.testState(kStateVertexMove)) {
        text.setState(kStateOutlineShown, false); // the anchor slide begins
        anchorBeforeSlide_ = text.anchorPoint();
        placementBeforeSlide_ = text.placement();
        return;
    }
    CaptionMouseDown(text, shape, button, shift, x, y);
}

void TextMouseEditing::InLineMouseMove(DInLineResText& text, DShape& shape, int shift, int x, int y)
{
    // While sliding, the move skips the caption's usual drag handling.
    if ((shift & kShiftLeftButton) != 0 && text.testState(kStateVertexMove)) {
        text.setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = shape.ScreenToWorld({x, y});
            text.dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    // The usual move handling runs first, and the anchor hover test runs only when the left button
    // is up.
    MouseMove(text, shape, shift, x, y);
    if ((shift & kShiftLeftButton) != 0)
        return;
    const PixelPoint anchor = shape.WorldToScreen(text.anchorPoint());
    if (std::abs(anchor.x - x) <= kAnchorNear && std::abs(anchor.y - y) <= kAnchorNear) {
        text.setState(kStateVertexMove, true);
        shape.host().setCursor(CursorShape::Move);
    } else {
        shape.host().setCursor(CursorShape::Default);
    }
}

void TextMouseEditing::InLineDragTo(DInLineResText& text, DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (!text.testState(kStateVertexMove)) {
        CaptionDragTo(text, shape, canvas, x, y);
        return;
    }
    // A caption whose owner is not a polyline, or that has no vertex, cannot slide.
    auto* line = dynamic_cast<DPolyline*>(text.owner());
    if (line == nullptr || text.vertices().empty())
        return;
    const PenState pen = canvas.pen;
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    const PixelPoint caption = shape.WorldToScreen(text.vertices().front());
    // This is a line from the slide point to the caption's vertex; drawing it twice erases it.
    const auto drawLine = [&] {
        const PixelPoint from = shape.WorldToScreen(slidePoint_);
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(caption.x, caption.y);
    };
    if (text.testState(kStateOutlineShown))
        drawLine();
    const PointArray& v = line->vertices();
    const int32_t last = static_cast<int32_t>(v.size()) - 1;
    const WorldPoint pointer{x, y};
    // The ratio is clamped into [0,1] and written back, so MouseUp stores the value actually used.
    // With a at (0,0), b at (100,40) and t = 0.25, the point is (25,10).
    const auto pointOn = [&](int32_t a, int32_t b) {
        const double t = std::clamp(DPolyline::HitSegmentRatio, 0.0, 1.0);
        DPolyline::HitSegmentRatio = t;
        const WorldPoint pa = v[static_cast<size_t>(a)];
        const WorldPoint pb = v[static_cast<size_t>(b)];
        return WorldPoint{pa.x + roundEven((static_cast<long double>(pb.x) - pa.x) * t),
                          pa.y + roundEven((static_cast<long double>(pb.y) - pa.y) * t)};
    };
    // The index is reset before each test, so this counts only a hit that reports segment a
    // itself.
    const auto hits = [&](int32_t a, int32_t b) {
        DPolyline::HitSegmentIndex = -1;
        return line->HitSegment(shape, a, pointer, b) && DPolyline::HitSegmentIndex == a;
    };
    bool found = false;
    // The first open segment hit wins. On a closed figure the closing segment from last to 0 is
    // tested afterwards and, when hit, replaces that result.
    for (int32_t s = 0; s < last && !found; ++s)
        if (hits(s, s + 1)) {
            slidePoint_ = pointOn(s, s + 1);
            found = true;
        }
    if (line->isClosedFigure() && last > 0 && hits(last, 0)) {
        slidePoint_ = pointOn(last, 0);
        found = true;
    }
    // With no segment hit, the slide point goes back to the anchor, so a release there changes
    // nothing.
    if (!found)
        slidePoint_ = text.anchorPoint();
    drawLine();
    text.setState(kStateOutlineShown, true);
    canvas.pen = pen;
}

void TextMouseEditing::InLineMouseUp(DInLineResText& text, DShape& shape, int button, int shift, int x, int y)
{
    if (!text.testState(kStateVertexMove)) {
        MouseUp(text, shape, button, shift, x, y);
        return;
    }
    if (text.testState(kStateOutlineShown)) {
        if (Canvas* canvas = shape.host().paintCanvas()) {
            // Erased by drawing the line once more.
            const PenState pen = canvas->pen;
            canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
            const PixelPoint from = shape.WorldToScreen(slidePoint_);
            const PixelPoint caption = shape.WorldToScreen(text.vertices().front());
            canvas->moveTo(from.x, from.y);
            canvas->lineTo(caption.x, caption.y);
            canvas->pen = pen;
        }
        // The placement is taken from the index and ratio that the last drag's hit test left in
        // DPolyline's statics.
        if (slidePoint_ != text.anchorPoint() && DPolyline::HitSegmentIndex >= 0) {
            text.placement() = {static_cast<int16_t>(DPolyline::HitSegmentIndex),
                                static_cast<float>(DPolyline::HitSegmentRatio)};
            text.PlaceOnPipe(shape);
            text.sizeChanged(shape);
            if (THistoryList* history = shape.host().history())
                history->Add(std::make_unique<TInLineCaptionMove>(text, anchorBeforeSlide_, placementBeforeSlide_));
            shape.host().repaintView();
        }
    }
    // The edit state is reset whether or not anything was committed.
    text.resetEditState();
}

} // namespace tevra::model
