// A directory of one's own under the system's temporary directory, made with a unique name
// (`prefix` followed by six random characters, as mkdtemp makes it) and removed with everything
// in it when the object goes. Made for tests and benchmarks that write files; header only, so
// that test code uses it without linking a library.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tevra {

class TemporaryDirectory {
public:
    // std::runtime_error when the directory cannot be made (std::filesystem::filesystem_error
    // when the system has no temporary directory).
    explicit TemporaryDirectory(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
    }
    // Removes the directory and its contents; a failure to remove is ignored.
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tevra
