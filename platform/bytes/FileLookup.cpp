// Case-insensitive lookup of directory entries and Windows path conversion.
#include "platform/bytes/FileLookup.h"

#include "platform/bytes/AsciiCase.h"

#include <system_error>

namespace tevra {

namespace {

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& dir, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path exact = dir / name;
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) {
        return exact;
    }
    std::optional<std::filesystem::path> best;
    std::filesystem::directory_iterator entries(dir, error);
    if (error) {
        return std::nullopt;
    }
    for (const auto& entry : entries) {
        const std::string entryName = entry.path().filename().string();
        if (!equalsIgnoreAsciiCase(entryName, name)) {
            continue;
        }
        if (!best || entryName < best->filename().string()) {
            best = entry.path();
        }
    }
    return best;
}

} // namespace

std::optional<std::filesystem::path> findFileCaseInsensitive(const std::filesystem::path& dir, std::string_view name)
{
    std::filesystem::path current = dir;
    size_t start = 0;
    bool foundAny = false;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            slash = name.size();
        }
        const std::string component(name.substr(start, slash - start));
        start = slash + 1;
        if (component.empty()) {
            continue;
        }
        auto next = findEntry(current, component);
        if (!next) {
            return std::nullopt;
        }
        current = *next;
        foundAny = true;
    }
    if (!foundAny) {
        return std::nullopt;
    }
    return current;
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
