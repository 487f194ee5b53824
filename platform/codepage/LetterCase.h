// Upper-casing text in a code page the way Windows AnsiUpperCase does for
// Cyrillic: ASCII and Cyrillic letters change, everything else stays.
#pragma once

#include "platform/codepage/CodePage.h"

#include <string>
#include <string_view>

namespace tevra {

char32_t toUpperLetter(char32_t ch);
std::string toUpperCase(CodePage page, std::string_view text);
// Equal when the upper-cased texts are.
bool equalsIgnoreCase(CodePage page, std::string_view a, std::string_view b);

} // namespace tevra
