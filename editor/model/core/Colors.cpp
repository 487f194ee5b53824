// The four built-in colour schemes and the resolution of colour words to RGB.
#include "editor/model/core/Colors.h"

#include <algorithm>
#include <array>

namespace tevra::model {

DShapeColors builtInShapeColors(int number)
{
    static const std::array<DShapeColors, 4> schemes = {{
        {0xFFFFFF, 0x000000, 0x000000, 0xC0C0C0, 0x000000},
        {0x80000005, 0x80000006, 0x80000006, 0x8000000F, 0x80000006},
        {0x80000016, 0x002953, 0x8000000D, 0x80000010, 0x002953},
        {0x000000, 0xFFFF00, 0x008000, 0x008000, 0x000000},
    }};
    return schemes[static_cast<size_t>(std::clamp(number, 0, 3))];
}

namespace {

// The classic desktop colours by system colour index, as colour words (red in the low byte).
Colour systemColour(unsigned index)
{
    switch (index) {
    case 5:
        return 0xFFFFFF; // window
    case 6:
        return 0x000000; // window frame
    case 13:
        return 0x6A240A; // highlight (RGB 10, 36, 106)
    case 15:
        return 0xC8D0D4; // button face (RGB 212, 208, 200)
    case 16:
        return 0x808080; // button shadow
    case 20:
        return 0xFFFFFF; // button highlight
    case 22:
        return 0xC8D0D4; // 3-D light
    default:
        return 0x000000;
    }
}

} // namespace

uint32_t colourToRgb(Colour colour)
{
    if (colour & kSystemColourFlag)
        colour = systemColour(colour & 0xFF);
    const uint32_t red = colour & 0xFF;
    const uint32_t green = (colour >> 8) & 0xFF;
    const uint32_t blue = (colour >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

} // namespace tevra::model
