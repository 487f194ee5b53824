// Unforeseeable names, files made only where nothing stood, and directories forced to the disk.
#include "platform/bytes/NewFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace tevra {

std::string randomDigits(std::size_t count)
{
    std::string digits;
    while (digits.size() < count) {
        unsigned char bytes[32];
        const ssize_t got = ::getrandom(bytes, sizeof bytes, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // 250 = 25 * 10: bytes at or above it would favour the low digits.
        for (ssize_t i = 0; i < got && digits.size() < count; ++i)
            if (bytes[i] < 250)
                digits.push_back(static_cast<char>('0' + bytes[i] % 10));
    }
    return digits;
}

int createNewFile(const std::string& path)
{
    // O_EXCL with O_CREAT: nothing of that name is opened, a link (even one to nowhere) included.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

bool syncDirectoryOf(const std::string& path)
{
    // The text before the last '/': "/" for a file in the root, "." for a bare name.
    const std::size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    const int descriptor = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace tevra
