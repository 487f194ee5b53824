// Finding files written by Windows tools, whose names come in any letter case, by plain path text
// and POSIX calls alone: the rule behind findFileCaseInsensitive (FileLookup.h), for a program that
// must not carry the C++ library's file system code (the calculation engine, which links statically
// and would start with its stream and locale code to relocate).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tevra {

// The path of the entry `name` of directory `dir`: the exact name when an entry so named exists
// (even a dangling link), otherwise an entry whose name matches ignoring ASCII letter case (the
// first in byte order when several do). `name` may hold several components separated by '/', each
// looked up in turn. The path is `dir` and the names found joined by '/' as std::filesystem::path's
// operator/ joins them: no '/' added after an empty `dir` or one that ends in '/'. Nothing when
// there is no match, `name` has no component or a directory on the way is unreadable.
std::optional<std::string> findFileNameCaseInsensitive(const std::string& dir, std::string_view name);

} // namespace tevra
