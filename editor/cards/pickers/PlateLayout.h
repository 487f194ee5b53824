// The layout text of a plate water heater ("Схема компоновки"): two rows of five plate counts,
// written as 31 characters — the first row S1..S5 in positions 1-15, each a whole number
// right-aligned in 3 characters (3 blanks for 0), a "/" in position 16, and the second row
// So1..So5 in positions 17-31 in the same form.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tevra::cards {

// The ten cells, S1..S5 then So1..So5; none where the text holds no number.
using PlateLayoutCells = std::array<std::optional<double>, 10>;

// Reads the cells of a layout text. Only a text with "/" longer than 15 characters has a first
// row, and only one longer than 30 characters a second row. A cell that is blank or not a whole
// number (the text may come from anywhere) is no value.
PlateLayoutCells ParsePlateLayout(const std::string& text);

// Writes the cells as the 31-character text: a cell of 0 (or none) as 3 blanks, any other value
// as its nearest whole number right-aligned in 3 characters.
std::string FormatPlateLayout(const PlateLayoutCells& cells);

} // namespace tevra::cards
