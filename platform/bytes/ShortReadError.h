// The error every byte reader raises when the data ends before a value does
// (or a stored length points beyond the data).
#pragma once

#include <stdexcept>
#include <string>

namespace tevra {

class ShortReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tevra
