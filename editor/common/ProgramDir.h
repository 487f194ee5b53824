// The directory of the program file, where the settings file, the symbol
// libraries and the templates live. Tests set it to a directory of their own.
#pragma once

#include <filesystem>
#include <string>

namespace tevra {

// The program directory as a text with a trailing '/'.
std::string GetExeDir();
std::filesystem::path programDirectory();

// Replaces the program directory (tests, or a program that knows better).
// An empty path returns to the directory of the running executable.
void SetProgramDir(const std::filesystem::path& dir);

} // namespace tevra
