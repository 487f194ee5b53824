// The measurements a canvas without real glyphs answers: a fixed-pitch font whose cells are
// 3/5 of the font height wide, so layouts stay computable off screen.
#include "editor/model/core/Canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tevra::model {

namespace {

// The cell height of the current font; the surface's own font counts as 16 pixels. Worked out
// in 64 bits: the magnitude of the least 32-bit height does not fit 32 bits.
int64_t cellHeight(const FontState& font)
{
    return font.height != 0 ? std::llabs(static_cast<int64_t>(font.height)) : 16;
}

int32_t canvasMeasure32(int64_t value)
{
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

} // namespace

int32_t Canvas::textWidth(const std::string& ansiText) const
{
    const int64_t cellWidth = cellHeight(font) * 3 / 5;
    const int64_t characters = static_cast<int64_t>(std::min<size_t>(ansiText.size(), INT32_MAX));
    return canvasMeasure32(characters * cellWidth);
}

int32_t Canvas::textHeight(const std::string& /*ansiText*/) const
{
    return canvasMeasure32(cellHeight(font));
}

} // namespace tevra::model
