// Floating-point traps of the engine. A run enables the traps for invalid
// operations, division by zero and overflow, so that any of them ends the
// run with a fatal arithmetic error; underflow and inexact results stay
// quiet. Library conversions that may raise a flag on purpose (a number text
// too large for a float) run with the traps paused.
#pragma once

namespace netcalc {

// Enables the three fatal traps and installs the handler that reports the
// error on standard error, writes the table records and log lines still
// pending, and ends the process with exit status 1.
// Returns false when the platform refuses.
bool enableFloatingPointTraps();

class FloatingPointTrapsPaused {
public:
    FloatingPointTrapsPaused();
    ~FloatingPointTrapsPaused();
    FloatingPointTrapsPaused(const FloatingPointTrapsPaused&) = delete;
    FloatingPointTrapsPaused& operator=(const FloatingPointTrapsPaused&) = delete;

private:
    int enabled_;
};

} // namespace netcalc
