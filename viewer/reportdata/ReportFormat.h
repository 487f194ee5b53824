// Small text helpers shared by the report readers: code page 1251 texts
// from the UTF-8 literals of the program, fixed-width numbers, integers
// right-aligned, and a text cut to a number of characters.
#pragma once

#include "viewer/network/NumberText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

// A UTF-8 literal as the code page 1251 bytes the tables' texts read as.
std::string Ansi(std::string_view utf8);

// Fixed notation with `decimals` decimals, right-aligned to at least
// `width` characters; zero prints as zero.
inline std::string Str(int width, int decimals, double value)
{
    return FloatToStrWidth(width, decimals, value);
}

// An integer in decimal, right-aligned to at least `width` characters.
std::string RightAligned(std::int64_t value, int width);

// At most `count` characters of a text (bytes of a one-byte code page).
std::string FirstChars(const std::string& text, std::size_t count);

// One blank: the cell shows as empty but is not empty.
inline const std::string kBlank = " ";

} // namespace viewer
