// "Показать все": the largest scale 1:d at which everything the scheme shows (or the selected
// fragment) fits the paint box with a margin, and the trackbar positions that centre it there.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <optional>

namespace tevra::model {
class DEntity;
class DShape;
} // namespace tevra::model

namespace tevra::app {

// The margin kept free between the drawing and each edge of the paint box.
constexpr int32_t kZoomAllMargin = 10;

struct ZoomFit {
    double zoom = 1.0;      // 1/d
    int32_t horizontal = 0; // the trackbar positions (the vertical one runs against world y)
    int32_t vertical = 0;
};

// What "Показать все" shows of `shape` in a paint box of its view size: the pixel rectangle of
// every entity drawn at the scale (each visible layer's entities not removed, or only the
// selected ones when `selectionOnly`, with the selection's frame `fragment` when given) is
// measured at each scale tried, as the painter draws it (symbols and captions keep their pixel
// size, lines and texts follow the scale), so that the whole of it, widened by `margin` pixels,
// lies in the paint box at zoom 1/d with the smallest such d within the scale list's range.
// The trackbar positions put it in the middle of the paint box, whose centre is not the screen
// centre the trackbars refer to. Nothing when nothing is drawn. The scale record and the
// entities' screen bounds are as they were afterwards.
std::optional<ZoomFit> FitDrawingInView(model::DShape& shape, bool selectionOnly, model::DEntity* fragment,
                                        int32_t margin = kZoomAllMargin);

} // namespace tevra::app
