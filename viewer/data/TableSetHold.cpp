// Shared advisory locks on the files of a table set (see TableSetHold.h).
#include "TableSetHold.h"

#include "platform/bytes/FileLookup.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace viewer {

namespace {

constexpr std::chrono::milliseconds kRetryPause{50};

enum class FileHold {
    Held,
    Absent,     // no such file
    Unopenable, // there, but not a regular file that opens and takes the lock
    Busy,
};

// A shared lock on one regular file, without waiting; the descriptor in `fd` when held.
FileHold HoldFile(const std::string& name, int& fd)
{
    const std::filesystem::path path(name);
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const auto found = tevra::findFileCaseInsensitive(dir, path.filename().string());
    if (!found)
        return FileHold::Absent;
    // Without blocking: a FIFO in a table's place must not hold the viewer.
    fd = ::open(found->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? FileHold::Absent : FileHold::Unopenable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileHold::Unopenable;
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        return FileHold::Held;
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? FileHold::Busy : FileHold::Unopenable;
}

} // namespace

TableSetHold::~TableSetHold()
{
    Release();
}

void TableSetHold::Release()
{
    for (int fd : descriptors_)
        ::close(fd); // closing drops the lock
    descriptors_.clear();
    absent_.clear();
}

TableSetHold::Result TableSetHold::Take(const std::vector<std::string>& required,
                                        const std::vector<std::string>& optional, std::chrono::milliseconds wait)
{
    struct Wanted {
        const std::string* path;
        bool mayBeAbsent;
    };
    std::vector<Wanted> wanted;
    for (const std::string& path : required)
        wanted.push_back({&path, false});
    for (const std::string& path : optional)
        wanted.push_back({&path, true});

    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        Release();
        bool busy = false;
        for (const Wanted& w : wanted) {
            int fd = -1;
            const FileHold hold = HoldFile(*w.path, fd);
            if (hold == FileHold::Absent && w.mayBeAbsent) {
                absent_.push_back(*w.path);
                continue;
            }
            if (hold == FileHold::Absent || hold == FileHold::Unopenable) {
                Release();
                return Result::Missing;
            }
            if (hold == FileHold::Busy) {
                busy = true;
                break;
            }
            descriptors_.push_back(fd);
        }
        if (!busy)
            return Result::Held;
        Release();
        if (std::chrono::steady_clock::now() >= deadline)
            return Result::Calculating;
        std::this_thread::sleep_for(kRetryPause);
    }
}

} // namespace viewer
