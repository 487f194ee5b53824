// The code a fragment is saved under: it becomes the fragment file's name and the prefix of its
// tables, so only letters (Latin or Cyrillic), digits and "_" are accepted. The save-fragment
// dialog asks this before it offers the code to the save.
#pragma once

#include <string_view>

namespace tevra::exchange {

// Whether `code` (UTF-8, as the dialog holds it) is a fragment code: not empty, and made of
// letters A-Z, a-z, А-я, Ё, ё, digits 0-9 and "_" only. Anything else (blanks, dots, slashes,
// drive colons, broken UTF-8) is refused, so the code cannot reach another directory.
bool IsValidFragmentCode(std::string_view code);

} // namespace tevra::exchange
