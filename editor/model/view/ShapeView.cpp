// The view of a scheme document: world <-> pixel transform, grid snapping and the painting of
// the sheet under the entities.
#include "editor/model/view/ShapeView.h"

#include "editor/model/core/Canvas.h"

#include <algorithm>

namespace tevra::model {

namespace {

enum GridSideIndex { kLeftSide = 0, kRightSide = 1, kUpperSide = 2, kLowerSide = 3 };

// The conversion factor of one axis: grid step in pixels over grid step in world units,
// so that grid lines fall on whole pixels.
long double factor(int32_t stepPixels, int32_t stepWorld)
{
    return static_cast<long double>(stepPixels) / static_cast<long double>(std::max(stepWorld, 1));
}

} // namespace

ShapeView::ShapeView(const ScreenMetrics& screen)
    : screenWidth_(screen.widthPixels),
      screenHeight_(screen.heightPixels),
      pixelsPerMmX_(pixelsPerMillimetre(screen.widthPixels, screen.widthMillimetres)),
      pixelsPerMmY_(pixelsPerMillimetre(screen.heightPixels, screen.heightMillimetres))
{}

void ShapeView::recomputeScale()
{
    ComputeScaleRecord(scale_, screenWidth_, screenHeight_, pixelsPerMmX_, pixelsPerMmY_);
}

// --- transform -------------------------------------------------------------------------------

int32_t ShapeView::WorldToScreenX(int32_t x) const
{
    return roundEven(factor(gridStepX_, scale_.StepX) * x) + reference_.x;
}

int32_t ShapeView::WorldToScreenY(int32_t y) const
{
    return reference_.y - roundEven(factor(gridStepY_, scale_.StepY) * y);
}

int32_t ShapeView::DownwardToScreenY(int32_t v) const
{
    return roundEven(factor(gridStepY_, scale_.StepY) * v) + reference_.y;
}

int32_t ShapeView::ScreenToWorldX(int32_t sx) const
{
    return roundEven(static_cast<long double>(sx - reference_.x) * scale_.StepX / gridStepX_);
}

int32_t ShapeView::ScreenToWorldY(int32_t sy) const
{
    return roundEven(static_cast<long double>(reference_.y - sy) * scale_.StepY / gridStepY_);
}

PixelPoint ShapeView::screenCentre() const
{
    return {roundEven(screenWidth_ / 2.0L), roundEven(screenHeight_ / 2.0L)};
}

void ShapeView::UpdateGridStep(PixelPoint screenCentre)
{
    reference_ = {screenCentre.x - origin_.x, screenCentre.y - origin_.y};
    // A grid step below one pixel would divide by zero in the transform; one pixel is the least.
    gridStepX_ = std::max(1, roundEven(static_cast<long double>(scale_.StepX) * scale_.PixelsPerUnitX));
    gridStepY_ = std::max(1, roundEven(static_cast<long double>(scale_.StepY) * scale_.PixelsPerUnitY));
}

void ShapeView::SetOriginFromScroll(int32_t h, int32_t v)
{
    origin_.x = roundEven(factor(gridStepX_, scale_.StepX) * h);
    origin_.y = roundEven(factor(gridStepY_, scale_.StepY) * v);
}

// --- grid snapping -----------------------------------------------------------------------------

namespace {

int32_t snapToSide(int32_t s, const GridSide& side, int32_t step)
{
    const int32_t f = side.first;
    const int32_t e = f + roundEven(static_cast<long double>(s - f) / step) * step;
    return std::clamp(e, f, f + side.count * step);
}

} // namespace

int32_t ShapeView::SnapScreenX(int32_t sx) const
{
    return snapToSide(sx, grid_[sx > reference_.x ? kRightSide : kLeftSide], gridStepX_);
}

int32_t ShapeView::SnapScreenY(int32_t sy) const
{
    return snapToSide(sy, grid_[sy > reference_.y ? kLowerSide : kUpperSide], gridStepY_);
}

int32_t ShapeView::SnapWorldX(int32_t sx) const
{
    return ((SnapScreenX(sx) - reference_.x) / gridStepX_) * scale_.StepX;
}

int32_t ShapeView::SnapWorldY(int32_t sy) const
{
    return ((reference_.y - SnapScreenY(sy)) / gridStepY_) * scale_.StepY;
}

// --- painting -----------------------------------------------------------------------------

void ShapeView::computeGridSide(int32_t reference, int32_t viewSize, int32_t step, GridSide& before,
                                GridSide& after) const
{
    if (viewSize < reference)
        before.count = reference / step - (reference - viewSize) / step - 1;
    else
        before.count = reference / step;
    before.first = reference % step;

    if (reference < 0) {
        const int32_t g = -reference;
        after.count = (viewSize + g) / step - g / step - 1;
        after.first = (g / step + 1) * step - g;
    } else {
        after.count = (viewSize - reference) / step;
        after.first = reference;
    }
}

void ShapeView::paintGrid(Canvas& canvas, const PixelRect& clip)
{
    for (int side : {kLeftSide, kRightSide}) {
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

void ShapeView::PaintBackground(Canvas& canvas, const DShapeColors& colors, int32_t width, int32_t height,
                                const PixelRect& sheet)
{
    canvas.pen = {colors.grid, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = {colors.grid, BrushStyle::Solid};
    if (reference_.x > 0 && reference_.x < width && reference_.y > 0 && reference_.y < height) {
        const int32_t d = roundEven(3.0L * lineFactorX_);
        canvas.rectangle(reference_.x - d, reference_.y - d, reference_.x + d, reference_.y + d);
    }

    const PixelRect clip{std::max(0, sheet.left), std::max(0, sheet.top), std::min(width, sheet.right),
                         std::min(height, sheet.bottom)};
    computeGridSide(reference_.x, width, gridStepX_, grid_[kLeftSide], grid_[kRightSide]);
    computeGridSide(reference_.y, height, gridStepY_, grid_[kUpperSide], grid_[kLowerSide]);
    if (scale_.GridShown)
        paintGrid(canvas, clip);

    // The sheet's frame, drawn a little outside the paint box on a side it overruns.
    int32_t left = sheet.left;
    int32_t top = sheet.top;
    int32_t right = sheet.right;
    int32_t bottom = sheet.bottom;
    if (left < 0)
        left = -10;
    if (top < 0)
        top = -10;
    if (right > width)
        right = width + 10;
    if (bottom > height)
        bottom = height + 10;
    canvas.pen = {colors.sheetFrame, 1, PenStyle::Solid, PenMode::Copy};
    canvas.brush = {colors.sheetFrame, BrushStyle::Clear};
    canvas.rectangle(left, top, right, bottom);
}

void ShapeView::setFrame(bool shown, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    frameShown_ = shown;
    frameX1_ = x1;
    frameY1_ = y1;
    frameX2_ = x2;
    frameY2_ = y2;
}

} // namespace tevra::model
