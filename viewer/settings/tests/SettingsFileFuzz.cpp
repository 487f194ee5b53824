// Fuzz target: the settings file decoder must survive any bytes.
#include "SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const viewer::SettingsDecodeResult result = viewer::DecodeSettingsFile(bytes, viewer::ScreenSize{1024, 768});
    // Re-encoding what was read must give a file that reads back the same.
    viewer::SettingsValues values = result.values;
    for (auto& font : values.fonts) {
        if (!font)
            font = viewer::ReportFont{};
    }
    const std::string again = viewer::EncodeSettingsFile(values);
    if (!(viewer::DecodeSettingsFile(again, viewer::ScreenSize{1024, 768}).values == values))
        __builtin_trap();
    return 0;
}
