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

int createNewFile(const std::filesystem::path& path)
{
    // O_EXCL with O_CREAT: nothing of that name is opened, a link (even one to nowhere) included.
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
}

bool syncDirectoryOf(const std::filesystem::path& path)
{
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int descriptor = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace tevra
