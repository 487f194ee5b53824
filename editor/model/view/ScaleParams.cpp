// The scale list and the computation of the scale record for a drawing surface.
#include "editor/model/view/ScaleParams.h"

#include <cmath>
#include <limits>

namespace tevra::model {

// Names by scale index; ScaleFactors holds 1/n for the name at the same index, so index 5, "1:
// 2000", is 0.0005.
const std::array<std::string_view, kScaleCount> ScaleNames = {
    "1: 1",    "1: 50",    "1: 200",   "1: 500",   "1: 1000",   "1: 2000",
    "1: 5000", "1: 10000", "1: 20000", "1: 25000", "1: 200000", "1: 1000000",
};

const std::array<double, kScaleCount> ScaleFactors = {
    1.0, 0.02, 0.005, 0.002, 0.001, 0.0005, 0.0002, 0.0001, 0.00005, 0.00004, 0.000005, 0.000001,
};

namespace {

// A whole number as int32, values beyond its range giving its nearest end.
int32_t clampedToInt32(double whole)
{
    // The negated comparisons send NaN, which fails every comparison, to the int32 maximum.
    // 2147483647.0 itself takes this branch, and -2147483648.0 takes the next.
    if (!(whole < 2147483647.0))
        return std::numeric_limits<int32_t>::max();
    if (!(whole > -2147483648.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

int32_t roundToInt32(double value)
{
    // Under the default rounding mode std::nearbyint rounds halves to even: 2.5 gives 2, 3.5 gives
    // 4.
    return clampedToInt32(std::nearbyint(value));
}

int32_t truncToInt32(double value)
{
    return clampedToInt32(std::trunc(value));
}

// The largest grid step: a cell is never wider than half the surface.
int32_t largestStep(int32_t surfaceSize, double pixelsPerUnit)
{
    // Half the surface is taken in whole pixels first. A width of 801 gives 400, and at 0.5 pixels
    // per unit that is a largest step of 800 units.
    return truncToInt32((surfaceSize / 2) / pixelsPerUnit);
}

// The smallest step giving a cell of at least `cellPixels` pixels.
int32_t smallestStep(int cellPixels, double pixelsPerUnit)
{
    // With fewer pixels per unit than the cell needs, the step is the cell divided by pixels per
    // unit, rounded: 5 / 0.5 = 10 units. Otherwise one unit already fills the cell.
    return cellPixels > pixelsPerUnit ? roundToInt32(cellPixels / pixelsPerUnit) : 1;
}

bool stepsWithinBounds(const DScaleParams& r)
{
    return r.MinStepX <= r.StepX && r.StepX <= r.MaxStepX && r.MinStepY <= r.StepY && r.StepY <= r.MaxStepY;
}

} // namespace

int32_t scaleDenominator(double factor)
{
    // A factor of 0.0005 gives 2000; a factor of 0 divides to infinity and clamps to INT32_MAX.
    return roundToInt32(1.0 / factor);
}

DScaleParams& ComputeScaleRecord(DScaleParams& r, int32_t width, int32_t height, double mx, double my)
{
    const double zoom = r.Zoom;
    r.PixelsPerUnitX = zoom * mx;
    r.PixelsPerUnitY = zoom * my;
    r.MaxStepX = largestStep(width, r.PixelsPerUnitX);
    r.MaxStepY = largestStep(height, r.PixelsPerUnitY);
    r.GridShown = r.GridRequested;

    // A requested grid needs cells of at least 5 pixels; without one the bound is 1 pixel.
    const int cell = r.GridRequested ? 5 : 1;
    r.MinStepX = smallestStep(cell, r.PixelsPerUnitX);
    r.MinStepY = smallestStep(cell, r.PixelsPerUnitY);

    // A requested step of -1 means none was chosen yet, so the minimums become both the requested
    // and the used steps.
    if (r.RequestedStepX == -1) {
        r.RequestedStepX = r.MinStepX;
        r.RequestedStepY = r.MinStepY;
        r.StepX = r.RequestedStepX;
        r.StepY = r.RequestedStepY;
    } else if (r.GridRequested) {
        r.StepX = r.RequestedStepX;
        r.StepY = r.RequestedStepY;
    } else {
        r.RequestedStepX = r.StepX = r.MinStepX;
        r.RequestedStepY = r.StepY = r.MinStepY;
    }

    if (stepsWithinBounds(r))
        return r;

    // The requested grid does not fit this surface: switch it off and use 1-pixel cells.
    r.GridShown = 0;
    // This gives the same value as smallestStep with a 1-pixel cell: at 0.002 pixels per unit the
    // step is 500.
    r.MinStepX = r.PixelsPerUnitX < 1.0 ? roundToInt32(1.0 / r.PixelsPerUnitX) : 1;
    r.MinStepY = r.PixelsPerUnitY < 1.0 ? roundToInt32(1.0 / r.PixelsPerUnitY) : 1;
    r.StepX = r.MinStepX;
    r.StepY = r.MinStepY;
    return r;
}

void RecalcScaleLimits(DScaleParams& r, int32_t width, int32_t height, double mx, double my)
{
    const double zoom = r.Zoom;
    r.PixelsPerUnitX = zoom * mx;
    r.PixelsPerUnitY = zoom * my;
    r.MaxStepX = largestStep(width, r.PixelsPerUnitX);
    r.MaxStepY = largestStep(height, r.PixelsPerUnitY);
    // Unlike ComputeScaleRecord, the cell size follows GridShown, and the requested steps are left
    // alone.
    const int cell = r.GridShown ? 5 : 1;
    r.MinStepX = smallestStep(cell, r.PixelsPerUnitX);
    r.MinStepY = smallestStep(cell, r.PixelsPerUnitY);
    if (!r.GridShown) {
        r.StepX = r.MinStepX;
        r.StepY = r.MinStepY;
        return;
    }
    // The minimum is applied first and the maximum last, so when MinStep exceeds MaxStep the step
    // becomes MaxStep.
    r.StepX = std::min(std::max(r.StepX, r.MinStepX), r.MaxStepX);
    r.StepY = std::min(std::max(r.StepY, r.MinStepY), r.MaxStepY);
}

bool isValidZoom(double zoom)
{
    // The factors of the list are 64-bit floats, so compare with a little slack.
    return std::isfinite(zoom) && zoom >= kSmallestZoom * (1 - 1e-9) && zoom <= kLargestZoom * (1 + 1e-9);
}

bool isUsableScaleRecord(const DScaleParams& r)
{
    const auto positiveFinite = [](double v) { return std::isfinite(v) && v > 0.0; };
    return isValidZoom(r.Zoom) && positiveFinite(r.PixelsPerUnitX) && positiveFinite(r.PixelsPerUnitY) && r.StepX > 0 &&
           r.StepY > 0 && r.MinStepX > 0 && r.MinStepY > 0 && r.MaxStepX > 0 && r.MaxStepY > 0 && r.ScaleIndex >= 0 &&
           r.ScaleIndex < kScaleCount;
}

bool RepairScaleRecord(DScaleParams& r, int32_t width, int32_t height, double mx, double my)
{
    if (isUsableScaleRecord(r))
        return true;
    if (!isValidZoom(r.Zoom)) {
        if (r.ScaleIndex < 0 || r.ScaleIndex >= kScaleCount)
            return false;
        r.Zoom = ScaleFactors[static_cast<size_t>(r.ScaleIndex)];
    }
    // A valid zoom with an index outside the list keeps its zoom; only the index is set to the
    // new-document scale.
    if (r.ScaleIndex < 0 || r.ScaleIndex >= kScaleCount)
        r.ScaleIndex = kNewDocumentScaleIndex;
    // Non-positive requested steps go back to -1, so ComputeScaleRecord takes the minimums.
    if (r.RequestedStepX <= 0 || r.RequestedStepY <= 0)
        r.RequestedStepX = r.RequestedStepY = -1;
    // A repaired record is always recomputed for the surface, even when only the index was wrong.
    ComputeScaleRecord(r, width, height, mx, my);
    return isUsableScaleRecord(r);
}

} // namespace tevra::model
