// Number helpers.
#include "editor/common/Numbers.h"

#include <charconv>

namespace tevra {

int64_t JoinNumbers(int32_t a, int32_t b)
{
    // The texts are joined and then parsed: 5 and -1 give "5-1", from_chars stops at '-', the end
    // check fails and 0 comes back. A joined text beyond the 32-bit range fails too and gives 0.
    const std::string text = std::to_string(a) + std::to_string(b);
    int32_t joined = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), joined);
    if (error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return joined;
}

std::string FormatThousands(int64_t n)
{
    const std::string digits = std::to_string(n);
    const size_t signLength = n < 0 ? 1 : 0;
    std::string out = digits.substr(0, signLength);
    const size_t count = digits.size() - signLength;
    for (size_t i = 0; i < count; ++i) {
        // A blank goes before each digit whose remaining count is a multiple of three, with the
        // sign kept apart: -1234 has count 4, so the blank falls before i = 1, giving "-1 234".
        if (i > 0 && (count - i) % 3 == 0) {
            out += ' ';
        }
        out += digits[signLength + i];
    }
    return out;
}

} // namespace tevra
