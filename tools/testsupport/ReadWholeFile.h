// Reading a whole file into a string for the tests and tools: one place that opens in binary
// mode and says which file could not be read, instead of quietly handing back "" (which then
// looks like an empty file and hides the real failure).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tevra::testing {

// The bytes of the file, unchanged. Throws std::runtime_error naming the path when the file
// does not open (missing, a directory, no access) or a read fails part way.
inline std::string readWholeFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw std::runtime_error("cannot read " + path.string() + ": it is a directory");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot open " + path.string());
    }
    std::ostringstream bytes;
    // An empty file sets failbit on the copy; only a broken stream is an error.
    if (in.peek() != std::ifstream::traits_type::eof()) {
        bytes << in.rdbuf();
    }
    if (in.bad() || !bytes) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes.str();
}

} // namespace tevra::testing
