// A table file on disk as the engine uses it: the whole file is read with
// one read on first access and kept in memory; reads are served from there
// and writes change the copy and mark their records. `flush` writes every
// changed record back once, in file order, adjacent records in one write.
// The table routines flush at the end of their table's step, so another
// program sees a table's bytes at the same moments as when every field went
// to the file at once. The file flushes itself when it is closed (also while
// an exception unwinds), and writes what it still holds when a signal ends
// the process (fatal_exit_flush.h).
//
// The copy is only right while nothing else writes the file during a run,
// which the engine assumes throughout: it takes no locks.
#pragma once

#include "engine/tables/byte_file.h"
#include "engine/tables/few_bytes_copy.h"
#include "engine/tables/fatal_exit_flush.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace netcalc {

class DiskTableFile final : public ByteFile, private PendingWritesOwner {
public:
    // Takes over the open descriptor of a regular file of `size` bytes.
    DiskTableFile(std::string path, int fd, FileAccess access, RecordLayout layout, int64_t size);
    ~DiskTableFile() override;
    DiskTableFile(const DiskTableFile&) = delete;
    DiskTableFile& operator=(const DiskTableFile&) = delete;

    const std::string& name() const override { return path_; }
    // The length at opening: writes never change it, and nothing else
    // writes the file during a run.
    int64_t size() const override { return size_; }
    // Inline: every field a step reads comes here through its channel.
    std::string_view viewAt(int64_t offset, int64_t length) override
    {
        checkFileRange(path_, size_, offset, length, "read");
        if (!image_)
            load();
        return std::string_view(image_.get() + offset, static_cast<size_t>(length));
    }
    // Inline as well: every field a step writes comes here. A field of the
    // record written last is only copied; the first field of another record
    // marks its record out of line.
    void writeAt(int64_t offset, std::string_view bytes) override
    {
        const auto length = static_cast<int64_t>(bytes.size());
        char* at = bytesToChange(offset, length);
        if (at == nullptr)
            return;
        BufferUpdate update;
        copyFewBytes(at, bytes.data(), bytes.size());
        if (offset < markedBegin_ || offset + length > markedEnd_)
            markChanged(offset, length);
    }
    void fillAt(int64_t offset, int64_t length, char byte) override;
    void flush() override;
    // What closing the file does to its pending records, the file staying
    // open: they are written; a failure is said on standard error and noted
    // as lost writes (see fatal_exit_flush.h), since nothing can throw here.
    void flushAsIfClosed() noexcept;
    // Where the records lie, once the header has been read (writes pending
    // are written first).
    void setRecordLayout(RecordLayout layout);

private:
    void writePendingBeforeExit() noexcept override;
    void load();
    [[noreturn, gnu::cold, gnu::noinline]] void refuseWrite(int64_t offset) const;
    // The bytes a write of `length` at `offset` changes, after the checks
    // every write makes; null for an empty write.
    char* bytesToChange(int64_t offset, int64_t length)
    {
        checkFileRange(path_, size_, offset, length, "write");
        if (access_ != FileAccess::ReadWrite)
            refuseWrite(offset);
        if (length == 0)
            return nullptr;
        if (!image_)
            load();
        return image_.get() + offset;
    }
    void markChanged(int64_t offset, int64_t length);
    // Unmarks every unit: their changes are not to be written.
    void forgetMarks() noexcept;
    size_t unitOf(int64_t offset) const;
    int64_t unitBegin(size_t unit) const;
    int64_t unitEnd(size_t unit) const;
    // Writes the changed records; false (errno set) when the file refused
    // them. Only system calls that are safe in a signal handler, no memory
    // allocated.
    bool writePending() noexcept;
    void writePendingOrNoteLost() noexcept;

    std::string path_;
    int fd_;
    FileAccess access_;
    RecordLayout layout_;
    int64_t size_;
    // The file's bytes, read on first access (not cleared first: every byte
    // is read over).
    std::unique_ptr<char[]> image_;
    // One flag per record, plus one for the header in front of them (or a
    // single flag for the whole file when the layout is unknown).
    std::vector<unsigned char> changed_;
    bool pending_ = false;
    // The byte range of the unit marked last: a step writes a record's
    // fields one after another, and only the first of them needs the
    // division that finds its unit. Empty when nothing is marked.
    int64_t markedBegin_ = 0;
    int64_t markedEnd_ = 0;
};

// Opens a regular file on disk without blocking; throws FatalFileError when
// it cannot be opened or is not a regular file (a FIFO, a directory, ...).
std::unique_ptr<DiskTableFile> openDiskTableFile(const std::string& path, FileAccess access, RecordLayout layout = {});

} // namespace netcalc
