// Case-insensitive lookup of directory entries and Windows path conversion.
#include "platform/bytes/FileLookup.h"

#include "platform/bytes/FileNameLookup.h"

#include <utility>

namespace tevra {

std::optional<std::filesystem::path> findFileCaseInsensitive(const std::filesystem::path& dir, std::string_view name)
{
    std::optional<std::string> found = findFileNameCaseInsensitive(dir.native(), name);
    if (!found) {
        return std::nullopt;
    }
    return std::filesystem::path(std::move(*found));
}

std::string windowsPathToLinux(std::string_view path)
{
    std::string out(path);
    if (out.size() >= 2 && out[1] == ':' && ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'))) {
        out.erase(0, 2);
    }
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

} // namespace tevra
