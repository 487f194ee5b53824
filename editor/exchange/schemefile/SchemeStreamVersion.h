// The version of the scheme stream being read: one text for the process. Opening a scheme file
// and checking a fragment set it from the file's head; pasting from the in-process clipboard sets
// it to the current version. Each body read consults it once (CreateSchemeConverter).
#pragma once

#include <string>
#include <string_view>

namespace tevra::exchange {

const std::string& SchemeStreamVersion();
void SetSchemeStreamVersion(std::string_view version);

} // namespace tevra::exchange
