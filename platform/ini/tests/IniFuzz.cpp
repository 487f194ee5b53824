// Fuzz target: any bytes parse into a document that serializes back to the
// same bytes, and lookups and edits never fail.
#include "platform/ini/IniDocument.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tevra::IniDocument ini = tevra::IniDocument::parse(bytes);
    if (ini.serialize() != bytes) {
        std::abort();
    }
    for (const auto& section : ini.sectionNames()) {
        for (const auto& key : ini.keyNames(section)) {
            ini.value(section, key);
        }
    }
    ini.setValue("Common", "Key", "value");
    if (ini.value("common", "key") != "value") {
        std::abort();
    }
    return 0;
}
