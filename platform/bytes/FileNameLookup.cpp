// Case-insensitive lookup of directory entries by path text.
#include "platform/bytes/FileNameLookup.h"

#include "platform/bytes/AsciiCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <utility>

namespace tevra {

namespace {

// `dir` and `name` joined by one '/', as std::filesystem::path's operator/ joins a relative name.
std::string joinedPath(const std::string& dir, std::string_view name)
{
    std::string path = dir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// The name of the entry of `dir` that matches `name` ignoring ASCII letter case, the first in
// byte order when several do. The directory is read with readdir: the table engine looks each
// table's index up here, and a table without one (the configuration table) costs a walk over the
// whole product directory at every opening, which directory_iterator makes a path and a status for
// each entry of.
std::optional<std::string> matchingEntryName(const std::string& dir, std::string_view name)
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

// The entry itself, not what a link names: a link that points nowhere is still the entry asked for.
bool entryExists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

std::optional<std::string> findEntry(const std::string& dir, std::string_view name)
{
    std::string exact = joinedPath(dir, name);
    if (entryExists(exact)) {
        return exact;
    }
    const std::optional<std::string> matching = matchingEntryName(dir, name);
    if (!matching) {
        return std::nullopt;
    }
    return joinedPath(dir, *matching);
}

} // namespace

std::optional<std::string> findFileNameCaseInsensitive(const std::string& dir, std::string_view name)
{
    std::string current = dir;
    size_t start = 0;
    bool foundAny = false;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) {
            slash = name.size();
        }
        const std::string_view component = name.substr(start, slash - start);
        start = slash + 1;
        if (component.empty()) {
            continue;
        }
        std::optional<std::string> next = findEntry(current, component);
        if (!next) {
            return std::nullopt;
        }
        current = std::move(*next);
        foundAny = true;
    }
    if (!foundAny) {
        return std::nullopt;
    }
    return current;
}

} // namespace tevra
