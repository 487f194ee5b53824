// Best-fit substitutions for characters a code page lacks.
//
// Converting text between code pages goes through Unicode, as Windows
// CharToOem/OemToChar do: byte -> Unicode (always exact) -> byte of the target
// page. When the target page has no such character:
//
// * CP1251 (OemToChar: CP866 -> CP1251, and Unicode -> CP1251): Microsoft's
//   published best-fit table for code page 1251. For CP866 text this concerns
//   the pseudographics 0xB0-0xDF and the signs ∙ √ ■: lines become '-', '¦',
//   '+', 'L', 'T', '=', corners '¬', shades and blocks '-' or '¦', ∙ becomes
//   '•', √ becomes 'v', ■ becomes '¦' (byte 0xA6).
// * CP866 (CharToOem: CP1251 -> CP866, and Unicode -> CP866): quotes and
//   dashes become their ASCII forms (« » ‹ › as < >, “ ” „ as ", ‘ ’ as ',
//   ‚ as ','), – — soft hyphen and ¬ '-', … '.', ‰ '%', • '∙', ¦ '|',
//   © 'c', ® 'R', ± '+', µ 'u'; the Ukrainian and Belarusian І і Ґ ґ and the
//   Serbian Ј ј Ѕ ѕ become their look-alikes (I i Г г J j S s), Ѓ ѓ Ќ ќ their
//   Russian base letters; everything else, among them Ђ Ћ Џ Љ Њ (and their
//   small forms), † ‡ € ™ § ¶ and CP1251's unassigned 0x98, becomes '?'.
// * Both: accented Latin letters of Latin-1 lose their accent (é -> e) and
//   fullwidth ASCII forms become ASCII, as in every Windows best-fit table.
#include "platform/codepage/BestFit.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tevra {

namespace {

using Substitution = std::pair<char32_t, uint8_t>;

// Microsoft's best fit for CP1251 of the characters CP866 holds and CP1251
// lacks, plus a few neighbours.
constexpr std::array kBestFit1251 = std::to_array<Substitution>({
    {0x2190, 0x3C}, {0x2191, 0x5E}, {0x2192, 0x3E}, {0x2193, 0x76}, {0x2194, 0x2D}, {0x2195, 0xA6}, {0x2219, 0x95},
    {0x221A, 0x76}, {0x2500, 0x2D}, {0x2502, 0xA6}, {0x250C, 0x2D}, {0x2510, 0xAC}, {0x2514, 0x4C}, {0x2518, 0x2D},
    {0x251C, 0x2B}, {0x2524, 0x2B}, {0x252C, 0x54}, {0x2534, 0x2B}, {0x253C, 0x2B}, {0x2550, 0x3D}, {0x2551, 0xA6},
    {0x2552, 0x2D}, {0x2553, 0xE3}, {0x2554, 0xE3}, {0x2555, 0xAC}, {0x2556, 0xAC}, {0x2557, 0xAC}, {0x2558, 0x4C},
    {0x2559, 0x4C}, {0x255A, 0x4C}, {0x255B, 0x2D}, {0x255C, 0x2D}, {0x255D, 0x2D}, {0x255E, 0xA6}, {0x255F, 0xA6},
    {0x2560, 0xA6}, {0x2561, 0xA6}, {0x2562, 0xA6}, {0x2563, 0xA6}, {0x2564, 0x54}, {0x2565, 0x54}, {0x2566, 0x54},
    {0x2567, 0xA6}, {0x2568, 0xA6}, {0x2569, 0xA6}, {0x256A, 0x2B}, {0x256B, 0x2B}, {0x256C, 0x2B}, {0x2580, 0x2D},
    {0x2584, 0x2D}, {0x2588, 0x2D}, {0x258C, 0xA6}, {0x2590, 0xA6}, {0x2591, 0x2D}, {0x2592, 0x2D}, {0x2593, 0x2D},
    {0x25A0, 0xA6},
});

// Our best fit for CP866 (sorted by character).
constexpr std::array kBestFit866 = std::to_array<Substitution>({
    {0x00A6, '|'},  {0x00A9, 'c'},  {0x00AB, '<'},  {0x00AC, '-'},  {0x00AD, '-'},  {0x00AE, 'R'},  {0x00B1, '+'},
    {0x00B5, 'u'},  {0x00BB, '>'},  {0x0403, 0x83}, {0x0405, 'S'},  {0x0406, 'I'},  {0x0408, 'J'},  {0x040C, 0x8A},
    {0x0453, 0xA3}, {0x0455, 's'},  {0x0456, 'i'},  {0x0458, 'j'},  {0x045C, 0xAA}, {0x0490, 0x83}, {0x0491, 0xA3},
    {0x2013, '-'},  {0x2014, '-'},  {0x2018, '\''}, {0x2019, '\''}, {0x201A, ','},  {0x201C, '"'},  {0x201D, '"'},
    {0x201E, '"'},  {0x2022, 0xF9}, {0x2026, '.'},  {0x2030, '%'},  {0x2039, '<'},  {0x203A, '>'},
});

std::optional<uint8_t> lookUp(const auto& table, char32_t ch)
{
    auto found = std::lower_bound(table.begin(), table.end(), ch,
                                  [](const Substitution& entry, char32_t key) { return entry.first < key; });
    if (found != table.end() && found->first == ch) {
        return found->second;
    }
    return std::nullopt;
}

// The unaccented letter of an accented Latin-1 letter (U+00C0-U+00FF).
std::optional<uint8_t> latinBaseLetter(char32_t ch)
{
    // One entry per character from U+00C0; '?' where there is no base letter
    // (Æ Ð × Þ ß æ ð ÷ þ).
    static constexpr char kBase[] = "AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??"
                                    "aaaaaa?ceeeeiiii?nooooo?ouuuuy?y";
    if (ch < 0xC0 || ch > 0xFF) {
        return std::nullopt;
    }
    char base = kBase[ch - 0xC0];
    if (base == '?') {
        return std::nullopt;
    }
    return static_cast<uint8_t>(base);
}

std::optional<uint8_t> fullwidthAscii(char32_t ch)
{
    if (ch >= 0xFF01 && ch <= 0xFF5E) {
        return static_cast<uint8_t>(ch - 0xFEE0);
    }
    return std::nullopt;
}

} // namespace

std::optional<uint8_t> bestFitByte(CodePage page, char32_t ch)
{
    if (auto base = latinBaseLetter(ch)) {
        return base;
    }
    if (auto ascii = fullwidthAscii(ch)) {
        return ascii;
    }
    return page == CodePage::Oem866 ? lookUp(kBestFit866, ch) : lookUp(kBestFit1251, ch);
}

} // namespace tevra
