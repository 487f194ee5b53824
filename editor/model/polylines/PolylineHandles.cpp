// A polyline's handles and drag copies: the selection marks with the segment handles, the frame
// handles, the drag copies of a vertex, a segment or the whole figure, the positions a frame
// resize or a rotation gives them, and the joining of two vertex lists.
#include "editor/model/polylines/Polyline.h"
#include "editor/model/polylines/Polygon.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tevra::model {

// These statics are shared by every polyline. SegmentHandles is refilled by drawSelectionMarks,
// DragStart is set by BeginInsertPoint and BeginMoveAll, and FrameHandleFlags is set by
// HitFrameHandle and read by ResizeByHandles.
std::vector<DPolyline::SegmentHandle> DPolyline::SegmentHandles;
WorldPoint DPolyline::DragStart;
uint8_t DPolyline::FrameHandleFlags = 0;

namespace {

// A mark spans its centre ±3 pixels, and a frame handle catches the pointer within 3 pixels on
// either side of an edge.
constexpr int kMarkHalf = 3;
constexpr int kHandleBand = 3;
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;

WorldPoint midpoint(WorldPoint a, WorldPoint b)
{
    // Half of the difference is added to a rather than halving a+b; for example, a.x=0 and b.x=10
    // give 5.
    return {a.x + roundEven((static_cast<long double>(b.x) - a.x) / 2),
            a.y + roundEven((static_cast<long double>(b.y) - a.y) / 2)};
}

void square(Canvas& canvas, PixelPoint centre, Colour colour)
{
    canvas.brush = {colour, BrushStyle::Solid};
    canvas.rectangle(centre.x - kMarkHalf, centre.y - kMarkHalf, centre.x + kMarkHalf, centre.y + kMarkHalf);
}

// The clockwise angle as seen on the screen (y growing upwards in the world) from +x to c->m,
// in [0, 2*pi).
long double clockwiseAngle(WorldPoint c, WorldPoint m)
{
    // Negating atan2 turns the counter-clockwise angle into a clockwise one in [-pi, pi), and
    // negative results are lifted by 2*pi. For example, m straight above c gives -pi/2, which
    // becomes 3*pi/2.
    long double angle = -std::atan2(static_cast<long double>(m.y) - c.y, static_cast<long double>(m.x) - c.x);
    if (angle < 0)
        angle += 2 * std::numbers::pi_v<long double>;
    return angle;
}

} // namespace

// --- marks ----------------------------------------------------------------------------------------

void DPolyline::drawSelectionMarks(DShape& shape, Canvas& canvas)
{
    CanvasStateGuard saved(canvas);
    canvas.pen = {shape.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    // With at most one shape selected, the squares, segment handles and frame are drawn. With
    // several selected, only blue squares on free key points are drawn, and only when the points
    // are editable.
    const bool single = shape.SelectedCount() <= 1;
    if (single) {
        // The handle list is rebuilt on every draw (a negative SegmentCount counts as 0), so no
        // handle from an earlier draw survives. The loop then fills it through DrawSegmentHandle
        // for each key point index.
        SegmentHandles.assign(static_cast<size_t>(std::max(SegmentCount(), 0)), SegmentHandle{});
        for (size_t i = 0; i < keyPoints().size(); ++i) {
            if (IsKeyPointFree(*keyPoints()[i]))
                square(canvas, shape.WorldToScreen(*keyPoints()[i]->position), kBlack);
            if (CanEditPoints())
                DrawSegmentHandle(shape, canvas, static_cast<int>(i));
        }
        const PixelRect frame = FrameRect(shape);
        canvas.brush.style = BrushStyle::Clear;
        canvas.rectangle(frame.left, frame.top, frame.right, frame.bottom);
    } else if (CanEditPoints()) {
        for (const auto& keyPoint : keyPoints())
            if (IsKeyPointFree(*keyPoint))
                square(canvas, shape.WorldToScreen(*keyPoint->position), kBlue);
    }
    // The dotted outline through the key points in the pen colour.
    canvas.pen = {params().penColour, 1, PenStyle::Dot, PenMode::NotXor};
    // The dotted outline repeats the first point when the figure is closed and is drawn only when
    // it has at least two points.
    std::vector<PixelPoint> points;
    for (const auto& keyPoint : keyPoints())
        points.push_back(shape.WorldToScreen(*keyPoint->position));
    if (IsClosed() && !points.empty())
        points.push_back(points.front());
    if (points.size() > 1)
        canvas.polyline(points);
}

void DPolyline::DrawSegmentHandle(DShape& shape, Canvas& canvas, int i)
{
    const int n = static_cast<int>(keyPoints().size());
    // Only an index that has a following key point and a slot in SegmentHandles gets a handle, so
    // the base class never draws one for the last vertex.
    if (i < 0 || i >= n - 1 || static_cast<size_t>(i) >= SegmentHandles.size())
        return;
    const DKeyPoint& a = *keyPoints()[static_cast<size_t>(i)];
    const DKeyPoint& b = *keyPoints()[static_cast<size_t>(i) + 1];
    const PixelPoint centre = shape.WorldToScreen(midpoint(*a.position, *b.position));
    square(canvas, centre, kRed);
    // The stored entry holds the owner, the first key point, the handle's screen centre and the
    // second key point.
    SegmentHandles[static_cast<size_t>(i)] = {this, &a, centre, &b};
}

void DPolygon::DrawSegmentHandle(DShape& shape, Canvas& canvas, int i)
{
    const int n = static_cast<int>(keyPoints().size());
    // Only the last index of a polygon with two or more points is the closing segment from the
    // last key point back to the first; every other case goes to the polyline version.
    if (i != n - 1 || n < 2) {
        DPolyline::DrawSegmentHandle(shape, canvas, i);
        return;
    }
    // The closing handle is stored only when SegmentCount left a slot for it.
    if (static_cast<size_t>(i) >= SegmentHandles.size())
        return;
    const DKeyPoint& a = *keyPoints().back();
    const DKeyPoint& b = *keyPoints().front();
    const PixelPoint centre = shape.WorldToScreen(midpoint(*a.position, *b.position));
    square(canvas, centre, kRed);
    SegmentHandles[static_cast<size_t>(i)] = {this, &a, centre, &b};
}

bool DPolyline::HitFrameHandle(DShape& shape, int x, int y)
{
    const PixelRect r = FrameRect(shape);
    const auto near = [](int value, int edge) { return value >= edge - kHandleBand && value <= edge + kHandleBand; };
    struct Candidate {
        bool hit;
        CursorShape cursor;
        uint8_t flags;
    };
    // The corners are listed before the edges, and the first hit wins, so a pointer near two edges
    // at once takes the corner cursor and both frame flags.
    const Candidate candidates[] = {
        {near(x, r.left) && near(y, r.top), CursorShape::SizeNWSE, kFrameLeft | kFrameTop},
        {near(x, r.right) && near(y, r.top), CursorShape::SizeNESW, kFrameRight | kFrameTop},
        {near(x, r.right) && near(y, r.bottom), CursorShape::SizeNWSE, kFrameRight | kFrameBottom},
        {near(x, r.left) && near(y, r.bottom), CursorShape::SizeNESW, kFrameLeft | kFrameBottom},
        {near(x, r.left) && y >= r.top && y <= r.bottom, CursorShape::SizeWE, kFrameLeft},
        {near(x, r.right) && y >= r.top && y <= r.bottom, CursorShape::SizeWE, kFrameRight},
        {near(y, r.top) && x >= r.left && x <= r.right, CursorShape::SizeNS, kFrameTop},
        {near(y, r.bottom) && x >= r.left && x <= r.right, CursorShape::SizeNS, kFrameBottom},
    };
    for (const Candidate& candidate : candidates) {
        if (candidate.hit) {
            shape.host().setCursor(candidate.cursor);
            FrameHandleFlags = candidate.flags;
            return true;
        }
    }
    // On a miss, FrameHandleFlags keeps its previous value.
    return false;
}

// --- drag copies -----------------------------------------------------------------------------

void DPolyline::BeginMovePoint()
{
    // HitIndex must already hold the vertex found by the last hit test.
    beginDragOfKeyPoints({HitIndex});
}

void DPolyline::BeginInsertPoint(WorldPoint point)
{
    const int n = static_cast<int>(keyPoints().size());
    // The second copy wraps to vertex 0 past the end; for example, with n=4 and HitIndex 3 it is
    // 0, which is the closing segment.
    const int second = HitIndex + 1 < n ? HitIndex + 1 : 0;
    beginDragOfKeyPoints({HitIndex, second});
    // The two copies are chained to each other.
    if (dragCopies().size() == 2) {
        dragCopies()[0]->next = dragCopies()[1].get();
        dragCopies()[1]->previous = dragCopies()[0].get();
    }
    DragStart = point;
}

void DPolyline::BeginMoveAll(WorldPoint point)
{
    std::vector<int> all(keyPoints().size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    beginDragOfKeyPoints(all);
    LinkToDragCopies(dragCopies());
    DragStart = point;
}

void DPolyline::ResizeByHandles(DShape& /*shape*/, Canvas* /*canvas*/, WorldPoint mouse)
{
    PointArray before;
    for (const auto& source : dragSources())
        before.push_back(*source->position);
    if (before.empty())
        return;
    // World y grows upwards, so the bounds' top-left holds the largest y and bottom-right the
    // smallest.
    const WorldBounds bounds = BoundsOf(before);
    const int64_t minX = bounds.topLeft.x, maxX = bounds.bottomRight.x;
    const int64_t maxY = bounds.topLeft.y, minY = bounds.bottomRight.y;
    const int64_t width = maxX - minX;
    const int64_t height = maxY - minY;
    const long double dx = static_cast<long double>(mouse.x) - DragStart.x;
    const long double dy = static_cast<long double>(mouse.y) - DragStart.y;
    const size_t n = std::min(dragCopies().size(), before.size());
    for (size_t i = 0; i < n; ++i) {
        WorldPoint p = before[i];
        int64_t fx = 0, fy = 0;
        // A point moves by the drag in proportion to its distance from the opposite frame edge.
        // For example, with minX 0, maxX 100, x 25 and dx 40, the right handle gives 25+10=35 and
        // the left handle gives 25+30=55.
        if (FrameHandleFlags & kFrameRight)
            fx = before[i].x - minX;
        if (FrameHandleFlags & kFrameLeft)
            fx = maxX - before[i].x;
        if (FrameHandleFlags & kFrameTop)
            fy = before[i].y - minY;
        if (FrameHandleFlags & kFrameBottom)
            fy = maxY - before[i].y;
        // An axis with zero extent keeps its coordinates, which avoids a division by zero.
        if (width != 0)
            p.x = before[i].x + roundEven(static_cast<long double>(fx) / width * dx);
        if (height != 0)
            p.y = before[i].y + roundEven(static_cast<long double>(fy) / height * dy);
        *dragCopies()[i]->position = p;
    }
}

void DPolyline::RotateDragCopies(WorldPoint mouse)
{
    // DragStart is the centre of rotation here. Each source keeps its radius, and its clockwise
    // angle grows by the pointer's angle. For example, with the centre at (0,0) and the pointer at
    // (0,-10), theta is pi/2, so (10,0) goes to (0,-10).
    const WorldPoint c = DragStart;
    const long double theta = clockwiseAngle(c, mouse);
    const size_t n = std::min(dragCopies().size(), dragSources().size());
    for (size_t i = 0; i < n; ++i) {
        const WorldPoint v = *dragSources()[i]->position;
        const long double r = std::hypot(static_cast<long double>(v.x) - c.x, static_cast<long double>(v.y) - c.y);
        const long double alpha = clockwiseAngle(c, v);
        *dragCopies()[i]->position = {c.x + roundEven(r * std::cos(theta + alpha)),
                                      c.y - roundEven(r * std::sin(theta + alpha))};
    }
}

// --- joining vertex lists ----------------------------------------------------------------------

void DPolyline::JoinKeyPointLists(std::vector<std::unique_ptr<DKeyPoint>> first,
                                  std::vector<std::unique_ptr<DKeyPoint>> second)
{
    // The second list is appended after the first, and the joined list then replaces the
    // polyline's key points, taking ownership of them.
    for (auto& keyPoint : second)
        first.push_back(std::move(keyPoint));
    keyPoints() = std::move(first);
}

} // namespace tevra::model
