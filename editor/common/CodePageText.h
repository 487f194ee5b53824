// Conversion of texts between the tables' OEM code page (866) and the user
// interface's ANSI code page (1251). Empty and blank texts are returned as
// they are.
#pragma once

#include <string>
#include <string_view>

namespace tevra {

std::string OemToAnsiStr(std::string_view text);
std::string AnsiToOemStr(std::string_view text);

} // namespace tevra
