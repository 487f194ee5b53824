// Typed values of INI keys, read the way the Windows INI functions read them:
// integers in decimal or hexadecimal, booleans as integers (0 false, any other
// number true), a value that does not parse gives the caller's default.
// Numbers are parsed and printed independently of the process locale.
#pragma once

#include "platform/ini/IniDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tevra {

std::string readIniString(const IniDocument& ini, std::string_view section, std::string_view key,
                          std::string_view fallback);
// A value that names a file or folder, spelled for the file system (UTF-8)
// whatever the file's encoding (IniDocument::pathValue).
std::string readIniPath(const IniDocument& ini, std::string_view section, std::string_view key,
                        std::string_view fallback);
// Decimal with an optional sign, or hexadecimal as "$1F" or "0x1F"; it must
// fit 32 bits.
int32_t readIniInteger(const IniDocument& ini, std::string_view section, std::string_view key, int32_t fallback);
bool readIniBool(const IniDocument& ini, std::string_view section, std::string_view key, bool fallback);
// A decimal number with '.' or ',' as the decimal separator (files written on
// a Russian Windows use ','), with an optional exponent.
double readIniFloat(const IniDocument& ini, std::string_view section, std::string_view key, double fallback);

void writeIniInteger(IniDocument& ini, std::string_view section, std::string_view key, int32_t value);
void writeIniBool(IniDocument& ini, std::string_view section, std::string_view key, bool value);
// The shortest text that reads back as the same double, with '.'.
void writeIniFloat(IniDocument& ini, std::string_view section, std::string_view key, double value);

// The parsers on their own (false when the text is not such a number).
bool parseIniInteger(std::string_view text, int32_t& value);
bool parseIniFloat(std::string_view text, double& value);

} // namespace tevra
