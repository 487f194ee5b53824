// Compile-time conversion of UTF-8 string literals into code page 866 bytes.
// The engine's log lines, console lines and the text codes it compares with
// table fields are all OEM 866 bytes; writing them as UTF-8 literals keeps
// them readable in the source while the program only ever sees 866 bytes.
// Only ASCII and the Russian alphabet (including Ё and ё) are accepted: any
// other character stops the compilation.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace netcalc {

template <std::size_t N>
struct Cp866Literal {
    std::array<char, N> bytes{};
    std::size_t length = 0;

    consteval Cp866Literal(const char8_t (&utf8)[N])
    {
        std::size_t i = 0;
        while (i + 1 < N) { // the last element is the terminating NUL
            const unsigned lead = utf8[i];
            if (lead < 0x80) {
                bytes[length++] = static_cast<char>(lead);
                i += 1;
                continue;
            }
            if (i + 2 >= N || (lead != 0xD0 && lead != 0xD1))
                throw "only ASCII and Russian letters can be written in code page 866";
            const unsigned codePoint = ((lead & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            bytes[length++] = static_cast<char>(oemByte(codePoint));
            i += 2;
        }
    }

    static consteval unsigned oemByte(unsigned codePoint)
    {
        if (codePoint >= 0x410 && codePoint <= 0x42F)
            return 0x80 + (codePoint - 0x410); // А..Я
        if (codePoint >= 0x430 && codePoint <= 0x43F)
            return 0xA0 + (codePoint - 0x430); // а..п
        if (codePoint >= 0x440 && codePoint <= 0x44F)
            return 0xE0 + (codePoint - 0x440); // р..я
        if (codePoint == 0x401)
            return 0xF0; // Ё
        if (codePoint == 0x451)
            return 0xF1; // ё
        throw "character outside the Russian alphabet";
    }

    constexpr std::string_view view() const { return {bytes.data(), length}; }
    constexpr operator std::string_view() const { return view(); }
};

} // namespace netcalc
