// The text helper of the address picker.
#pragma once

#include <string>

namespace tevra::cards {

// With the flag: the 1-based position of `a` in `b` (0 when absent); without: the length of `b`.
int PosOrLength(const std::string& a, const std::string& b, bool position);

} // namespace tevra::cards
