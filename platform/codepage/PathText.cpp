// File names across a code page (see PathText.h).
#include "platform/codepage/PathText.h"

#include "platform/codepage/Utf8.h"

#include <algorithm>
#include <cstdio>

namespace tevra {

namespace {

std::string pageNumber(CodePage page)
{
    return page == CodePage::Oem866 ? "866" : "1251";
}

std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The name as it can be shown: a byte that is no UTF-8 shows as U+FFFD.
std::string shownName(std::string_view name)
{
    return utf32ToUtf8(utf8ToUtf32(name));
}

std::string cannotWrite(CodePage page, std::string_view name, const std::string& why)
{
    return "Имя «" + shownName(name) + "» нельзя записать в кодовой странице " + pageNumber(page) + ": " + why;
}

} // namespace

std::string pathFromCodePage(CodePage page, std::string_view bytes)
{
    return toUtf8(page, bytes);
}

CodePagePath pathToCodePage(CodePage page, std::string_view name)
{
    CodePagePath result;
    std::size_t at = 0;
    for (const char32_t ch : utf8ToUtf32(name)) {
        std::string spelled;
        appendUtf8(spelled, ch);
        // A malformed sequence decodes as U+FFFD, whose own bytes it is not.
        if (name.compare(at, spelled.size(), spelled) != 0) {
            const auto byte = static_cast<unsigned char>(name[at]);
            result.failure = cannotWrite(page, name, "байт 0x" + hex(byte, 2) + " не читается как UTF-8");
            result.bytes.clear();
            return result;
        }
        at += spelled.size();
        if (!hasExactByte(page, ch)) {
            result.failure = cannotWrite(page, name, "в нём есть знак «" + spelled + "» (U+" + hex(ch, 4) + ")");
            result.bytes.clear();
            return result;
        }
        result.bytes += static_cast<char>(unicodeToByte(page, ch));
    }
    return result;
}

bool isValidUtf8(std::string_view bytes)
{
    return utf32ToUtf8(utf8ToUtf32(bytes)) == bytes;
}

SettingsEncoding settingsEncodingOf(std::string_view fileBytes)
{
    const bool onlyAscii =
        std::all_of(fileBytes.begin(), fileBytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !onlyAscii && isValidUtf8(fileBytes) ? SettingsEncoding::Utf8 : SettingsEncoding::Ansi1251;
}

} // namespace tevra
