// Files on disk whose every changing operation is counted, for a child process that kills itself
// at a chosen one: the operation numbered `killAt` is not done, the process is killed with
// SIGKILL instead (0: none is). The letters of the operations done are kept in order: c create,
// w write, t truncate, s sync, r rename, d remove, y directory sync. Opens, reads, lookups and
// locks are not counted.
#pragma once

#include "platform/dbf/testsupport/forwarding_storage.h"

#include <csignal>
#include <memory>
#include <string>

namespace tevra::testing {

class KillingStorage : public dbf::testing::ForwardingStorage {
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

    std::unique_ptr<dbf::FileIo> create(const std::string& path) override
    {
        step('c');
        return ForwardingStorage::create(path);
    }
    std::unique_ptr<dbf::FileIo> create_new(const std::string& path) override
    {
        step('c');
        return ForwardingStorage::create_new(path);
    }
    bool remove(const std::string& path) override
    {
        step('d');
        return ForwardingStorage::remove(path);
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        step('r');
        return ForwardingStorage::rename(from, to);
    }
    bool sync_directory_of(const std::string& path) override
    {
        step('y');
        return ForwardingStorage::sync_directory_of(path);
    }

    long count() const { return count_; }
    const std::string& kinds() const { return kinds_; }

private:
    class CountedFile : public dbf::testing::ForwardingFile {
    public:
        CountedFile(std::unique_ptr<dbf::FileIo> file, KillingStorage& owner)
            : ForwardingFile(std::move(file)), owner_(owner)
        {}
        bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
        {
            owner_.step('w');
            return ForwardingFile::write_at(offset, data, size);
        }
        bool truncate(std::uint64_t size) override
        {
            owner_.step('t');
            return ForwardingFile::truncate(size);
        }
        bool sync() override
        {
            owner_.step('s');
            return ForwardingFile::sync();
        }

    private:
        KillingStorage& owner_;
    };

    std::unique_ptr<dbf::FileIo> wrap(std::unique_ptr<dbf::FileIo> file, const std::string& /*path*/) override
    {
        return std::make_unique<CountedFile>(std::move(file), *this);
    }

    long killAt_;
    long count_ = 0;
    std::string kinds_;
};

} // namespace tevra::testing
