// The font of a text from its parameters and the document's scale.
#include "editor/model/texts/TextFont.h"

#include "editor/model/core/Geometry.h"

namespace tevra::model {

int32_t ScaledTextHeight(const DTextParams& params, double pixelsPerUnitX)
{
    // A text stored without a reference scale keeps its height rather than dividing by zero.
    const double reference = params.referenceScale;
    if (reference <= 0.0 || reference == pixelsPerUnitX)
        return params.height;
    return roundEven(static_cast<long double>(pixelsPerUnitX) * params.height / reference);
}

FontState TextFont(const DTextParams& params, double pixelsPerUnitX, double lineFactor)
{
    FontState font;
    font.face = params.face;
    font.weight = (params.style & kTextBold) != 0 ? 700 : 400;
    font.italic = (params.style & kTextItalic) != 0;
    font.underline = (params.style & kTextUnderline) != 0;
    font.strikeout = (params.style & kTextStrikeout) != 0;
    font.height = ScaledTextHeight(params, pixelsPerUnitX);
    // A slight turn makes large unturned glyphs render with outline fonts.
    font.escapement = (params.angle == 0 && font.height >= 16) ? 1 : params.angle;
    const double cap = kMaxTextHeight * lineFactor;
    if (font.height > cap)
        font.height = roundEven(static_cast<long double>(cap));
    return font;
}

} // namespace tevra::model
