// The heat-network symbol library the product ships as "HEAT.CML": the symbols of the network
// objects (subtypes 0-7) and of the objects on pipes (subtypes 8-11), the thermal chamber, the
// inspection pit and a pavilion as construction symbols, and three line types of pipes.
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

#include <string>

namespace tevra::product {

inline constexpr const char* kHeatLibraryFileName = "HEAT.CML";

// The library's contents, texts in the ANSI code page.
storage::SymbolLibraryFile heat_library();

// Writes "HEAT.CML" into the output directory; throws std::runtime_error naming the file when it
// cannot be written.
void write_heat_library(const std::string& output_dir);

} // namespace tevra::product
