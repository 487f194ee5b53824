// INI files on disk.
#include "platform/ini/IniFile.h"

#include "platform/bytes/AtomicFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace tevra {

IniReadResult readIniFile(const std::filesystem::path& path)
{
    IniReadResult result;
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    if (in) {
        bytes << in.rdbuf();
    }
    if (!in || in.bad() || std::filesystem::is_directory(path, error)) {
        result.error = "cannot read " + path.string();
        return result;
    }
    result.document = IniDocument::parse(bytes.str());
    result.found = true;
    return result;
}

bool writeIniFile(const std::filesystem::path& path, const IniDocument& document, std::string& error)
{
    return writeFileAtomically(path, document.serialize(), error);
}

} // namespace tevra
