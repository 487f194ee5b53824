// Fuzz entry point of the symbol library reader: any input either reads whole or is refused
// without overrunning; the lists are built at the extreme scales; a library that reads whole is
// written and read again to the same contents.
#include "editor/data/library/SymbolLibrary.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "product/symbols/SymbolLibraryEncoder.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tevra::storage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SymbolLibraryFile file;
    const bool whole = DecodeSymbolLibrary(std::string_view(reinterpret_cast<const char*>(data), size), file);
    const SymbolLibrary smallest(file, 0.2f);
    const SymbolLibrary largest(file, 9.0f);
    if (smallest.objectSymbolCount() != largest.objectSymbolCount()) {
        std::abort();
    }
    if (whole) {
        SymbolLibraryFile again;
        if (!DecodeSymbolLibrary(EncodeSymbolLibrary(file), again) || !(again == file)) {
            std::abort();
        }
    }
    return 0;
}
