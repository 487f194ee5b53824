// The view of a scheme document: world <-> pixel transform, grid snapping and the painting of
// the sheet under the entities.
#include "editor/model/view/ShapeView.h"

#include "editor/model/core/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tevra::model {

namespace {

// A factor usable for dividing: a record not computed yet (0, or not a number) counts as one pixel
// per world unit.
long double usable(double pixelsPerUnit)
{
    return std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0 ? static_cast<long double>(pixelsPerUnit) : 1.0L;
}

// A pixel distance from a world distance, kept within a range where adding a reference point, a
// symbol's extent or a view size cannot overflow (a damaged file may hold any coordinate).
int32_t toPixels(long double value)
{
    constexpr long double kFarthest = 1 << 29;
    return roundEven(std::clamp(value, -kFarthest, kFarthest));
}

// The grid lines j (at reference + j x pitch) lying in 0..viewSize.
GridLines linesInView(int32_t reference, int32_t viewSize, long double pitch)
{
    const long double first = std::ceil((0.0L - reference) / pitch);
    const long double last = std::floor((static_cast<long double>(viewSize) - reference) / pitch);
    constexpr long double kMost = 1e9L;
    return {static_cast<int32_t>(std::clamp(first, -kMost, kMost)),
            static_cast<int32_t>(std::clamp(last, -kMost, kMost))};
}

// The line nearest to pixel `s`, among the lines in view when the painting has found them.
int32_t nearestLine(int32_t s, int32_t reference, long double pitch, const GridLines& lines)
{
    const long double j = std::nearbyint((static_cast<long double>(s) - reference) / pitch);
    const long double clamped =
        lines.any() ? std::clamp(j, static_cast<long double>(lines.first), static_cast<long double>(lines.last))
                    : std::clamp(j, -1e9L, 1e9L);
    return static_cast<int32_t>(clamped);
}

// The world coordinate of grid line j of a step, within the coordinates' range.
int32_t lineCoordinate(int32_t j, int32_t step)
{
    return saturate32(static_cast<int64_t>(j) * std::max(1, step));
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

long double ShapeView::pixelsPerUnitX() const
{
    return usable(scale_.PixelsPerUnitX);
}

long double ShapeView::pixelsPerUnitY() const
{
    return usable(scale_.PixelsPerUnitY);
}

int32_t ShapeView::WorldToScreenX(int32_t x) const
{
    return toPixels(pixelsPerUnitX() * x) + reference_.x;
}

int32_t ShapeView::WorldToScreenY(int32_t y) const
{
    return reference_.y - toPixels(pixelsPerUnitY() * y);
}

int32_t ShapeView::DownwardToScreenY(int32_t v) const
{
    return toPixels(pixelsPerUnitY() * v) + reference_.y;
}

int32_t ShapeView::ScreenToWorldX(int32_t sx) const
{
    return roundEven(static_cast<long double>(sx - reference_.x) / pixelsPerUnitX());
}

int32_t ShapeView::ScreenToWorldY(int32_t sy) const
{
    return roundEven(static_cast<long double>(reference_.y - sy) / pixelsPerUnitY());
}

PixelPoint ShapeView::screenCentre() const
{
    return {roundEven(screenWidth_ / 2.0L), roundEven(screenHeight_ / 2.0L)};
}

void ShapeView::UpdateGridStep(PixelPoint screenCentre)
{
    reference_ = {screenCentre.x - origin_.x, screenCentre.y - origin_.y};
    gridStepX_ = std::max(1, roundEven(static_cast<long double>(scale_.StepX) * scale_.PixelsPerUnitX));
    gridStepY_ = std::max(1, roundEven(static_cast<long double>(scale_.StepY) * scale_.PixelsPerUnitY));
}

int32_t ShapeView::ScrollOffsetX(int32_t h) const
{
    return toPixels(pixelsPerUnitX() * h);
}

int32_t ShapeView::ScrollOffsetY(int32_t v) const
{
    return toPixels(pixelsPerUnitY() * v);
}

void ShapeView::SetOriginFromScroll(int32_t h, int32_t v)
{
    origin_ = {ScrollOffsetX(h), ScrollOffsetY(v)};
}

// --- grid snapping -----------------------------------------------------------------------------

long double ShapeView::gridPitchX() const
{
    return std::max(1, scale_.StepX) * pixelsPerUnitX();
}

long double ShapeView::gridPitchY() const
{
    return std::max(1, scale_.StepY) * pixelsPerUnitY();
}

int32_t ShapeView::SnapScreenX(int32_t sx) const
{
    return WorldToScreenX(SnapWorldX(sx));
}

int32_t ShapeView::SnapScreenY(int32_t sy) const
{
    return WorldToScreenY(SnapWorldY(sy));
}

int32_t ShapeView::SnapWorldX(int32_t sx) const
{
    return lineCoordinate(nearestLine(sx, reference_.x, gridPitchX(), grid_[0]), scale_.StepX);
}

int32_t ShapeView::SnapWorldY(int32_t sy) const
{
    // Line j lies below the reference point for j > 0, where world y is negative.
    return lineCoordinate(-nearestLine(sy, reference_.y, gridPitchY(), grid_[1]), scale_.StepY);
}

// --- painting -----------------------------------------------------------------------------

void ShapeView::paintGrid(Canvas& canvas, const PixelRect& clip)
{
    for (int32_t j = grid_[0].first; j <= grid_[0].last; ++j) {
        const int32_t x = WorldToScreenX(lineCoordinate(j, scale_.StepX));
        if (x < clip.left || x > clip.right)
            continue;
        canvas.moveTo(x, clip.top);
        canvas.lineTo(x, clip.bottom);
    }
    for (int32_t j = grid_[1].first; j <= grid_[1].last; ++j) {
        const int32_t y = WorldToScreenY(lineCoordinate(-j, scale_.StepY));
        if (y < clip.top || y > clip.bottom)
            continue;
        canvas.moveTo(clip.left, y);
        canvas.lineTo(clip.right, y);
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
    grid_[0] = linesInView(reference_.x, width, gridPitchX());
    grid_[1] = linesInView(reference_.y, height, gridPitchY());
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
