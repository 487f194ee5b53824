// The font a text is drawn with at the document's current scale.
#pragma once

#include "editor/model/core/Canvas.h"
#include "editor/model/document/TextParams.h"

namespace tevra::model {

// The text's height at the scale s (pixels per world unit on x): the stored height when the
// reference scale equals s (or is not set), else nearest(s x height / reference scale).
int32_t ScaledTextHeight(const DTextParams& params, double pixelsPerUnitX);

// Heights above this many pixels (times the line factor) are drawn at it.
inline constexpr int32_t kMaxTextHeight = 300;

// The font record for the text: face, weight and style bits, the scaled height capped at
// 300 x line factor, and the escapement (the angle; 1 for an unturned text of 16 pixels or more,
// decided before the cap).
FontState TextFont(const DTextParams& params, double pixelsPerUnitX, double lineFactor);

} // namespace tevra::model
