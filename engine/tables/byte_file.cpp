// Disk and memory implementations of positioned table file access.
#include "engine/tables/byte_file.h"

#include "engine/tables/run_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netcalc {
namespace {

void checkRange(const std::string& name, int64_t fileSize, int64_t offset, int64_t length, const char* action)
{
    if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset)
        throw FatalFileError(std::string(action) + " beyond the end of file " + name + " (offset " +
                             std::to_string(offset) + ", " + std::to_string(length) + " bytes)");
}

class DiskFile : public ByteFile {
public:
    DiskFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~DiskFile() override { ::close(fd_); }
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    const std::string& name() const override { return path_; }

    int64_t size() const override
    {
        struct stat info {};
        if (::fstat(fd_, &info) != 0)
            throw FatalFileError("cannot query the size of file " + path_ + ": " + std::strerror(errno));
        return static_cast<int64_t>(info.st_size);
    }

    std::string readAt(int64_t offset, int64_t length) override
    {
        checkRange(path_, size(), offset, length, "read");
        std::string bytes(static_cast<size_t>(length), '\0');
        int64_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(fd_, bytes.data() + done, static_cast<size_t>(length - done), offset + done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw FatalFileError("cannot read file " + path_ + " at offset " + std::to_string(offset + done));
            done += got;
        }
        return bytes;
    }

    void writeAt(int64_t offset, const std::string& bytes) override
    {
        const auto length = static_cast<int64_t>(bytes.size());
        checkRange(path_, size(), offset, length, "write");
        int64_t done = 0;
        while (done < length) {
            const ssize_t put = ::pwrite(fd_, bytes.data() + done, static_cast<size_t>(length - done), offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                throw FatalFileError("cannot write file " + path_ + " at offset " + std::to_string(offset + done));
            done += put;
        }
    }

private:
    std::string path_;
    int fd_;
};

} // namespace

std::unique_ptr<ByteFile> openDiskFile(const std::string& path, FileAccess access)
{
    // Opened without blocking: a FIFO or a device in a table's place would
    // otherwise hold the run in open() until someone else opens its far end.
    const int flags = (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        throw FatalFileError("cannot open file " + path + ": " + std::strerror(errno));
    auto file = std::make_unique<DiskFile>(path, fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw FatalFileError("cannot query file " + path + ": " + std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw FatalFileError("not a regular file: " + path);
    return file;
}

std::string MemoryFile::readAt(int64_t offset, int64_t length)
{
    checkRange(name_, size(), offset, length, "read");
    return bytes_.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
}

void MemoryFile::writeAt(int64_t offset, const std::string& bytes)
{
    checkRange(name_, size(), offset, static_cast<int64_t>(bytes.size()), "write");
    bytes_.replace(static_cast<size_t>(offset), bytes.size(), bytes);
}

} // namespace netcalc
