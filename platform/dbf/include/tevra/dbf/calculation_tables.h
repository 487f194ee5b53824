// The ten tables of a scheme's table set that the calculation engine reads and writes, by their
// suffix (the table's file is the scheme's path prefix, the suffix and ".dbf"), in the order the
// engine numbers them. The engine, the viewer (which lists a scheme only when all ten are there)
// and the fixture builder take them from here; they are the scheme tables whose fields the
// product schema marks as the engine's (product/tests/schema_contents_test.cpp holds the two
// together).
#pragma once

#include <array>
#include <string_view>

namespace tevra::dbf {

inline constexpr std::array<std::string_view, 10> kCalculationTableSuffixes = {"oid", "pos", "ctp", "zdv", "tk",
                                                                               "pot", "nas", "krd", "uch", "obp"};

} // namespace tevra::dbf
