// Editing texts and captions with the select tool: a left double click opens the text dialog
// (one record of kind 15), a left press drags the text (turns it in rotate mode) with its frame
// drawn in not-XOR and the release records the move (kind 0) or the turn (kind 6); a caption's
// right double click moves its anchor to the nearest frame corner (kind 16); a caption on a pipe
// pressed at its anchor slides the anchor along the pipe (kind 17).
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

// One text is dragged at a time: the turn of a rotation, the outline drawn last (erased by drawing
// it again), the leader's end with it, and an in-line caption's slide point and place before.
double dragTurn = 0.0;
std::vector<PixelPoint> shownOutline;
std::optional<WorldPoint> shownLeaderEnd;
WorldPoint slidePoint;
WorldPoint anchorBeforeSlide;
DInLinePlacement placementBeforeSlide;

constexpr int32_t kAnchorNear = 3;

void setOutlinePen(const DShape& shape, Canvas& canvas)
{
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
}

bool isCaptionLayer(int layer)
{
    return layer >= 8 && layer <= 11;
}

// Draws (or, drawn twice, erases) the outline shown last with its leader.
void drawShownOutline(DText& text, DShape& shape, Canvas& canvas)
{
    if (shownOutline.size() >= 2)
        canvas.polygon(shownOutline);
    if (shownLeaderEnd)
        text.drawLeader(shape, canvas, *shownLeaderEnd);
}

} // namespace

// --- DText ---------------------------------------------------------------------------------------

void DText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    setState(kStatePressed, true);
    const bool hit = hitTest(shape, shape.ScreenToWorld({x, y}));
    if (button == kButtonLeft && (shift & kShiftDoubleClick) != 0 && hit) {
        DTextParams edited = textParams();
        Colour colour = params().penColour;
        const bool caption = kind() == kKindResText || kind() == kKindInLineResText;
        if (shape.host().editTextParams(edited, colour, caption, isCaptionLayer(layerNumber()))) {
            if (THistoryList* history = shape.host().history())
                ChangeTextParams(*history, *this, colour, edited);
            else {
                params().penColour = colour;
                textParams() = edited;
                sizeChanged(shape);
            }
            shape.host().repaintView();
            return;
        }
    }
    if (button == kButtonLeft && shape.GetRotateMode()) {
        setState(kStateRotating, true);
        setState(kStateOutlineShown, false);
        dragTurn = 0.0;
        return;
    }
    if (button == kButtonLeft && hit) {
        setState(kStateMoving, true);
        setState(kStateOutlineShown, false);
        return;
    }
    if (button == kButtonRight && testState(kStateDragged) && testState(kStateOutlineShown)) {
        endDrag(shape);
        return;
    }
    setState(kStatePressed, false);
}

void DText::editMouseMove(DShape& shape, int shift, int x, int y)
{
    const bool dragging = testState(kStateMoving) || testState(kStateRotating) || testState(kStateDependent);
    if ((shift & kShiftLeftButton) != 0) {
        if (!dragging)
            return;
        setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = EditPointAt(shape, x, y);
            dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    if (testState(kStateDragged)) {
        setState(kStateDragged, false);
        shape.host().repaintView();
    }
    resetEditState();
}

void DText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (vertices().empty())
        return;
    const PenState pen = canvas.pen;
    const BrushState brush = canvas.brush;
    setOutlinePen(shape, canvas);
    if (testState(kStateOutlineShown))
        drawShownOutline(*this, shape, canvas);
    const std::array<PixelPoint, 4> frame = screenFrame(shape);
    const PixelPoint vertex = screenVertex(shape);
    shownOutline.clear();
    const WorldPoint pointer{x, y};
    WorldPoint dragged = pointer;
    if (testState(kStateRotating)) {
        // The last mouse point straightened against the vertex is the pointer from now on.
        const PixelPoint mouse = StraightenTwiceOnScreen(shape, vertex, shape.toolPositions().lastMouse);
        shape.MovePointerTo(mouse);
        dragged = shape.ScreenToWorld(mouse);
        dragTurn = VectorAngle(vertex.x, vertex.y, mouse.x, mouse.y);
        for (const PixelPoint& corner : frame) {
            const double dx = corner.x - vertex.x;
            const double dy = corner.y - vertex.y;
            const double r = std::hypot(dx, dy);
            const double d = std::atan2(dy, dx);
            shownOutline.push_back(
                {vertex.x + roundEven(r * std::cos(d + dragTurn)), vertex.y + roundEven(r * std::sin(d + dragTurn))});
        }
        shownLeaderEnd = vertices().front();
    } else {
        const PixelPoint to = shape.WorldToScreen(pointer);
        for (const PixelPoint& corner : frame)
            shownOutline.push_back({corner.x + to.x - vertex.x, corner.y + to.y - vertex.y});
        shownLeaderEnd = pointer;
    }
    if (shape.layer(layerNumber()).visible())
        drawShownOutline(*this, shape, canvas);
    setState(kStateOutlineShown, true);
    dragPoint() = dragged;
    canvas.pen = pen;
    canvas.brush = brush;
}

void DText::endDrag(DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas(); canvas && testState(kStateOutlineShown)) {
        const PenState pen = canvas->pen;
        const BrushState brush = canvas->brush;
        setOutlinePen(shape, *canvas);
        drawShownOutline(*this, shape, *canvas);
        canvas->pen = pen;
        canvas->brush = brush;
    }
    setState(kStateOutlineShown, false);
    resetEditState();
}

void DText::editMouseUp(DShape& shape, int /*button*/, int /*shift*/, int /*x*/, int /*y*/)
{
    const bool moving = testState(kStateMoving) || testState(kStateDependent);
    const bool rotating = testState(kStateRotating);
    if (!(moving || rotating) || !testState(kStateOutlineShown) || vertices().empty()) {
        resetEditState();
        return;
    }
    Canvas* canvas = shape.host().paintCanvas();
    if (canvas) {
        const PenState pen = canvas->pen;
        const BrushState brush = canvas->brush;
        setOutlinePen(shape, *canvas);
        drawShownOutline(*this, shape, *canvas);
        canvas->pen = pen;
        canvas->brush = brush;
        if (testState(kStateSelected))
            drawSelectionMarks(shape, *canvas);
    }
    setState(kStateOutlineShown, false);
    const PointArray before = vertices();
    const int16_t angleBefore = textParams().angle;
    if (rotating)
        textParams().angle = RotatedTextAngle(textParams().angle, dragTurn);
    else
        vertices().front() = dragPoint();
    resetKeyPointPositions();
    setState(kStateDragged, false);
    calcBounds();
    calcScreenBounds(shape);
    if (THistoryList* history = shape.host().history()) {
        if (rotating && textParams().angle != angleBefore)
            RecordRotate(*history, *this, angleBefore);
        else if (!rotating && vertices() != before)
            RecordMove(*history, *this, before);
    } else {
        reindex(shape);
    }
    if (!testState(kStateDependent)) {
        if (canvas) {
            draw(shape, *canvas);
            if (testState(kStateSelected))
                drawSelectionMarks(shape, *canvas);
        }
        shape.host().repaintView();
    }
    resetEditState();
}

// --- DResText -------------------------------------------------------------------------------------

void DResText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    if (button == kButtonRight && (shift & kShiftDoubleClick) != 0) {
        setState(kStatePressed, true);
        const uint8_t oldAnchor = textParams().anchor;
        const WorldPoint oldPosition = vertices().empty() ? WorldPoint{} : vertices().front();
        const uint8_t anchor = NearestCornerAnchor(*this, shape, {x, y});
        if (ChangeCaptionAnchor(*this, shape, anchor)) {
            if (THistoryList* history = shape.host().history())
                history->Add(std::make_unique<TCaptionAnchor>(*this, oldAnchor, oldPosition));
            sizeChanged(shape);
            shape.host().repaintView();
        }
        return;
    }
    DText::editMouseDown(shape, button, shift, x, y);
}

void DResText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    WorldPoint pointer{x, y};
    if (testState(kStateMoving) && !testState(kStateDependent)) {
        const WorldPoint anchor = GetAnchor();
        const WorldPoint straightened =
            StraightenToAxis(anchor, pointer, StraightenToleranceFor(shape, anchor, pointer));
        if (straightened != pointer)
            shape.MovePointerTo(shape.WorldToScreen(straightened));
        pointer = straightened;
    }
    DText::dragTo(shape, canvas, pointer.x, pointer.y);
}

// --- DInLineResText ----------------------------------------------------------------------------------

void DInLineResText::editMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    setState(kStatePressed, true);
    if (button == kButtonLeft && testState(kStateVertexMove)) {
        setState(kStateOutlineShown, false); // the anchor slide begins
        anchorBeforeSlide = anchorPoint_;
        placementBeforeSlide = placement_;
        return;
    }
    DResText::editMouseDown(shape, button, shift, x, y);
}

void DInLineResText::editMouseMove(DShape& shape, int shift, int x, int y)
{
    if ((shift & kShiftLeftButton) != 0 && testState(kStateVertexMove)) {
        setState(kStateDragged, true);
        if (Canvas* canvas = shape.host().paintCanvas()) {
            const WorldPoint world = shape.ScreenToWorld({x, y});
            dragTo(shape, *canvas, world.x, world.y);
        }
        return;
    }
    DText::editMouseMove(shape, shift, x, y);
    if ((shift & kShiftLeftButton) != 0)
        return;
    const PixelPoint anchor = shape.WorldToScreen(anchorPoint_);
    if (std::abs(anchor.x - x) <= kAnchorNear && std::abs(anchor.y - y) <= kAnchorNear) {
        setState(kStateVertexMove, true);
        shape.host().setCursor(CursorShape::Move);
    } else {
        shape.host().setCursor(CursorShape::Default);
    }
}

void DInLineResText::dragTo(DShape& shape, Canvas& canvas, int32_t x, int32_t y)
{
    if (!testState(kStateVertexMove)) {
        DResText::dragTo(shape, canvas, x, y);
        return;
    }
    auto* line = dynamic_cast<DPolyline*>(owner());
    if (line == nullptr || vertices().empty())
        return;
    const PenState pen = canvas.pen;
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    const PixelPoint caption = shape.WorldToScreen(vertices().front());
    const auto drawLine = [&] {
        const PixelPoint from = shape.WorldToScreen(slidePoint);
        canvas.moveTo(from.x, from.y);
        canvas.lineTo(caption.x, caption.y);
    };
    if (testState(kStateOutlineShown))
        drawLine();
    const PointArray& v = line->vertices();
    const int32_t last = static_cast<int32_t>(v.size()) - 1;
    const WorldPoint pointer{x, y};
    const auto pointOn = [&](int32_t a, int32_t b) {
        const double t = std::clamp(DPolyline::HitSegmentRatio, 0.0, 1.0);
        DPolyline::HitSegmentRatio = t;
        const WorldPoint pa = v[static_cast<size_t>(a)];
        const WorldPoint pb = v[static_cast<size_t>(b)];
        return WorldPoint{pa.x + roundEven((static_cast<long double>(pb.x) - pa.x) * t),
                          pa.y + roundEven((static_cast<long double>(pb.y) - pa.y) * t)};
    };
    const auto hits = [&](int32_t a, int32_t b) {
        DPolyline::HitSegmentIndex = -1;
        return line->HitSegment(shape, a, pointer, b) && DPolyline::HitSegmentIndex == a;
    };
    bool found = false;
    for (int32_t s = 0; s < last && !found; ++s)
        if (hits(s, s + 1)) {
            slidePoint = pointOn(s, s + 1);
            found = true;
        }
    if (line->isClosedFigure() && last > 0 && hits(last, 0)) {
        slidePoint = pointOn(last, 0);
        found = true;
    }
    if (!found)
        slidePoint = anchorPoint_;
    drawLine();
    setState(kStateOutlineShown, true);
    canvas.pen = pen;
}

void DInLineResText::editMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    if (!testState(kStateVertexMove)) {
        DText::editMouseUp(shape, button, shift, x, y);
        return;
    }
    if (testState(kStateOutlineShown)) {
        if (Canvas* canvas = shape.host().paintCanvas()) {
            // Erased by drawing the line once more.
            const PenState pen = canvas->pen;
            canvas->pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
            const PixelPoint from = shape.WorldToScreen(slidePoint);
            const PixelPoint caption = shape.WorldToScreen(vertices().front());
            canvas->moveTo(from.x, from.y);
            canvas->lineTo(caption.x, caption.y);
            canvas->pen = pen;
        }
        if (slidePoint != anchorPoint_ && DPolyline::HitSegmentIndex >= 0) {
            placement_ = {static_cast<int16_t>(DPolyline::HitSegmentIndex),
                          static_cast<float>(DPolyline::HitSegmentRatio)};
            PlaceOnPipe(shape);
            sizeChanged(shape);
            if (THistoryList* history = shape.host().history())
                history->Add(std::make_unique<TInLineCaptionMove>(*this, anchorBeforeSlide, placementBeforeSlide));
            shape.host().repaintView();
        }
    }
    resetEditState();
}

} // namespace tevra::model
