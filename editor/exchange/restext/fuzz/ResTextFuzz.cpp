// Fuzz target of the result-text file reader: any bytes are read into a heat-network window's
// descriptions without a crash, and what a successful read left encodes and reads back the same.
#include "editor/exchange/restext/ResTextFile.h"

#include <cstdint>
#include <cstdlib>

using namespace tevra::exchange;

namespace {

void build(ResTextDescriptions& descriptions)
{
    BuildHeatDescriptions(descriptions, std::vector<std::string>(12, "symbol"), std::vector<std::string>(3, "symbol"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResTextDescriptions descriptions;
    build(descriptions);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!DecodeResTextFile(bytes, descriptions))
        return 0;
    const std::string encoded = EncodeResTextFile(descriptions);
    ResTextDescriptions again;
    build(again);
    if (!DecodeResTextFile(encoded, again) || EncodeResTextFile(again) != encoded)
        std::abort();
    return 0;
}
