// Path and file-name texts, with Linux rules: '/' separates directories and
// there are no drive letters.
#pragma once

#include <string>
#include <string_view>

namespace tevra {

// The file name of the path cut before the first occurrence of its extension
// text: "/data/Net.wgrf" -> "Net", "x.wgrf.wgrf" -> "x"; a name without an
// extension is returned whole.
std::string FileNameWithoutExt(std::string_view path);

// The directory of the path with a trailing '/': "/s/Net.wgrf" -> "/s/"; a
// path without a directory gives the program directory (GetExeDir).
std::string GetFileDir(std::string_view path);

// The path without its extension, followed by ".wgrf" or ".dxf".
std::string ChangeExtToWgrf(std::string_view path);
std::string ChangeExtToDxf(std::string_view path);

// The extension of the path's file name including its dot, or empty.
std::string FileExtension(std::string_view path);

} // namespace tevra
