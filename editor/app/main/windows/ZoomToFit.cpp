// "Показать все" (see ZoomToFit.h).
#include "editor/app/main/windows/ZoomToFit.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/core/ReferenceAtScreenCentre.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/Shape.h"
#include "editor/model/selection/SelectedFragment.h"
#include "editor/model/view/ScaleParams.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tevra::app {

namespace {

using model::DEntity;
using model::DShape;
using model::PixelRect;

using model::kFarthestDenominator;
using model::kNearestDenominator;

PixelRect united(const PixelRect& a, const PixelRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The origin offset o (view pixel = index pixel - o) that puts low..high, widened by the margin,
// inside a paint box side of `size` pixels, and the trackbar position p whose offset round(k x p)
// it is; nothing when no position gives such an offset.
std::optional<int32_t> placeSide(int32_t low, int32_t high, int32_t size, int32_t margin, long double pixelsPerUnit)
{
    const int64_t least = static_cast<int64_t>(high) - (size - 1 - margin);
    const int64_t most = static_cast<int64_t>(low) - margin;
    if (least > most)
        return std::nullopt;
    const long double middle = (static_cast<long double>(least) + most) / 2;
    const int32_t position = model::roundEven(middle / pixelsPerUnit);
    for (const int32_t candidate : {position, position - 1, position + 1}) {
        const int64_t offset = model::roundEven(pixelsPerUnit * candidate);
        if (offset >= least && offset <= most)
            return candidate;
    }
    return std::nullopt;
}

// Measures the drawing of a document at trial scales and puts its scale record and its
// entities' screen bounds back when it goes.
class DrawingMeasure {
public:
    DrawingMeasure(DShape& shape, bool selectionOnly, DEntity* fragment)
        : shape_(shape), saved_(shape.view().scale()), fragment_(fragment)
    {
        for (int number = 0; number < model::kLayerCount; ++number) {
            const model::DLayer& layer = shape.layer(number);
            if (!layer.visible())
                continue;
            for (DEntity* entity : layer.entities())
                if (entity != nullptr && !entity->testState(model::kStateRemoved) &&
                    (!selectionOnly || entity->testState(model::kStateSelected)))
                    entities_.push_back(entity);
        }
    }
    ~DrawingMeasure()
    {
        shape_.view().scale() = saved_;
        measure();
    }
    DrawingMeasure(const DrawingMeasure&) = delete;
    DrawingMeasure& operator=(const DrawingMeasure&) = delete;

    // The rectangle, in index pixels (the reference point at the screen centre), of what is
    // drawn at zoom 1/d; nothing when nothing is drawn then.
    std::optional<PixelRect> extentAt(int32_t d)
    {
        shape_.view().scale() = saved_;
        shape_.view().scale().Zoom = 1.0 / d;
        shape_.view().recomputeScale();
        return measure();
    }

    // Where the extent at zoom 1/d lies in the middle of the paint box with the margin; nothing
    // when it does not fit.
    std::optional<ZoomFit> placeAt(int32_t d, int32_t margin)
    {
        const std::optional<PixelRect> extent = extentAt(d);
        if (!extent)
            return std::nullopt;
        const std::optional<int32_t> horizontal =
            placeSide(extent->left, extent->right, shape_.ViewWidth(), margin, shape_.view().pixelsPerUnitX());
        const std::optional<int32_t> vertical =
            placeSide(extent->top, extent->bottom, shape_.ViewHeight(), margin, shape_.view().pixelsPerUnitY());
        if (!horizontal || !vertical)
            return std::nullopt;
        return ZoomFit{1.0 / d, *horizontal, *vertical};
    }

private:
    std::optional<PixelRect> measure()
    {
        model::ReferenceAtScreenCentre centred(shape_);
        std::optional<PixelRect> extent;
        const auto take = [&extent](const PixelRect& rect) { extent = extent ? united(*extent, rect) : rect; };
        for (DEntity* entity : entities_) {
            entity->calcBounds();
            const PixelRect rect = entity->calcBoundsFor(shape_);
            if (entity->testState(model::kStateDrawable))
                take(rect);
        }
        if (fragment_ != nullptr) {
            fragment_->calcBounds();
            const PixelRect rect = fragment_->calcBoundsFor(shape_);
            if (auto* frame = dynamic_cast<model::DSelectedFragment*>(fragment_))
                take(frame->FrameRect(shape_)); // the frame is drawn around its corners
            else
                take(rect);
        }
        return extent;
    }

    DShape& shape_;
    const model::DScaleParams saved_;
    DEntity* fragment_;
    std::vector<DEntity*> entities_;
};

} // namespace

std::optional<ZoomFit> FitDrawingInView(DShape& shape, bool selectionOnly, DEntity* fragment, int32_t margin)
{
    DrawingMeasure measure(shape, selectionOnly, fragment);
    // A first guess from the extent at the present scale, as if all of it followed the scale.
    const double zoom = shape.view().scale().Zoom;
    int32_t guess =
        std::clamp(model::scaleDenominator(zoom > 0 ? zoom : 1.0), kNearestDenominator, kFarthestDenominator);
    const std::optional<PixelRect> present = measure.extentAt(guess);
    if (!present)
        return std::nullopt;
    const long double across =
        std::max<long double>((present->right - present->left + 1.0L) / std::max(1, shape.ViewWidth() - 2 * margin),
                              (present->bottom - present->top + 1.0L) / std::max(1, shape.ViewHeight() - 2 * margin));
    guess = static_cast<int32_t>(
        std::clamp<long double>(std::ceil(guess * across), kNearestDenominator, kFarthestDenominator));

    // The fit at the largest scale: bracket it between a scale that does not fit and one that
    // does, then halve the bracket.
    std::optional<ZoomFit> best = measure.placeAt(guess, margin);
    int32_t fits = guess;
    int32_t failsBelow = guess;
    if (best) {
        failsBelow = kNearestDenominator - 1;
        for (int32_t step = 1; fits > kNearestDenominator; step *= 2) {
            const int32_t trial = std::max(kNearestDenominator, fits - step);
            if (std::optional<ZoomFit> placed = measure.placeAt(trial, margin)) {
                best = placed;
                fits = trial;
            } else {
                failsBelow = trial;
                break;
            }
        }
    } else {
        for (int32_t step = 1; !best; step *= 2) {
            if (fits >= kFarthestDenominator)
                break;
            failsBelow = fits;
            fits = static_cast<int32_t>(std::min<int64_t>(kFarthestDenominator, static_cast<int64_t>(fits) + step));
            best = measure.placeAt(fits, margin);
        }
        if (!best) {
            // Too large even at the smallest scale: that scale, centred.
            const std::optional<PixelRect> extent = measure.extentAt(kFarthestDenominator);
            if (!extent)
                return std::nullopt;
            const long double kx = shape.view().pixelsPerUnitX();
            const long double ky = shape.view().pixelsPerUnitY();
            const long double middleX = (extent->left + extent->right - (shape.ViewWidth() - 1.0L)) / 2;
            const long double middleY = (extent->top + extent->bottom - (shape.ViewHeight() - 1.0L)) / 2;
            return ZoomFit{model::kSmallestZoom, model::roundEven(middleX / kx), model::roundEven(middleY / ky)};
        }
    }
    while (fits - failsBelow > 1) {
        const int32_t trial = failsBelow + (fits - failsBelow) / 2;
        if (std::optional<ZoomFit> placed = measure.placeAt(trial, margin)) {
            best = placed;
            fits = trial;
        } else {
            failsBelow = trial;
        }
    }
    return best;
}

} // namespace tevra::app
