// Checking a fragment code, character by character over its UTF-8 text.
#include "editor/exchange/session/FragmentCode.h"

#include <cstdint>

namespace tevra::exchange {

namespace {

bool isAsciiCodeCharacter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// А-я (U+0410-U+044F), Ё (U+0401), ё (U+0451): the letters of the Russian alphabet.
bool isCyrillicLetter(uint32_t codePoint)
{
    return (codePoint >= 0x0410 && codePoint <= 0x044F) || codePoint == 0x0401 || codePoint == 0x0451;
}

} // namespace

bool IsValidFragmentCode(std::string_view code)
{
    if (code.empty())
        return false;
    for (size_t i = 0; i < code.size();) {
        const auto lead = static_cast<unsigned char>(code[i]);
        if (lead < 0x80) {
            if (!isAsciiCodeCharacter(lead))
                return false;
            ++i;
            continue;
        }
        // Every accepted letter outside ASCII takes two bytes: 110xxxxx 10xxxxxx.
        if ((lead & 0xE0) != 0xC0 || i + 1 >= code.size())
            return false;
        const auto trail = static_cast<unsigned char>(code[i + 1]);
        if ((trail & 0xC0) != 0x80)
            return false;
        const uint32_t codePoint = (static_cast<uint32_t>(lead & 0x1F) << 6) | (trail & 0x3F);
        if (!isCyrillicLetter(codePoint))
            return false;
        i += 2;
    }
    return true;
}

} // namespace tevra::exchange
