// Reading and writing the layout text of a plate water heater.
#include "editor/cards/pickers/PlateLayout.h"

#include <charconv>
#include <cmath>

namespace tevra::cards {

namespace {

// The number in a 3-character cell; none when the cell is blank or not a number.
std::optional<double> cellValue(const std::string& text, std::size_t position)
{
    // The callers' length checks keep the position inside the text; a cell at the end may be
    // shorter than three characters.
    std::string cell = text.substr(position, 3);
    std::size_t first = cell.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    std::size_t last = cell.find_last_not_of(' ');
    cell = cell.substr(first, last - first + 1);
    int value = 0;
    // The whole trimmed cell must parse as an int, so "1.5" or "1 2" gives no value.
    auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (error != std::errc() || end != cell.data() + cell.size())
        return std::nullopt;
    return value;
}

std::string formatCell(const std::optional<double>& value)
{
    // Zero and no value both become three blanks, so a 0 reads back as no value.
    if (!value || *value == 0)
        return "   ";
    // Rounded to the nearest whole number and padded on the left: 7.6 becomes "  8".
    std::string text = std::to_string(static_cast<long long>(std::nearbyint(*value)));
    if (text.size() < 3)
        text.insert(0, 3 - text.size(), ' ');
    return text;
}

} // namespace

PlateLayoutCells ParsePlateLayout(const std::string& text)
{
    PlateLayoutCells cells;
    if (text.find('/') == std::string::npos || text.size() <= 15)
        return cells;
    for (std::size_t i = 0; i < 5; ++i)
        cells[i] = cellValue(text, 3 * i);
    // The second row starts at offset 16, just after the "/" at offset 15.
    if (text.size() > 30)
        for (std::size_t i = 0; i < 5; ++i)
            cells[5 + i] = cellValue(text, 3 * i + 16);
    return cells;
}

// Example: only S1 = 12 gives " 12", twelve blanks, "/" and fifteen blanks.
std::string FormatPlateLayout(const PlateLayoutCells& cells)
{
    std::string text;
    for (std::size_t i = 0; i < 5; ++i)
        text += formatCell(cells[i]);
    text += '/';
    for (std::size_t i = 5; i < 10; ++i)
        text += formatCell(cells[i]);
    return text;
}

} // namespace tevra::cards
