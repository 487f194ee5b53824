// Exclusive advisory locks on the run's table files (see run_hold.h).
#include "engine/tables/run_hold.h"

#include "engine/tables/run_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netcalc {
namespace {

// A pack is a whole rewrite of the table: a few of them while one run waits
// is already more than an editor does.
constexpr int kHoldAttempts = 8;

bool lockExclusive(int fd)
{
    int locked = -1;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return locked == 0;
}

// The file at `path` now, when it is still the one open (`open`): an
// editor's pack or zap renames a new file into the table's place, and a
// hold on the file it replaced would hold nothing. Taken after the lock,
// the named file's status is also the held file's current one (its size).
bool stillNamed(const struct stat& open, const std::string& path, struct stat& named)
{
    return ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int openFlags(FileAccess access)
{
    // Without blocking on the open: a FIFO in a table's place must not hold the run.
    return (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
}

// The status of the open file; closes it and throws when it is no regular
// file, so that nothing else is ever locked.
struct stat regularFileStatus(int fd, const std::string& path)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FatalFileError("cannot query file " + path + ": " + std::strerror(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        throw FatalFileError("not a regular file: " + path);
    }
    return info;
}

// The descriptor of the file at `path`, opened for `access` and locked (or
// left unlocked when it cannot be), and its size; -1, errno set by the failed
// open, when no file can be opened there.
int openAndHold(const std::string& path, FileAccess access, int64_t& size)
{
    for (int attempt = 0; attempt < kHoldAttempts; ++attempt) {
        const int fd = ::open(path.c_str(), openFlags(access));
        if (fd < 0)
            return -1;
        const struct stat open = regularFileStatus(fd, path);
        size = open.st_size;
        if (!lockExclusive(fd))
            return fd;
        struct stat named {};
        if (stillNamed(open, path, named)) {
            size = named.st_size;
            return fd;
        }
        ::close(fd); // replaced while the lock was waited for: hold the file in its place now
    }
    // Replaced again and again: the file in place, unheld.
    const int fd = ::open(path.c_str(), openFlags(access));
    if (fd >= 0)
        size = regularFileStatus(fd, path).st_size;
    return fd;
}

} // namespace

std::unique_ptr<DiskTableFile> openHeldTableFile(const std::string& path, FileAccess access)
{
    int64_t size = 0;
    const int fd = openAndHold(path, access, size);
    if (fd < 0)
        return nullptr;
    return std::make_unique<DiskTableFile>(path, fd, access, RecordLayout{}, size);
}

} // namespace netcalc
