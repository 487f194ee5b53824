// Finding files written by Windows tools, whose names come in any letter case,
// and converting Windows paths read from files to Linux ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tevra {

// The entry `name` of `dir`: the exact name when it exists, otherwise an entry
// whose name matches ignoring ASCII letter case (the first in byte order when
// several do). `name` may hold several components separated by '/', each
// looked up in turn. Nothing when there is no match or `dir` is unreadable.
// The one lookup rule of the system: the table engine's disk storage
// (tevra::dbf::PosixStorage::find) uses it too, and the calculation engine
// its form for plain path text, findFileNameCaseInsensitive (FileNameLookup.h),
// which this one calls.
std::optional<std::filesystem::path> findFileCaseInsensitive(const std::filesystem::path& dir, std::string_view name);

// A Windows path as stored in a file, in Linux form: backslashes become '/',
// a leading drive ("C:") is dropped. "C:\data\Net.wgrf" -> "/data/Net.wgrf".
std::string windowsPathToLinux(std::string_view path);

} // namespace tevra
