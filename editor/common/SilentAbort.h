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

} // namespace tevra::model
