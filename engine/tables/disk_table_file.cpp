// Table files on disk: opening, the in-memory copy and the write-back of
// changed records.
#include "engine/tables/disk_table_file.h"

#include "engine/tables/run_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace netcalc {
namespace {

bool writeAll(int fd, const char* bytes, int64_t length, int64_t offset) noexcept
{
    int64_t done = 0;
    while (done < length) {
        const ssize_t put = ::pwrite(fd, bytes + done, static_cast<size_t>(length - done), offset + done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        done += put;
    }
    return true;
}

bool layoutKnown(const RecordLayout& layout, int64_t size)
{
    return layout.recordLength > 0 && layout.firstRecordOffset >= 0 && layout.firstRecordOffset <= size;
}

} // namespace

DiskTableFile::DiskTableFile(std::string path, int fd, FileAccess access, RecordLayout layout, int64_t size)
    : path_(std::move(path)), fd_(fd), access_(access), layout_(layout), size_(size)
{
    if (!layoutKnown(layout_, size_))
        layout_ = RecordLayout{};
    if (access_ == FileAccess::ReadWrite) {
        changed_.assign(unitOf(size_ > 0 ? size_ - 1 : 0) + 1, 0);
        joinList();
    }
}

DiskTableFile::~DiskTableFile()
{
    // Every way out of a table step ends here: a normal end has flushed
    // already; after an exception the records written so far still go to
    // the file, as they would have if each field had been written at once.
    BufferUpdate update;
    leaveList();
    writePendingOrNoteLost();
    ::close(fd_);
}

void DiskTableFile::writePendingOrNoteLost() noexcept
{
    if (pending_ && !writePending()) {
        std::fprintf(stderr, "netcalc: fatal file error: cannot write file %s: %s\n", path_.c_str(),
                     std::strerror(errno));
        noteWritesLost();
        // Said once: the writes are lost, as when the file was closed.
        forgetMarks();
    }
}

void DiskTableFile::flushAsIfClosed() noexcept
{
    BufferUpdate update;
    writePendingOrNoteLost();
}

void DiskTableFile::setRecordLayout(RecordLayout layout)
{
    flush();
    BufferUpdate update;
    layout_ = layoutKnown(layout, size_) ? layout : RecordLayout{};
    if (access_ == FileAccess::ReadWrite)
        changed_.assign(unitOf(size_ > 0 ? size_ - 1 : 0) + 1, 0);
    markedBegin_ = 0;
    markedEnd_ = 0;
}

void DiskTableFile::load()
{
    if (image_)
        return;
    auto image = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size_));
    int64_t done = 0;
    while (done < size_) {
        const ssize_t got = ::pread(fd_, image.get() + done, static_cast<size_t>(size_ - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw FatalFileError("cannot read file " + path_ + " at offset " + std::to_string(done));
        done += got;
    }
    image_ = std::move(image);
}

size_t DiskTableFile::unitOf(int64_t offset) const
{
    if (layout_.recordLength == 0)
        return 0;
    if (offset < layout_.firstRecordOffset)
        return 0;
    return 1 + static_cast<size_t>((offset - layout_.firstRecordOffset) / layout_.recordLength);
}

int64_t DiskTableFile::unitBegin(size_t unit) const
{
    if (unit == 0)
        return 0;
    return layout_.firstRecordOffset + static_cast<int64_t>(unit - 1) * layout_.recordLength;
}

int64_t DiskTableFile::unitEnd(size_t unit) const
{
    if (layout_.recordLength == 0)
        return size_;
    const int64_t end = unit == 0 ? layout_.firstRecordOffset
                                  : layout_.firstRecordOffset + static_cast<int64_t>(unit) * layout_.recordLength;
    return end < size_ ? end : size_;
}

void DiskTableFile::refuseWrite(int64_t offset) const
{
    throw FatalFileError("cannot write file " + path_ + " at offset " + std::to_string(offset) +
                         ": opened for reading only");
}

void DiskTableFile::markChanged(int64_t offset, int64_t length)
{
    if (offset >= markedBegin_ && offset + length <= markedEnd_)
        return; // inside the unit marked last, which is still marked
    const size_t first = unitOf(offset);
    const size_t last = unitOf(offset + length - 1);
    changed_[first] = 1;
    for (size_t unit = first + 1; unit <= last; ++unit)
        changed_[unit] = 1;
    pending_ = true;
    markedBegin_ = unitBegin(last);
    markedEnd_ = unitEnd(last);
}

void DiskTableFile::forgetMarks() noexcept
{
    std::fill(changed_.begin(), changed_.end(), 0);
    pending_ = false;
    markedBegin_ = 0;
    markedEnd_ = 0;
}

void DiskTableFile::fillAt(int64_t offset, int64_t length, char byte)
{
    char* at = bytesToChange(offset, length);
    if (at == nullptr)
        return;
    BufferUpdate update;
    std::memset(at, byte, static_cast<size_t>(length));
    markChanged(offset, length);
}

bool DiskTableFile::writePending() noexcept
{
    // Every unit written is unmarked, so the next write marks its unit again.
    markedBegin_ = 0;
    markedEnd_ = 0;
    const size_t units = changed_.size();
    size_t unit = 0;
    while (unit < units) {
        if (!changed_[unit]) {
            ++unit;
            continue;
        }
        size_t end = unit;
        while (end < units && changed_[end])
            ++end;
        const int64_t begin = unitBegin(unit);
        const int64_t stop = unitEnd(end - 1);
        if (stop > begin && !writeAll(fd_, image_.get() + begin, stop - begin, begin))
            return false;
        for (size_t k = unit; k < end; ++k)
            changed_[k] = 0;
        unit = end;
    }
    pending_ = false;
    return true;
}

void DiskTableFile::flush()
{
    if (!pending_ || writePending())
        return;
    const int error = errno;
    // The exception says it; the writes are lost, so the close that follows
    // has nothing left to write and nothing to say again.
    forgetMarks();
    throw FatalFileError("cannot write file " + path_ + ": " + std::strerror(error));
}

std::unique_ptr<DiskTableFile> openDiskTableFile(const std::string& path, FileAccess access, RecordLayout layout)
{
    // Opened without blocking: a FIFO or a device in a table's place would
    // otherwise hold the run in open() until someone else opens its far end.
    const int flags = (access == FileAccess::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0)
        throw FatalFileError("cannot open file " + path + ": " + std::strerror(errno));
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
    return std::make_unique<DiskTableFile>(path, fd, access, layout, static_cast<int64_t>(info.st_size));
}

void DiskTableFile::writePendingBeforeExit() noexcept
{
    if (pending_)
        writePending();
}

} // namespace netcalc
