// Drawing a polyline by mouse: left presses fix vertices, the floating end follows the mouse
// snapped to the grid (straightened when the grid is hidden), a double click finishes, a right
// press takes back the last vertex or cancels.
#include "editor/model/polylines/Polyline.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/document/Shape.h"
#include "editor/model/polylines/Straighten.h"

namespace tevra::model {

WorldPoint DPolyline::creationPoint(const DShape& shape, int x, int y) const
{
    const WorldPoint snapped{shape.SnapWorldX(x), shape.SnapWorldY(y)};
    if (shape.view().scale().GridShown)
        return snapped;
    const PointArray& v = vertices();
    const size_t n = v.size();
    const WorldPoint fixed = v[n - 2];
    if (n == 2)
        return StraightenToAxis(fixed, snapped, StraightenToleranceFor(shape, fixed, snapped));
    const long double tolerance = StraightenToleranceFor(shape, fixed, snapped);
    const WorldPoint along = StraightenToSegment(v[n - 3], fixed, snapped, tolerance);
    if (StraightenAngle >= 0)
        return along;
    return StraightenToAxis(fixed, snapped, tolerance);
}

void DPolyline::drawFloatingSegment(DShape& shape)
{
    Canvas* canvas = shape.host().paintCanvas();
    const size_t n = vertices().size();
    if (!canvas || n < 2)
        return;
    canvas->pen.mode = PenMode::NotXor;
    canvas->pen.width = 1;
    canvas->pen.colour = shape.colors().xorOutline;
    shape.DrawWorldPolyline(*canvas, {vertices()[n - 2], vertices()[n - 1]});
    canvas->pen.mode = PenMode::Copy;
}

void DPolyline::drawCreationOutline(DShape& shape)
{
    if (Canvas* canvas = shape.host().paintCanvas())
        drawXorOutline(shape, *canvas);
}

void DPolyline::createMouseMove(DShape& shape, int /*shift*/, int x, int y)
{
    if (vertices().size() < 2)
        return;
    const WorldPoint target = creationPoint(shape, x, y);
    if (vertices().back() != target) {
        drawFloatingSegment(shape);
        vertices().back() = target;
        drawFloatingSegment(shape);
    }
    ShowLengthAndArea(shape);
}

void DPolyline::AddPoint(DShape& shape, PixelPoint screenPoint)
{
    if (vertices().empty())
        return;
    if (shape.view().scale().GridShown) {
        const WorldPoint node{shape.SnapWorldX(screenPoint.x), shape.SnapWorldY(screenPoint.y)};
        if (vertices().back() != node) {
            drawFloatingSegment(shape);
            vertices().back() = node;
            drawFloatingSegment(shape);
        }
    }
    vertices().push_back(vertices().back());
}

void DPolyline::createMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    const bool doubleClick = (shift & kShiftDoubleClick) != 0;
    if (button == kButtonLeft) {
        if (doubleClick)
            finishByDoubleClick(shape, x, y);
        else
            AddPoint(shape, {x, y});
        return;
    }
    if (button != kButtonRight)
        return;
    if (vertices().size() <= 2 || doubleClick) {
        drawCreationOutline(shape);
        shape.creation().Cancel(); // frees this polyline: nothing may follow
        return;
    }
    removeLastFixedVertex(shape);
}

void DPolyline::finishByDoubleClick(DShape& shape, int x, int y)
{
    if (vertices().size() < 3)
        return;
    drawCreationOutline(shape);
    // The first click of the double click left a duplicate of the last vertex.
    vertices().pop_back();
    if (static_cast<int32_t>(vertices().size()) >= MinPointCount() && CanFinishAt(shape, x, y)) {
        buildKeyPoints();
        calcBounds();
        shape.CommitCreatedEntity(true);
        return;
    }
    // Drawing goes on with the last vertex floating; the outline stays on the screen.
    drawCreationOutline(shape);
}

void DPolyline::removeLastFixedVertex(DShape& shape)
{
    drawCreationOutline(shape);
    const size_t removed = vertices().size() - 2;
    vertices().erase(vertices().begin() + static_cast<std::ptrdiff_t>(removed));
    drawCreationOutline(shape);
    HitIndex = static_cast<int32_t>(removed);
}

void DPolyline::createMouseUp(DShape& /*shape*/, int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}

} // namespace tevra::model
