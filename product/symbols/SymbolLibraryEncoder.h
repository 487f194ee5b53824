// Writing a symbol library file (".cml"). Nothing in the editor writes a library: the product
// generator writes the libraries the product ships, and tests write the files they read.
#pragma once

#include "product/symbols/SymbolLibraryFile.h"

#include <cstddef>
#include <string>

namespace tevra::storage {

// Every record is written with its fixed length plus `extraRecordBytes` zero bytes (and every
// line element likewise), as a writer with larger records would; readers skip them.
struct SymbolLibraryEncoding {
    size_t extraRecordBytes = 0;
};

// The file's bytes. The object symbols are written in order, the first `networkObjectCount` as
// network objects; the symbols' stored indexes are not written. Throws std::invalid_argument for
// contents the format cannot hold: counts that do not add up to the symbols, a negative count, a
// name prefix longer than 11 bytes.
std::string EncodeSymbolLibrary(const SymbolLibraryFile& file, const SymbolLibraryEncoding& encoding = {});

} // namespace tevra::storage
