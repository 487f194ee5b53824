// The timer a drawing tool's press waits on for a second press (a double click). The editor
// window gives a real one; tests give one they fire by hand.
#pragma once

#include <functional>

namespace tevra::model {

class DoubleClickTimer {
public:
    virtual ~DoubleClickTimer() = default;
    // Runs `timeout` once after the time, unless stopped first; a new start replaces a running one.
    virtual void start(int milliseconds, std::function<void()> timeout) = 0;
    virtual void stop() = 0;
};

} // namespace tevra::model
