// Positioned byte access to one table file: the only way the engine touches
// a table. Reads and writes address single fields at byte offsets; a write
// never changes the file's length, and reading or writing outside the file
// is a fatal file error. The in-memory variant serves tests and fuzzing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace netcalc {

class ByteFile {
public:
    virtual ~ByteFile() = default;
    virtual const std::string& name() const = 0;
    virtual int64_t size() const = 0;
    // Both throw FatalFileError when the range lies outside the file.
    virtual std::string readAt(int64_t offset, int64_t length) = 0;
    virtual void writeAt(int64_t offset, const std::string& bytes) = 0;
};

enum class FileAccess { ReadOnly, ReadWrite };

// Opens a regular file on disk without blocking; throws FatalFileError when
// it cannot be opened or is not a regular file (a FIFO, a directory, ...).
std::unique_ptr<ByteFile> openDiskFile(const std::string& path, FileAccess access);

class MemoryFile : public ByteFile {
public:
    MemoryFile(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& name() const override { return name_; }
    int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
    std::string readAt(int64_t offset, int64_t length) override;
    void writeAt(int64_t offset, const std::string& bytes) override;
    const std::string& bytes() const { return bytes_; }

private:
    std::string name_;
    std::string bytes_;
};

} // namespace netcalc
