// Checking a scheme file before it is inserted into an open scheme as a fragment: its head must
// be one this program reads, its library must lie beside the program, and it must be the library
// of the scheme it goes into. Window-free: the insert-fragment command calls it with the window's
// library name and then reads the body of the file it returns.
#pragma once

#include "editor/exchange/schemefile/SchemeFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tevra::exchange {

inline constexpr std::string_view kInsertFragmentCaption = "Вставить фрагмент";
inline constexpr std::string_view kOtherLibraryFragmentText =
    "Вставка невозможна.\r\nСхемы <%s> и <текущая> используют разные граф. библиотеки";

// The fragment file read whole with its head checked (which sets SchemeStreamVersion, so that the
// body is read through the converter of its version), or none after the box that says why:
// "Данный формат не поддеживается программой" for a file that cannot be read or whose head is
// not ours, "Библиотека %s отсутствует" for a library missing from `programDir`, and the
// other-library message (caption "Вставить фрагмент") when the fragment's library, upper-cased
// and trimmed, is not `windowLibraryName` (the window's library name, upper case) trimmed.
std::optional<SchemeFileRead> CheckFragmentHeader(std::string_view windowLibraryName,
                                                  const std::filesystem::path& path,
                                                  const std::filesystem::path& programDir);

} // namespace tevra::exchange
