// The layout file reader under a fuzzer: any bytes give a layout without crashing, and the
// placed bars never exceed the window's eight.
#include "editor/app/main/layout/ToolbarLayout.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tevra::app::ToolbarLayout layout =
        tevra::app::DecodeToolbarLayout(std::string_view(reinterpret_cast<const char*>(data), size));
    if (layout.placed.size() > tevra::app::kToolBarCount) {
        std::abort();
    }
    for (const tevra::app::BarPlacement& bar : layout.placed) {
        if (!bar.floating && (bar.tag < 0 || bar.tag > 3)) {
            std::abort();
        }
    }
    return 0;
}
