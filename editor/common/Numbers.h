// Number formatting and parsing helpers. Nothing here depends on the process
// locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra {

// The integer whose decimal text is the text of a followed by the text of b;
// 0 when that text is not a 32-bit integer (JoinNumbers(12, 34) = 1234,
// JoinNumbers(5, -1) = 0).
int64_t JoinNumbers(int32_t a, int32_t b);

// The integer with its digits grouped by three, separated by a blank as in
// the Russian locale: 1234567 -> "1 234 567".
std::string FormatThousands(int64_t n);

} // namespace tevra
