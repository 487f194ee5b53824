// The three mouse handlers a tool installs in the paint frame: (button, shift bits, x, y) for
// presses and releases, (shift bits, x, y) for moves; x and y in paint box pixels.
#pragma once

#include <functional>

namespace tevra::app {

struct ToolHandlers {
    std::function<void(int button, int shift, int x, int y)> down;
    std::function<void(int shift, int x, int y)> move;
    std::function<void(int button, int shift, int x, int y)> up;
};

} // namespace tevra::app
