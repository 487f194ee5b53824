// Case-insensitive lookup of directory entries and Windows path conversion.
#include "platform/bytes/FileLookup.h"

#include "platform/bytes/AsciiCase.h"

#include <dirent.h>

#include <system_error>

namespace tevra {

namespace {

// The name of the entry of `dir` that matches `name` ignoring ASCII letter case, the first in
// byte order when several do. The directory is read with readdir: the table engine looks each
// table's index up here, and a table without one (the configuration table) costs a walk over the
// whole product directory at every opening, which directory_iterator makes a path and a status for
// each entry of.
std::optional<std::string> matchingEntryName(const std::filesystem::path& dir, const std::string& name)
{
    DIR* stream = ::opendir(dir.c_str());
    if (stream == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string_view entryName(entry->d_name);
        if (entryName == "." || entryName == ".." || !equalsIgnoreAsciiCase(entryName, name)) {
            continue;
        }
        if (!best || entryName < *best) {
            best.emplace(entryName);
        }
    }
    ::closedir(stream);
    return best;
}

std::optional<std::filesystem::path> findEntry(const std::filesystem::path& dir, const std::string& name)
{
    std::error_code error;
    const std::filesystem::path exact = dir / name;
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) {
        return exact;
    }
    const std::optional<std::string> matching = matchingEntryName(dir, name);
    if (!matching) {
        return std::nullopt;
    }
    return dir / *matching;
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
