// Path and file-name texts.
#include "editor/common/Paths.h"

#include "editor/common/ProgramDir.h"

namespace tevra {

namespace {

std::string_view fileNamePart(std::string_view path)
{
    // Only '/' separates directories; the name is everything after the last one.
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string withoutExtension(std::string_view path)
{
    // The extension is a suffix of the whole path, so cutting its length off the end removes it:
    // "/s/Net.dbf" becomes "/s/Net".
    const std::string extension = FileExtension(path);
    return std::string(path.substr(0, path.size() - extension.size()));
}

} // namespace

std::string FileExtension(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    // Only the name's last dot counts, so a dot in a directory ("/a.b/c") gives no extension.
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string FileNameWithoutExt(std::string_view path)
{
    const std::string_view name = fileNamePart(path);
    const std::string extension = FileExtension(path);
    if (extension.empty()) {
        return std::string(name);
    }
    // find stops at the first place the extension text appears, which can come before the real
    // extension.
    return std::string(name.substr(0, name.find(extension)));
}

std::string GetFileDir(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return GetExeDir();
    }
    // The slash is kept, so a file name can be appended directly.
    return std::string(path.substr(0, slash + 1));
}

std::string ChangeExtToWgrf(std::string_view path)
{
    // A path without an extension just has ".wgrf" appended: "/s/Net" gives "/s/Net.wgrf".
    return withoutExtension(path) + ".wgrf";
}

std::string ChangeExtToDxf(std::string_view path)
{
    return withoutExtension(path) + ".dxf";
}

} // namespace tevra
