// The two ways a run ends early without reaching its finish step:
// a fatal file error (exit status 1, message on standard error, nothing more
// is written into the tables) and a stop (exit status 0, an optional console
// text, "Stop - Program terminated." when there is none).
#pragma once

#include <stdexcept>
#include <string>

namespace netcalc {

class FatalFileError : public std::runtime_error {
public:
    explicit FatalFileError(const std::string& message) : std::runtime_error(message) {}
};

class RunStop {
public:
    RunStop() = default;
    explicit RunStop(std::string consoleText) : consoleText_(std::move(consoleText)) {}
    // Code page 866 text for the console; empty for the plain stop.
    const std::string& consoleText() const { return consoleText_; }

private:
    std::string consoleText_;
};

} // namespace netcalc
