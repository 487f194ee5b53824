// The calculation engine's not-calculated mark: before a run it fills every
// output field of a record with the letter N over the field's whole width
// ("NN" in an N(2) field), and a field the run does not reach keeps it.
// The engine writes the mark, and the editor's copies of records, the
// viewer and the demo report read it, all through this one rule.
#pragma once

#include <string_view>

namespace tevra::dbf {

// The letter the engine fills a field with to mark it not calculated.
inline constexpr char kNotCalculatedLetter = 'N';

// True when a field's stored bytes are the mark: the letter N in every
// byte, at least one. A field with anything else in it (a blank, a digit,
// an N among other text) is a value of its own.
constexpr bool is_not_calculated_mark(std::string_view stored)
{
    return !stored.empty() && stored.find_first_not_of(kNotCalculatedLetter) == std::string_view::npos;
}

} // namespace tevra::dbf
