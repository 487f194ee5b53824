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

void RunHold::hold(const std::string& path)
{
    // Without blocking on the open: a FIFO in a table's place must not hold the run.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st {};
    int locked = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
    }
    if (locked != 0) {
        ::close(fd);
        return;
    }
    descriptors_.push_back(fd);
}

} // namespace netcalc
