// The measurements a canvas without real glyphs answers: a fixed-pitch font whose cells are
// 3/5 of the font height wide, so layouts stay computable off screen.
#include "editor/model/document/Canvas.h"

#include <cmath>

namespace tevra::model {

namespace {

// The cell height of the current font; the surface's own font counts as 16 pixels.
int32_t cellHeight(const FontState& font)
{
    return font.height != 0 ? std::abs(font.height) : 16;
}

} // namespace

int32_t Canvas::textWidth(const std::string& ansiText) const
{
    return static_cast<int32_t>(ansiText.size()) * (cellHeight(font) * 3 / 5);
}

int32_t Canvas::textHeight(const std::string& /*ansiText*/) const
{
    return cellHeight(font);
}

} // namespace tevra::model
