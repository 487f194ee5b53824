// Reading an INI file from disk and writing it back safely.
#pragma once

#include "platform/ini/IniDocument.h"

#include <filesystem>
#include <string>

namespace tevra {

struct IniReadResult {
    IniDocument document; // empty when the file is missing or unreadable
    bool found = false;   // the file exists and was read
    std::string error;    // set when the file exists but cannot be read
};

IniReadResult readIniFile(const std::filesystem::path& path);

// Writes the document through a temporary file in the same directory and a
// rename, so a failure never leaves a half-written file. True on success;
// otherwise false with the reason in `error`.
bool writeIniFile(const std::filesystem::path& path, const IniDocument& document, std::string& error);

} // namespace tevra
