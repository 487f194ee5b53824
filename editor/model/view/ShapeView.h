// The view of a scheme document: the screen it was made for, the scale record, the reference
// point and origin offset, the world <-> pixel transform, the grid, the frame drawn over the
// drawing and the painting of the sheet under the entities. The document holds one (DShape::view).
#pragma once

#include "editor/model/core/Colors.h"
#include "editor/model/core/Geometry.h"
#include "editor/model/view/ScaleParams.h"
#include "editor/model/view/ScreenMetrics.h"

#include <array>
#include <cstdint>

namespace tevra::model {

class Canvas;

// The grid lines of one axis that lie in the paint box, as the painting last found them: line j
// lies j grid steps from the reference point towards growing pixels (right, down), at the pixel
// the transform gives its world point. None while `last` < `first` (nothing painted yet).
struct GridLines {
    int32_t first = 0;
    int32_t last = -1;
    bool any() const { return first <= last; }
};

class ShapeView {
public:
    explicit ShapeView(const ScreenMetrics& screen);

    // --- transform (world units <-> pixels) -------------------------------------------------
    // The drawing follows the scale record's zoom exactly: a world unit is PixelsPerUnitX pixels
    // (zoom x pixels per millimetre), the scale the status bar shows, whatever the grid step.
    long double pixelsPerUnitX() const;
    long double pixelsPerUnitY() const;
    int32_t WorldToScreenX(int32_t x) const;
    int32_t WorldToScreenY(int32_t y) const;
    int32_t ScreenToWorldX(int32_t sx) const;
    int32_t ScreenToWorldY(int32_t sy) const;
    // A trackbar position of the vertical pair (which runs against world y) in pixels.
    int32_t DownwardToScreenY(int32_t v) const;
    // The reference point at `screenCentre` less the origin offset, and the grid steps in pixels
    // from the scale record (rounded: the cell size the grid dialog speaks of).
    void UpdateGridStep(PixelPoint screenCentre);
    void SetOriginFromScroll(int32_t h, int32_t v);
    // The origin offset in pixels of a trackbar position (the pixels a scroll moves the view by).
    int32_t ScrollOffsetX(int32_t h) const;
    int32_t ScrollOffsetY(int32_t v) const;
    // The centre of the screen this view was made for.
    PixelPoint screenCentre() const;

    // --- grid snapping ---------------------------------------------------------------------
    int32_t SnapScreenX(int32_t sx) const;
    int32_t SnapScreenY(int32_t sy) const;
    int32_t SnapWorldX(int32_t sx) const;
    int32_t SnapWorldY(int32_t sy) const;

    // --- painting --------------------------------------------------------------------------
    // What lies under the entities in a paint box `width` x `height`: the reference mark, the
    // grid (when shown) within the sheet and the sheet's frame. The sheet is given in pixels.
    void PaintBackground(Canvas& canvas, const DShapeColors& colors, int32_t width, int32_t height,
                         const PixelRect& sheet);
    // The frame drawn over the drawing (a rubber band), in world units.
    void setFrame(bool shown, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool frameShown() const { return frameShown_; }
    void hideFrame() { frameShown_ = false; }
    WorldPoint frameStart() const { return {frameX1_, frameY1_}; }
    WorldPoint frameEnd() const { return {frameX2_, frameY2_}; }

    // --- the values ------------------------------------------------------------------------
    const DScaleParams& scale() const { return scale_; }
    DScaleParams& scale() { return scale_; }
    // Recomputes the scale record for this view's screen.
    void recomputeScale();
    double pixelsPerMmX() const { return pixelsPerMmX_; }
    double pixelsPerMmY() const { return pixelsPerMmY_; }
    int32_t screenWidth() const { return screenWidth_; }
    int32_t screenHeight() const { return screenHeight_; }
    // The screen metrics this view was made for.
    ScreenMetrics screenMetrics() const
    {
        return {screenWidth_, screenHeight_, screenWidth_ / pixelsPerMmX_, screenHeight_ / pixelsPerMmY_};
    }
    PixelPoint referencePoint() const { return reference_; }
    void setReferencePoint(PixelPoint point) { reference_ = point; }
    PixelPoint originOffset() const { return origin_; }
    void setOriginOffset(PixelPoint point) { origin_ = point; }
    int32_t gridStepPixelsX() const { return gridStepX_; }
    int32_t gridStepPixelsY() const { return gridStepY_; }
    double lineFactorX() const { return lineFactorX_; }
    double lineFactorY() const { return lineFactorY_; }
    void setLineFactors(double x, double y)
    {
        lineFactorX_ = x;
        lineFactorY_ = y;
    }
    // Symbols keep their pixel size: 1 on the screen, the printer-to-screen pixel ratio when
    // printing.
    double symbolScale() const { return symbolScale_; }
    void setSymbolScale(double scale) { symbolScale_ = scale; }
    bool drawLayers() const { return drawLayers_; }
    void setDrawLayers(bool on) { drawLayers_ = on; }
    // The grid lines in the paint box: [0] the vertical lines (x), [1] the horizontal ones (y).
    const std::array<GridLines, 2>& gridBookkeeping() const { return grid_; }

private:
    // The step between grid lines in pixels, unrounded, on one axis.
    long double gridPitchX() const;
    long double gridPitchY() const;
    void paintGrid(Canvas& canvas, const PixelRect& clip);

    int32_t screenWidth_ = 0;
    int32_t screenHeight_ = 0;
    double pixelsPerMmX_ = 1.0;
    double pixelsPerMmY_ = 1.0;
    DScaleParams scale_;
    PixelPoint reference_;
    PixelPoint origin_;
    int32_t gridStepX_ = 1;
    int32_t gridStepY_ = 1;
    std::array<GridLines, 2> grid_{};
    bool frameShown_ = false;
    int32_t frameX1_ = 0, frameY1_ = 0, frameX2_ = 0, frameY2_ = 0;
    double lineFactorX_ = 1.0;
    double lineFactorY_ = 1.0;
    bool drawLayers_ = true;
    double symbolScale_ = 1.0;
};

} // namespace tevra::model
