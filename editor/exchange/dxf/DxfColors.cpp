// The colour table shared by the DXF export and import.
#include "editor/exchange/dxf/DxfColors.h"

#include "editor/model/core/Colors.h"

#include <array>
#include <utility>

namespace tevra::dxf {

namespace {

// Colour word (0x00BBGGRR) and index.
constexpr std::array<std::pair<uint32_t, int>, 17> kExportColours = {{
    {0x000000, 250},
    {0x000080, 244},
    {0x0000FF, 1},
    {0x008000, 84},
    {0x008080, 54},
    {0x00FF00, 3},
    {0x00FFFF, 2},
    {0x800000, 164},
    {0xFFFFFF, 255},
    {0x800080, 224},
    {0x8000FF, 230},
    {0x808000, 135},
    {0x808080, 252},
    {0xC0C0C0, 254},
    {0xFF0000, 5},
    {0xFF00FF, 6},
    {0xFFFF00, 4},
}};

// The export table read backwards, except that white (255) is absent: an unknown index already
// converts to white.
constexpr std::array<std::pair<int, uint32_t>, 16> kImportColours = {{
    {1, 0x0000FF},
    {2, 0x00FFFF},
    {3, 0x00FF00},
    {4, 0xFFFF00},
    {5, 0xFF0000},
    {6, 0xFF00FF},
    {54, 0x008080},
    {84, 0x008000},
    {135, 0x808000},
    {164, 0x800000},
    {224, 0x800080},
    {230, 0x8000FF},
    {244, 0x000080},
    {250, 0x000000},
    {252, 0x808080},
    {254, 0xC0C0C0},
}};

} // namespace

int DxfColorIndex(uint32_t colour)
{
    // colourToRgb answers 0xRRGGBB; the table is kept in colour words.
    const uint32_t rgb = model::colourToRgb(colour);
    // Swaps the red and blue bytes: rgb 0xFF8000 becomes word 0x0080FF, the form kExportColours is
    // written in.
    const uint32_t word = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    // Linear search over 17 entries; the first match wins, so each colour word must appear only
    // once.
    for (const auto& [known, index] : kExportColours)
        if (known == word)
            return index;
    return 0;
}

uint32_t DxfColorToColor(int index)
{
    // Only the 16 listed indexes map to a colour; any other index, including 0 and 255, falls
    // through to the white default.
    for (const auto& [known, colour] : kImportColours)
        if (known == index)
            return colour;
    return 0xFFFFFF;
}

} // namespace tevra::dxf
