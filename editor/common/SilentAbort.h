// The silent abort: an exception that ends an operation without a message of its own; the
// caller reports the failure (for a scheme body: the failed open; for a change record: no change).
#pragma once

#include <stdexcept>
#include <string>

namespace tevra::model {

class SilentAbort : public std::runtime_error {
public:
    explicit SilentAbort(const std::string& reason = "silent abort") : std::runtime_error(reason) {}
};

// The silent abort of a stream that ended before a record or a count did: for a scheme file this
// means a file the program cannot read, which is reported differently from a damaged body.
class StreamEndedAbort : public SilentAbort {
public:
    explicit StreamEndedAbort(const std::string& reason) : SilentAbort(reason) {}
};

} // namespace tevra::model
