// Letter case of ASCII letters only; bytes 0x80-0xFF (Cyrillic in either code
// page) are left alone. One helper for file names, INI keys and the like.
#pragma once

#include <string>
#include <string_view>

namespace tevra {

char asciiToUpper(char c);
char asciiToLower(char c);
std::string asciiToUpper(std::string_view text);
std::string asciiToLower(std::string_view text);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);
// Negative, zero or positive like strcmp, comparing upper-cased ASCII letters.
int compareIgnoreAsciiCase(std::string_view a, std::string_view b);

} // namespace tevra
