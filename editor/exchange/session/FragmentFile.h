// Checking a scheme file before it is inserted into an open scheme as a fragment: its head must
// be one this program reads, its library must lie beside the program, and it must be the library
// of the scheme it goes into. Window-free: the window's insert-fragment command calls these with its
// scheme and library name.
#pragma once

#include "editor/exchange/schemefile/SchemeFile.h"

#include <filesystem>

namespace tevra::model {
class DShape;
class DInsertedFragment;
} // namespace tevra::model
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
std::optional<SchemeFileRead> CheckFragmentHeader(std::string_view windowLibraryName, const std::filesystem::path& path,
                                                  const std::filesystem::path& programDir);

// The command "insert a fragment file" apart from the window: the file checked as above, its body
// read into a fragment that follows the mouse as `scheme`'s creation entity (the user drops it,
// then merges it, or cancels it). The source name is the file's path: the merge copies the
// records of its entities from the tables beside it. Gives none, with nothing inserted, when the
// check refuses the file or the body ends early ("Данный формат не поддеживается программой");
// other failures pass on.
model::DInsertedFragment* InsertFragmentFile(model::DShape& scheme, std::string_view windowLibraryName,
                                             const std::filesystem::path& path,
                                             const std::filesystem::path& programDir);

} // namespace tevra::exchange
