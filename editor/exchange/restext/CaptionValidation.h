// The check of every caption expression against the table it reads: the lines of the error list
// an editor window shows when a scheme's captions are set up.
#pragma once

#include "editor/exchange/restext/ResTextDescriptions.h"

#include <functional>
#include <string>
#include <vector>

namespace tevra::dbf {
class Table;
}

namespace tevra::exchange {

// The open table of a full name (scheme directory + table name); none when it is not open.
using OpenTableLookup = std::function<dbf::Table*(const std::string& fullName)>;

// Parses every expression against its open table (tables not open are passed over) and gives
// one line "Ошибка в выражении для надписи над <label>: <expression>" (UTF-8) per expression that
// does not parse, in the order sections, buildings, object symbols, construction symbols.
std::vector<std::string> ValidateCaptionExpressions(const ResTextDescriptions& descriptions,
                                                    const OpenTableLookup& openTable, const std::string& schemeDir,
                                                    const std::string& schemeName);

} // namespace tevra::exchange
