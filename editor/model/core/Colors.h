// Colour words of the scheme (red in the low byte) and the document's colour schemes.
#pragma once

#include <cstdint>

namespace tevra::model {

// A 32-bit colour word: red in the low byte, then green, then blue. A value with the top bit
// set names a system colour by its index in the low byte.
using Colour = uint32_t;

constexpr Colour kSystemColourFlag = 0x80000000u;

// The colours of a document: background, substitute (the pen colour given to an entity whose
// pen colour equals the background), sheet frame, grid and XOR outline.
struct DShapeColors {
    Colour background = 0xFFFFFF;
    Colour substitute = 0x000000;
    Colour sheetFrame = 0x000000;
    Colour grid = 0xC0C0C0;
    Colour xorOutline = 0x000000;
};

// The built-in colour scheme chosen by the setting ShapeColorsNumber (clamped to 0..3).
DShapeColors builtInShapeColors(int number);

// The RGB value (0x00RRGGBB, as Qt's QRgb without alpha) that a colour word paints with.
// System colours resolve to the classic desktop palette.
uint32_t colourToRgb(Colour colour);

} // namespace tevra::model
