// Files on disk whose every changing operation is counted, for a child process that kills itself
// at a chosen one: the operation numbered `killAt` is not done, the process is killed with
// SIGKILL instead (0: none is). The letters of the operations done are kept in order: c create,
// w write, t truncate, s sync, r rename, d remove, y directory sync. Opens, reads, lookups and
// locks are not counted.
#pragma once

#include "tevra/dbf/file_io.h"

#include <csignal>
#include <memory>
#include <string>

namespace tevra::testing {

class KillingStorage : public dbf::Storage {
public:
    explicit KillingStorage(long killAt) : killAt_(killAt) {}

    // Counts one operation; the one numbered killAt never happens.
    void step(char kind)
    {
        ++count_;
        kinds_ += kind;
        if (count_ == killAt_)
            std::raise(SIGKILL);
    }

    std::unique_ptr<dbf::FileIo> open(const std::string& path, bool writable) override
    {
        return wrap(dbf::disk_storage().open(path, writable));
    }
    std::unique_ptr<dbf::FileIo> open_unfollowed(const std::string& path, dbf::FileStatus& found) override
    {
        return wrap(dbf::disk_storage().open_unfollowed(path, found));
    }
    std::unique_ptr<dbf::FileIo> create(const std::string& path) override
    {
        step('c');
        return wrap(dbf::disk_storage().create(path));
    }
    std::string find(const std::string& path) override { return dbf::disk_storage().find(path); }
    bool remove(const std::string& path) override
    {
        step('d');
        return dbf::disk_storage().remove(path);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        step('r');
        return dbf::disk_storage().rename(from, to);
    }
    bool sync_directory_of(const std::string& path) override
    {
        step('y');
        return dbf::disk_storage().sync_directory_of(path);
    }
    std::vector<dbf::DirectoryEntry> list(const std::string& directory) override
    {
        return dbf::disk_storage().list(directory);
    }

    long count() const { return count_; }
    const std::string& kinds() const { return kinds_; }

private:
    class CountedFile : public dbf::FileIo {
    public:
        CountedFile(std::unique_ptr<dbf::FileIo> file, KillingStorage& owner) : file_(std::move(file)), owner_(owner) {}
        std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) override
        {
            return file_->read_at(offset, buffer, size);
        }
        bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
        {
            owner_.step('w');
            return file_->write_at(offset, data, size);
        }
        std::uint64_t size() override { return file_->size(); }
        bool truncate(std::uint64_t size) override
        {
            owner_.step('t');
            return file_->truncate(size);
        }
        bool lock(std::uint64_t start, std::uint64_t length, bool exclusive) override
        {
            return file_->lock(start, length, exclusive);
        }
        void unlock(std::uint64_t start, std::uint64_t length) override { file_->unlock(start, length); }
        bool writable() const override { return file_->writable(); }
        bool sync() override
        {
            owner_.step('s');
            return file_->sync();
        }
        bool try_hold_whole_file() override { return file_->try_hold_whole_file(); }
        void release_whole_file() override { file_->release_whole_file(); }

    private:
        std::unique_ptr<dbf::FileIo> file_;
        KillingStorage& owner_;
    };

    std::unique_ptr<dbf::FileIo> wrap(std::unique_ptr<dbf::FileIo> file)
    {
        return file == nullptr ? nullptr : std::make_unique<CountedFile>(std::move(file), *this);
    }

    long killAt_;
    long count_ = 0;
    std::string kinds_;
};

} // namespace tevra::testing
