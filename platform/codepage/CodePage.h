// Conversions between the OEM code page 866, the ANSI code page 1251 and
// Unicode (UTF-8 and UTF-32). Text inside the model, storage and engine stays
// bytes in its file's code page; these functions convert at the boundaries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra {

enum class CodePage {
    Oem866,   // tables and result-text files
    Ansi1251, // scheme files, settings, DXF, everything on screen
};

// The Unicode character of one byte. Every byte has one (CP1251 0x98 is U+0098).
char32_t byteToUnicode(CodePage page, uint8_t byte);

// The byte of a Unicode character: the exact counterpart when the code page has
// one, else the Windows-style best fit (see BestFit.h), else '?'.
uint8_t unicodeToByte(CodePage page, char32_t ch);

// True when the code page holds the character itself (no best fit needed).
bool hasExactByte(CodePage page, char32_t ch);

std::u32string toUtf32(CodePage page, std::string_view bytes);
std::string fromUtf32(CodePage page, std::u32string_view text);

std::string toUtf8(CodePage page, std::string_view bytes);
// Invalid UTF-8 sequences become '?'.
std::string fromUtf8(CodePage page, std::string_view utf8);

// CP866 -> CP1251 as Windows OemToChar does it (letters exactly, pseudographics
// by best fit).
std::string oemToAnsi(std::string_view oem);
// CP1251 -> CP866 as Windows CharToOem does it.
std::string ansiToOem(std::string_view ansi);

} // namespace tevra
