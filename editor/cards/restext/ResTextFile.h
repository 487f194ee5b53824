// The result-text file (".rst"): the caption expressions of a window, stored per scheme (scheme
// directory + scheme name + ".rst") or per library (program directory + library name without
// extension + ".rst"). Integers are 32-bit signed little-endian, texts OEM bytes without
// terminator:
//   N1; N1 times { object symbol index, description } in ascending index order;
//   the section description; the building description;
//   N2; N2 times { construction symbol index, description }
// where a description is its expression count, then for each expression its byte length and
// bytes.
#pragma once

#include "editor/cards/restext/ResTextDescriptions.h"

#include <string>
#include <string_view>

namespace tevra::cards {

inline constexpr const char* kNoFileAccessText = "Нет доступа к файлу %S";
inline constexpr const char* kResTextReadErrorText = "Ошибка чтения информации из файла %S";

// The file's bytes for the descriptions.
std::string EncodeResTextFile(const ResTextDescriptions& descriptions);

// Reads the bytes into the descriptions. Every count and length is checked against the bytes
// left, and an index must name a description the window has; the first failure ends the
// reading with false, the descriptions read before it keeping their new expressions.
bool DecodeResTextFile(std::string_view bytes, ResTextDescriptions& descriptions);

// Reads a result-text file for a window of the library. Another library than "HEAT.CML": nothing
// read, true. A file that does not open: "Нет доступа к файлу <path>", false. A short or damaged
// file: "Ошибка чтения информации из файла <path>", what was read stays, true.
bool ReadResTextFile(ResTextDescriptions& descriptions, const std::string& libraryName, const std::string& path);

// Writes path + ".rst" as a whole through a temporary file that replaces the old one only when
// complete; on failure "Нет доступа к файлу <path>.rst" is shown, the old file stays and the
// result is false.
bool WriteResTextFile(const ResTextDescriptions& descriptions, const std::string& pathWithoutExtension);

} // namespace tevra::cards
