// UTF-8 encoding and decoding of Unicode code points.
#pragma once

#include <string>
#include <string_view>

namespace tevra {

// Appends the UTF-8 form of one code point (invalid ones as U+FFFD).
void appendUtf8(std::string& out, char32_t ch);

std::string utf32ToUtf8(std::u32string_view text);

// Decodes UTF-8; every malformed, overlong or truncated sequence and every
// surrogate becomes one U+FFFD.
std::u32string utf8ToUtf32(std::string_view utf8);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

} // namespace tevra
