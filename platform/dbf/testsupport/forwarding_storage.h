// A storage and a file that pass every call on, for the tests that change one or two calls of the
// I/O interface: to make one fail, count or log them, or act at a chosen moment. A test derives
// from them and overrides only what it changes; a call the interface gains is passed on here alone.
#pragma once

#include "tevra/dbf/file_io.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevra::dbf::testing {

// A file that passes every call on to the file it wraps.
class ForwardingFile : public FileIo {
public:
    explicit ForwardingFile(std::unique_ptr<FileIo> file) : file_(std::move(file)) {}

    std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) override
    {
        return file_->read_at(offset, buffer, size);
    }
    bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
    {
        return file_->write_at(offset, data, size);
    }
    std::uint64_t size() override { return file_->size(); }
    bool truncate(std::uint64_t size) override { return file_->truncate(size); }
    bool lock(std::uint64_t start, std::uint64_t length, bool exclusive) override
    {
        return file_->lock(start, length, exclusive);
    }
    void unlock(std::uint64_t start, std::uint64_t length) override { file_->unlock(start, length); }
    bool writable() const override { return file_->writable(); }
    bool sync() override { return file_->sync(); }
    bool try_hold_whole_file() override { return file_->try_hold_whole_file(); }
    void release_whole_file() override { file_->release_whole_file(); }

private:
    std::unique_ptr<FileIo> file_;
};

// A storage that passes every call on to another one, the disk unless told; each file it opens or
// creates is handed out through `wrap`, where a test puts it into a file of its own.
class ForwardingStorage : public Storage {
public:
    ForwardingStorage() : ForwardingStorage(disk_storage()) {}
    explicit ForwardingStorage(Storage& target) : target_(target) {}

    std::unique_ptr<FileIo> open(const std::string& path, bool writable) override
    {
        return wrapped(target_.open(path, writable), path);
    }
    std::unique_ptr<FileIo> open_unfollowed(const std::string& path, FileStatus& found) override
    {
        return wrapped(target_.open_unfollowed(path, found), path);
    }
    std::unique_ptr<FileIo> create(const std::string& path) override { return wrapped(target_.create(path), path); }
    std::unique_ptr<FileIo> create_new(const std::string& path) override
    {
        return wrapped(target_.create_new(path), path);
    }
    std::string find(const std::string& path) override { return target_.find(path); }
    bool remove(const std::string& path) override { return target_.remove(path); }
    bool rename(const std::string& from, const std::string& to) override { return target_.rename(from, to); }
    bool sync_directory_of(const std::string& path) override { return target_.sync_directory_of(path); }
    std::vector<DirectoryEntry> list(const std::string& directory) override { return target_.list(directory); }

protected:
    // What the file opened or created at `path` is handed out as (never called for a file that
    // was not opened): the file itself.
    virtual std::unique_ptr<FileIo> wrap(std::unique_ptr<FileIo> file, const std::string& /*path*/) { return file; }

    // The storage the calls are passed on to.
    Storage& target() { return target_; }

private:
    std::unique_ptr<FileIo> wrapped(std::unique_ptr<FileIo> file, const std::string& path)
    {
        return file == nullptr ? nullptr : wrap(std::move(file), path);
    }

    Storage& target_;
};

} // namespace tevra::dbf::testing
