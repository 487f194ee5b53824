// Reading an editor window's symbol library from its file in the program directory, with the
// failure reported to the user.
//
// The window's own part of the reading (creating its undo history, clearing its flags, pointing
// its active list at the normal copies and building the insertion menus afterwards) belongs to
// the editor window, which calls ReadSymbolLibrary and then does those steps.
#pragma once

#include "editor/data/library/SymbolLibrary.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tevra {
class UiServices;
} // namespace tevra

namespace tevra::storage {

inline constexpr std::string_view kLibraryAccessMessage = "Нет доступа к файлу ";

// The library file of a library name (ANSI code page, as a scheme head carries it): the program
// directory followed by the name in upper case, as a UTF-8 path text.
std::string SymbolLibraryPath(std::string_view libraryName);

// Reads the library file at `path` into `library` at the given ObjectSize (clamped). True when the
// whole library was read. Otherwise the error box "Нет доступа к файлу " + path (error icon, OK)
// is shown through `ui`, the result is false, and `library` holds what was read before the fault
// (nothing when the file did not open). The file is found in any letter case of its name.
bool ReadSymbolLibraryFile(const std::filesystem::path& path, float objectSize, SymbolLibrary& library, UiServices& ui);

// `TfrmEdMain.ReadSymbolLibrary`, as far as it concerns the library: the file of `libraryName` in
// the program directory, read at the ObjectSize setting (`GetObjectSize`). The active list of the
// result is the normal copies. A name with a directory part ('/' or '\\') is not read: it gets the
// access message like a missing file.
bool ReadSymbolLibrary(std::string_view libraryName, SymbolLibrary& library, UiServices& ui);
// The same, reporting through the process's current UI services.
bool ReadSymbolLibrary(std::string_view libraryName, SymbolLibrary& library);

} // namespace tevra::storage
