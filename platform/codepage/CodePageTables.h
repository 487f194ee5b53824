// The 256-entry byte-to-Unicode tables of the two code pages the system uses.
#pragma once

#include <array>

namespace tevra {

// CP866, the DOS/OEM Russian code page: table texts, result texts.
extern const std::array<char32_t, 256> kCp866ToUnicode;

// CP1251, the Windows/ANSI Cyrillic code page: scheme files, settings, DXF.
// Byte 0x98 has no character; like Windows we map it to U+0098.
extern const std::array<char32_t, 256> kCp1251ToUnicode;

} // namespace tevra
