// A storage that counts the reads made of the files it opens, as strace counts a program's preads:
// the tests that show a visit of a whole table reads a block of records at a time, not a record
// (or a field) per read.
#pragma once

#include "platform/bytes/AsciiCase.h"
#include "platform/dbf/testsupport/forwarding_storage.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::dbf::testing {

class ReadCountingStorage : public ForwardingStorage {
public:
    ReadCountingStorage() = default;
    explicit ReadCountingStorage(Storage& target) : ForwardingStorage(target) {}

    // The reads since the last reset of the files whose path ends with `ending` in any letter case
    // (any file when it is empty; ".dbf" the tables, ".cdx" their indexes) that asked for at least
    // `min_bytes`.
    int reads(std::string_view ending = "", std::size_t min_bytes = 0) const
    {
        int count = 0;
        for (const Read& read : *reads_)
            if (read.size >= min_bytes && tevra::asciiToLower(read.path).ends_with(tevra::asciiToLower(ending)))
                ++count;
        return count;
    }
    void reset() { reads_->clear(); }

private:
    struct Read {
        std::string path;
        std::size_t size;
    };

    class CountingFile : public ForwardingFile {
    public:
        CountingFile(std::unique_ptr<FileIo> file, std::string path, std::shared_ptr<std::vector<Read>> reads)
            : ForwardingFile(std::move(file)), path_(std::move(path)), reads_(std::move(reads))
        {}
        std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) override
        {
            reads_->push_back(Read{path_, size});
            return ForwardingFile::read_at(offset, buffer, size);
        }

    private:
        std::string path_;
        std::shared_ptr<std::vector<Read>> reads_;
    };

    std::unique_ptr<FileIo> wrap(std::unique_ptr<FileIo> file, const std::string& path) override
    {
        return std::make_unique<CountingFile>(std::move(file), path, reads_);
    }

    // Shared with the files, which may outlive this storage's last look at them.
    std::shared_ptr<std::vector<Read>> reads_ = std::make_shared<std::vector<Read>>();
};

} // namespace tevra::dbf::testing
