// Exclusive advisory locks on the run's table files (see run_hold.h).
#include "engine/tables/run_hold.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netcalc {

RunHold::~RunHold()
{
    for (int fd : descriptors_)
        ::close(fd); // closing drops the lock
}

namespace {

// The file at `path` is still the one open on `fd`: an editor's pack or zap
// renames a new file into the table's place, and a hold on the file it
// replaced would hold nothing.
bool StillNamed(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Locks the regular file at `path` exclusively; -1 when it cannot be opened
// or locked, or was replaced while the lock was waited for.
int LockOnce(const std::string& path)
{
    // Without blocking on the open: a FIFO in a table's place must not hold the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st {};
    int locked = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    if (locked != 0 || !StillNamed(fd, path)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void RunHold::hold(const std::string& path)
{
    // A file replaced while its lock was waited for is locked again under its
    // new identity (a few times: each replacement is a whole pack).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = LockOnce(path);
        if (fd >= 0) {
            descriptors_.push_back(fd);
            return;
        }
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return;
    }
}

} // namespace netcalc
