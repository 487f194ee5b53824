// The AutoCAD colour indexes the exchange knows, both ways. Colours are scheme colour words
// (red in the low byte).
#pragma once

#include <cstdint>

namespace tevra::dxf {

// The colour index of group 62 for a colour; 0 for a colour outside the table.
int DxfColorIndex(uint32_t colour);
// The colour of an AutoCAD colour index; white for an index outside the table.
uint32_t DxfColorToColor(int index);

} // namespace tevra::dxf
