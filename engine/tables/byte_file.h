// Positioned byte access to one table file: the only way the engine touches
// a table. Reads and writes address single fields at byte offsets; a write
// never changes the file's length, and reading or writing outside the file
// is a fatal file error. A disk file is read once and written back at
// `flush` (see disk_table_file.h); the in-memory variant serves tests and
// fuzzing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace netcalc {

class ByteFile {
public:
    virtual ~ByteFile() = default;
    virtual const std::string& name() const = 0;
    virtual int64_t size() const = 0;
    // The bytes where the file keeps them, valid until the file goes (writes
    // change them in place); throws FatalFileError when the range lies
    // outside the file.
    virtual std::string_view viewAt(int64_t offset, int64_t length) = 0;
    virtual void writeAt(int64_t offset, std::string_view bytes) = 0;
    // Writes `length` copies of `byte` (a cleared field) as `writeAt` would.
    virtual void fillAt(int64_t offset, int64_t length, char byte)
    {
        writeAt(offset, std::string(static_cast<size_t>(length > 0 ? length : 0), byte));
    }
    // Puts every byte written so far into the file; throws FatalFileError
    // when the file refuses them. Closing the file flushes it too.
    virtual void flush() = 0;
};

enum class FileAccess { ReadOnly, ReadWrite };

// Where a table's records lie, so that a changed record goes back to the
// file whole and once. A zero record length means "unknown": the file is
// then written back as one piece.
struct RecordLayout {
    int64_t firstRecordOffset = 0;
    int64_t recordLength = 0;
};

// Throws FatalFileError unless `length` bytes from `offset` lie inside a
// file of `fileSize` bytes; `action` ("read", "write") names the access.
[[noreturn]] void outsideFile(const std::string& name, int64_t offset, int64_t length, const char* action);
inline void checkFileRange(const std::string& name, int64_t fileSize, int64_t offset, int64_t length,
                           const char* action)
{
    if (offset < 0 || length < 0 || offset > fileSize || length > fileSize - offset)
        outsideFile(name, offset, length, action);
}

class MemoryFile : public ByteFile {
public:
    MemoryFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& name() const override { return name_; }
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    std::string_view viewAt(int64_t offset, int64_t length) override;
    void writeAt(int64_t offset, std::string_view bytes) override;
    void flush() override {}
    const std::string& bytes() const { return bytes_; }

private:
    std::string name_;
    std::string bytes_;
};

} // namespace netcalc
