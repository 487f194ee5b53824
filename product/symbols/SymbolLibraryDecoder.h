// Reading the bytes of a symbol library file (".cml") into its stored contents.
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

#include <string_view>

namespace tevra::storage {

// Reads the file front to back into `file` (emptied first). True when the whole library was
// read. A file that ends early or holds a negative count, a count the rest of the file cannot
// hold, a record size below its record's length or a line element shorter than 24 bytes is
// unreadable: the result is false and `file` keeps what was read whole before the fault (the
// declared counts once they were found sound, and every complete symbol and line type).
// Bytes after the last line type are ignored.
bool DecodeSymbolLibrary(std::string_view bytes, SymbolLibraryFile& file);

} // namespace tevra::storage
