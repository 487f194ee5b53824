// The view side of the document: world <-> pixel transform, grid snapping, painting of the
// sheet, grid and layers, index-bound recalculation and the zoom change.
#include "editor/model/document/Shape.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/common/RestoreScope.h"

#include <algorithm>

namespace tevra::model {

namespace {

// Indexes into grid_: the left and right sides split the vertical lines at reference_.x, and the
// upper and lower sides split the horizontal lines at reference_.y. Painting fills them and
// snapping reads them.
enum GridSideIndex { kLeftSide = 0, kRightSide = 1, kUpperSide = 2, kLowerSide = 3 };

// The conversion factor of one axis: grid step in pixels over grid step in world units,
// so that grid lines fall on whole pixels.
long double factor(int32_t stepPixels, int32_t stepWorld)
{
    // std::max turns a zero or negative world step into 1, so the division never fails. For
    // example, a 20-pixel grid step over a 5-unit world step gives 4 pixels per world unit.
    return static_cast<long double>(stepPixels) / static_cast<long double>(std::max(stepWorld, 1));
}

} // namespace

// --- transform -------------------------------------------------------------------------------

int32_t DShape::WorldToScreenX(int32_t x) const
{
    // Scales the world x by the axis factor, rounds with roundEven, then shifts by reference_.x.
    // With factor 4, x = 10 and reference_.x = 400, the result is 440.
    return roundEven(factor(gridStepX_, scale_.StepX) * x) + reference_.x;
}

int32_t DShape::WorldToScreenY(int32_t y) const
{
    // Screen y grows downward while world y grows upward, so the scaled value is subtracted from
    // reference_.y. With factor 4, y = 10 and reference_.y = 300, the result is 260.
    return reference_.y - roundEven(factor(gridStepY_, scale_.StepY) * y);
}

int32_t DShape::ScreenToWorldX(int32_t sx) const
{
    // Undoes WorldToScreenX by dividing by gridStepX_, which UpdateGridStep keeps at one or more.
    // With sx = 440, reference_.x = 400, StepX = 5 and gridStepX_ = 20, the result is 40 * 5 / 20
    // = 10.
    return roundEven(static_cast<long double>(sx - reference_.x) * scale_.StepX / gridStepX_);
}

int32_t DShape::ScreenToWorldY(int32_t sy) const
{
    return roundEven(static_cast<long double>(reference_.y - sy) * scale_.StepY / gridStepY_);
}

PixelPoint DShape::GetScreenCentre() const
{
    // Halves the view size before rounding, so an 801-pixel width gives roundEven(400.5).
    return {roundEven(screenWidth_ / 2.0L), roundEven(screenHeight_ / 2.0L)};
}

void DShape::UpdateGridStep()
{
    const PixelPoint centre = GetScreenCentre();
    // reference_ is the pixel where the world origin lands: the screen centre less the scrolled
    // offset. Every transform, sheet edge and snap reads reference_ and the grid steps, so this
    // method must run before them, as Paint does first.
    reference_ = {centre.x - origin_.x, centre.y - origin_.y};
    // A grid step below one pixel would divide by zero in the transform; one pixel is the least.
    gridStepX_ = std::max(1, roundEven(static_cast<long double>(scale_.StepX) * scale_.PixelsPerUnitX));
    gridStepY_ = std::max(1, roundEven(static_cast<long double>(scale_.StepY) * scale_.PixelsPerUnitY));
}

void DShape::SetOriginFromScroll(int32_t h, int32_t v)
{
    // Converts scroll positions in world units to pixels with the grid steps from the last
    // UpdateGridStep. The next UpdateGridStep then subtracts the result from the centre.
    origin_.x = roundEven(factor(gridStepX_, scale_.StepX) * h);
    origin_.y = roundEven(factor(gridStepY_, scale_.StepY) * v);
}

int32_t DShape::SheetRight() const
{
    // Each sheet edge scales its extents_ value with the same factor as the transform and adds
    // reference_. The top uses verticalMin and the bottom uses verticalMax.
    return roundEven(factor(gridStepX_, scale_.StepX) * extents_->horizontalMax) + reference_.x;
}

int32_t DShape::SheetLeft() const
{
    return roundEven(factor(gridStepX_, scale_.StepX) * extents_->horizontalMin) + reference_.x;
}

int32_t DShape::SheetTop() const
{
    return roundEven(factor(gridStepY_, scale_.StepY) * extents_->verticalMin) + reference_.y;
}

int32_t DShape::SheetBottom() const
{
    return roundEven(factor(gridStepY_, scale_.StepY) * extents_->verticalMax) + reference_.y;
}

// --- grid snapping -----------------------------------------------------------------------------

namespace {

int32_t snapToSide(int32_t s, const GridSide& side, int32_t step)
{
    const int32_t f = side.first;
    // Rounds the distance from the side's first line to a whole number of steps, then clamps the
    // result to that side's lines. With first 10, step 20 and s = 37, 27 / 20 rounds to 1, giving
    // 30. A point past the last line snaps to the last line.
    const int32_t e = f + roundEven(static_cast<long double>(s - f) / step) * step;
    return std::clamp(e, f, f + side.count * step);
}

} // namespace

int32_t DShape::SnapScreenX(int32_t sx) const
{
    // A point exactly on reference_.x snaps against the left side. The sides come from the last
    // Paint.
    return snapToSide(sx, grid_[sx > reference_.x ? kRightSide : kLeftSide], gridStepX_);
}

int32_t DShape::SnapScreenY(int32_t sy) const
{
    return snapToSide(sy, grid_[sy > reference_.y ? kLowerSide : kUpperSide], gridStepY_);
}

int32_t DShape::SnapWorldX(int32_t sx) const
{
    // Integer division counts the grid lines from the reference, and each line is one StepX in
    // world units. A snapped 440 with reference_.x = 400 and a 20-pixel step gives 2 lines, or 10
    // world units when StepX is 5.
    return ((SnapScreenX(sx) - reference_.x) / gridStepX_) * scale_.StepX;
}

int32_t DShape::SnapWorldY(int32_t sy) const
{
    return ((reference_.y - SnapScreenY(sy)) / gridStepY_) * scale_.StepY;
}

// --- painting -----------------------------------------------------------------------------

void DShape::computeGridSide(int32_t reference, int32_t viewSize, int32_t step, GridSide& before, GridSide& after) const
{
    // When the reference lies right of the view, only the lines inside the view are counted. For
    // example, reference 900, view 800 and step 20 give 45 - 5 - 1 = 39 lines from 0 to 780.
    // Otherwise every line from the reference back to 0 is counted.
    if (viewSize < reference)
        before.count = reference / step - (reference - viewSize) / step - 1;
    else
        before.count = reference / step;
    // The first line before the reference is the reference modulo the step. Reference 130 with
    // step 20 gives first 10, and count 6 covers 10, 30, up to 130.
    before.first = reference % step;

    if (reference < 0) {
        // With the reference off the left edge, the after side starts at the first whole step past
        // the screen edge. Reference -30 with step 20 gives first (1 + 1) * 20 - 30 = 10 and count
        // 830 / 20 - 1 - 1 = 39, so the lines run from 10 to 790.
        const int32_t g = -reference;
        after.count = (viewSize + g) / step - g / step - 1;
        after.first = (g / step + 1) * step - g;
    } else {
        after.count = (viewSize - reference) / step;
        after.first = reference;
    }
}

void DShape::paintGrid(Canvas& canvas, const PixelRect& clip)
{
    for (int side : {kLeftSide, kRightSide}) {
        // The loop bound is inclusive, so a side has count + 1 lines. Lines outside the clip,
        // which is the sheet inside the view, are skipped, so the grid shows only on the sheet.
        for (int32_t i = 0; i <= grid_[side].count; ++i) {
            const int32_t x = grid_[side].first + i * gridStepX_;
            if (x < clip.left || x > clip.right)
                continue;
            canvas.moveTo(x, clip.top);
            canvas.lineTo(x, clip.bottom);
        }
    }
    for (int side : {kUpperSide, kLowerSide}) {
        for (int32_t i = 0; i <= grid_[side].count; ++i) {
            const int32_t y = grid_[side].first + i * gridStepY_;
            if (y < clip.top || y > clip.bottom)
                continue;
            canvas.moveTo(clip.left, y);
            canvas.lineTo(clip.right, y);
        }
    }
}

void DShape::paintSheetFrame(Canvas& canvas)
{
    const int32_t width = ViewWidth();
    const int32_t height = ViewHeight();
    int32_t left = SheetLeft();
    int32_t top = SheetTop();
    int32_t right = SheetRight();
    int32_t bottom = SheetBottom();
    // An edge that lies off the view is moved 10 pixels beyond it, so its line falls outside the
    // window while the visible sides still draw.
    if (left < 0)
        left = -10;
    if (top < 0)
        top = -10;
    if (right > width)
        right = width + 10;
    if (bottom > height)
        bottom = height + 10;
    canvas.pen = {colors_.sheetFrame, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = {colors_.sheetFrame, BrushStyle::Clear};
    canvas.rectangle(left, top, right, bottom);
}

void DShape::Paint(Canvas& canvas)
{
    // The steps and reference_ are refreshed first. Then the origin marker, grid, sheet frame,
    // layers, selection and creation outline are drawn, and the NotXor selection frame comes last,
    // over everything else.
    UpdateGridStep();
    const int32_t width = ViewWidth();
    const int32_t height = ViewHeight();

    canvas.pen = {colors_.grid, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = {colors_.grid, BrushStyle::Solid};
    // The origin marker appears only when the reference is strictly inside the view. Its half size
    // is 3 scaled by lineFactorX_.
    if (reference_.x > 0 && reference_.x < width && reference_.y > 0 && reference_.y < height) {
        const int32_t d = roundEven(3.0L * lineFactorX_);
        canvas.rectangle(reference_.x - d, reference_.y - d, reference_.x + d, reference_.y + d);
    }

    // Clips to the part of the sheet that is inside the view.
    const PixelRect clip{std::max(0, SheetLeft()), std::max(0, SheetTop()), std::min(width, SheetRight()),
                         std::min(height, SheetBottom())};
    // grid_ is recomputed on every paint, and the Snap methods use the values from the latest
    // paint.
    computeGridSide(reference_.x, width, gridStepX_, grid_[kLeftSide], grid_[kRightSide]);
    computeGridSide(reference_.y, height, gridStepY_, grid_[kUpperSide], grid_[kLowerSide]);
    if (scale_.GridShown)
        paintGrid(canvas, clip);

    paintSheetFrame(canvas);

    // Layers are drawn in their layers_ order, each over the earlier ones. Only visible layers and
    // the entities in their visibleList are drawn.
    if (drawLayers_)
        for (auto& layer : layers_)
            if (layer->visible())
                for (DEntity* entity : layer->visibleList())
                    DrawEntity(*entity, canvas);

    if (selection_)
        selection_->Paint(canvas);
    if (creationEntity_)
        creationEntity_->drawXorOutline(*this, canvas);
    if (frameShown_)
        DrawSelectionFrame(canvas);
}

void DShape::DrawEntity(DEntity& entity, Canvas& canvas)
{
    entity.draw(*this, canvas);
}

void DShape::setFrame(bool shown, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    frameShown_ = shown;
    frameX1_ = x1;
    frameY1_ = y1;
    frameX2_ = x2;
    frameY2_ = y2;
}

void DShape::DrawSelectionFrame(Canvas& canvas)
{
    // A NotXor pen means drawing the same frame twice restores the pixels beneath it.
    canvas.pen = {colors_.xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    canvas.brush.style = BrushStyle::Clear;
    canvas.rectangle(WorldToScreenX(frameX1_), WorldToScreenY(frameY1_), WorldToScreenX(frameX2_),
                     WorldToScreenY(frameY2_));
}

void DShape::DrawWorldPolyline(Canvas& canvas, const PointArray& points) const
{
    // An empty list draws nothing, and a single point only moves the pen.
    if (points.empty())
        return;
    canvas.moveTo(WorldToScreenX(points.front().x), WorldToScreenY(points.front().y));
    for (size_t i = 1; i < points.size(); ++i)
        canvas.lineTo(WorldToScreenX(points[i].x), WorldToScreenY(points[i].y));
}

// --- index bounds and visible lists -----------------------------------------------------------

void DShape::RecalcBounds()
{
    for (auto& layer : layers_)
        layer->RecalcBounds(*this);
}

void DShape::RebuildIndexes()
{
    // New bound records replace the ones the selection's lists refer to.
    if (selection_)
        ClearSelection();
    for (auto& layer : layers_)
        layer->BuildIndex(true, *this);
}

void DShape::RecalcVisibleLayers()
{
    {
        // For this scope reference_ is the plain screen centre, as if unscrolled, and it is
        // restored when the inner braces close. Hidden layers are only marked unsorted. The
        // selection recalculates after the restore.
        auto centred = TemporaryValue(reference_, GetScreenCentre());
        for (auto& layer : layers_) {
            if (layer->visible())
                layer->RecalcVisibleBounds(*this);
            else
                layer->markUnsorted();
        }
    }
    if (selection_)
        selection_->RecalcVisibleLayers();
}

void DShape::SortIndexes()
{
    for (auto& layer : layers_)
        layer->SortIndexes();
}

void DShape::UpdateVisible()
{
    for (auto& layer : layers_)
        layer->CollectVisibleInView(*this);
    if (selection_)
        selection_->UpdateVisible();
}

void DShape::QueryRectAllLayers(PixelPoint p1, PixelPoint p2, std::vector<DEntity*>& list)
{
    // Shifting by origin_ brings the corners into the same unscrolled pixel space as the visible
    // bounds. Derived layers are not queried.
    const PixelPoint a{p1.x + origin_.x, p1.y + origin_.y};
    const PixelPoint b{p2.x + origin_.x, p2.y + origin_.y};
    for (int number = 0; number < kLayerCount; ++number)
        if (!isDerivedLayer(number))
            layer(number).QueryRect(a, b, list);
}

// --- zoom ---------------------------------------------------------------------------------------

void DShape::SetZoom(double zoom, bool record)
{
    // Written as a negated range test, so a NaN zoom is refused as well. The old parameters are
    // kept so the host can record both states, and recomputeScale runs before applyScale.
    if (!(zoom <= kLargestZoom && zoom >= kSmallestZoom))
        return;
    const DScaleParams before = scale_;
    scale_.Zoom = zoom;
    recomputeScale();
    host_->recordZoomChange(before, scale_, record);
    host_->applyScale();
}

} // namespace tevra::model
