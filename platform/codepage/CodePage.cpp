// Conversions between CP866, CP1251 and Unicode, built on the byte tables and
// the best-fit rules.
#include "platform/codepage/CodePage.h"

#include "platform/codepage/BestFit.h"
#include "platform/codepage/CodePageTables.h"
#include "platform/codepage/Utf8.h"

#include <array>
#include <unordered_map>

namespace tevra {

namespace {

const std::array<char32_t, 256>& tableOf(CodePage page)
{
    return page == CodePage::Oem866 ? kCp866ToUnicode : kCp1251ToUnicode;
}

using ReverseTable = std::unordered_map<char32_t, uint8_t>;

ReverseTable buildReverse(const std::array<char32_t, 256>& table)
{
    ReverseTable reverse;
    for (size_t byte = 0; byte < table.size(); ++byte) {
        reverse.emplace(table[byte], static_cast<uint8_t>(byte));
    }
    return reverse;
}

const ReverseTable& reverseOf(CodePage page)
{
    static const ReverseTable oem = buildReverse(kCp866ToUnicode);
    static const ReverseTable ansi = buildReverse(kCp1251ToUnicode);
    return page == CodePage::Oem866 ? oem : ansi;
}

using ByteMap = std::array<uint8_t, 256>;

ByteMap buildByteMap(CodePage from, CodePage to)
{
    ByteMap map{};
    for (size_t byte = 0; byte < map.size(); ++byte) {
        map[byte] = unicodeToByte(to, byteToUnicode(from, static_cast<uint8_t>(byte)));
    }
    return map;
}

std::string mapBytes(const ByteMap& map, std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(map[static_cast<uint8_t>(c)]);
    }
    return out;
}

} // namespace

char32_t byteToUnicode(CodePage page, uint8_t byte)
{
    return tableOf(page)[byte];
}

bool hasExactByte(CodePage page, char32_t ch)
{
    return reverseOf(page).count(ch) != 0;
}

uint8_t unicodeToByte(CodePage page, char32_t ch)
{
    const ReverseTable& reverse = reverseOf(page);
    if (auto exact = reverse.find(ch); exact != reverse.end()) {
        return exact->second;
    }
    return bestFitByte(page, ch).value_or(kDefaultByte);
}

std::u32string toUtf32(CodePage page, std::string_view bytes)
{
    std::u32string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out += byteToUnicode(page, static_cast<uint8_t>(c));
    }
    return out;
}

std::string fromUtf32(CodePage page, std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t ch : text) {
        out += static_cast<char>(unicodeToByte(page, ch));
    }
    return out;
}

std::string toUtf8(CodePage page, std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        appendUtf8(out, byteToUnicode(page, static_cast<uint8_t>(c)));
    }
    return out;
}

std::string fromUtf8(CodePage page, std::string_view utf8)
{
    return fromUtf32(page, utf8ToUtf32(utf8));
}

std::string oemToAnsi(std::string_view oem)
{
    static const ByteMap map = buildByteMap(CodePage::Oem866, CodePage::Ansi1251);
    return mapBytes(map, oem);
}

std::string ansiToOem(std::string_view ansi)
{
    static const ByteMap map = buildByteMap(CodePage::Ansi1251, CodePage::Oem866);
    return mapBytes(map, ansi);
}

} // namespace tevra
