// The program directory: the running executable's, unless set explicitly.
#include "editor/common/ProgramDir.h"

#include <system_error>

namespace tevra {

namespace {

std::filesystem::path& overriddenDir()
{
    // An empty path means no override; the function-local static exists from its first use.
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path executableDir()
{
    std::error_code error;
    // On Linux /proc/self/exe links to the running executable.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        // When the link cannot be read, the current working directory serves as the program
        // directory.
        return std::filesystem::current_path(error);
    }
    return exe.parent_path();
}

} // namespace

std::filesystem::path programDirectory()
{
    return overriddenDir().empty() ? executableDir() : overriddenDir();
}

std::string GetExeDir()
{
    std::string dir = programDirectory().string();
    // The '/' is added only when missing, so callers can append a file name directly.
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

void SetProgramDir(const std::filesystem::path& dir)
{
    // Every later call sees the new directory; an empty path goes back to the executable's.
    overriddenDir() = dir;
}

} // namespace tevra
