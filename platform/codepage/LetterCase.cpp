// Letter case of ASCII and Cyrillic characters.
#include "platform/codepage/LetterCase.h"

#include <array>

namespace tevra {

char32_t toUpperLetter(char32_t ch)
{
    if (ch >= U'a' && ch <= U'z') {
        return ch - 0x20;
    }
    if (ch >= 0x0430 && ch <= 0x044F) { // а..я
        return ch - 0x20;
    }
    if (ch >= 0x0450 && ch <= 0x045F) { // ѐ..џ (ё і ї є ў ...)
        return ch - 0x50;
    }
    if (ch == 0x0491) { // ґ
        return 0x0490;
    }
    return ch;
}

namespace {

std::array<char, 256> buildUpperMap(CodePage page)
{
    std::array<char, 256> map{};
    for (size_t byte = 0; byte < map.size(); ++byte) {
        const char32_t ch = byteToUnicode(page, static_cast<uint8_t>(byte));
        const char32_t upper = toUpperLetter(ch);
        // Only where the upper-case letter exists in the same code page.
        map[byte] = static_cast<char>(upper != ch && hasExactByte(page, upper) ? unicodeToByte(page, upper) : byte);
    }
    return map;
}

} // namespace

std::string toUpperCase(CodePage page, std::string_view text)
{
    static const std::array<char, 256> oem = buildUpperMap(CodePage::Oem866);
    static const std::array<char, 256> ansi = buildUpperMap(CodePage::Ansi1251);
    const std::array<char, 256>& map = page == CodePage::Oem866 ? oem : ansi;
    std::string out(text);
    for (char& c : out) {
        c = map[static_cast<uint8_t>(c)];
    }
    return out;
}

bool equalsIgnoreCase(CodePage page, std::string_view a, std::string_view b)
{
    return a.size() == b.size() && toUpperCase(page, a) == toUpperCase(page, b);
}

} // namespace tevra
