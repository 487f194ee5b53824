// UTF-8 encoding and decoding of Unicode code points.
#include "platform/codepage/Utf8.h"

#include <cstdint>

namespace tevra {

namespace {

bool isValidCodePoint(char32_t ch)
{
    return ch <= 0x10FFFF && !(ch >= 0xD800 && ch <= 0xDFFF);
}

// The number of continuation bytes a lead byte announces, or -1 for a byte
// that cannot start a sequence.
int continuationCount(uint8_t lead)
{
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

bool isContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

void appendUtf8(std::string& out, char32_t ch)
{
    if (!isValidCodePoint(ch)) {
        ch = kReplacementCharacter;
    }
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string utf32ToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        appendUtf8(out, ch);
    }
    return out;
}

std::u32string utf8ToUtf32(std::string_view utf8)
{
    static constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto lead = static_cast<uint8_t>(utf8[i]);
        int extra = continuationCount(lead);
        if (extra < 0) {
            out += kReplacementCharacter;
            ++i;
            continue;
        }
        char32_t ch = extra == 0 ? lead : (lead & (0x3F >> extra));
        size_t consumed = 1;
        bool complete = true;
        for (int k = 0; k < extra; ++k) {
            if (i + consumed >= utf8.size() || !isContinuation(static_cast<uint8_t>(utf8[i + consumed]))) {
                complete = false;
                break;
            }
            ch = (ch << 6) | (static_cast<uint8_t>(utf8[i + consumed]) & 0x3F);
            ++consumed;
        }
        if (!complete || ch < kSmallestOfLength[extra] || !isValidCodePoint(ch)) {
            ch = kReplacementCharacter;
        }
        out += ch;
        i += consumed;
    }
    return out;
}

} // namespace tevra
