// A storage that writes every file a save creates into the save's journal before it creates it,
// so that a save killed at any moment leaves no file the next open cannot tell for its own. A save
// makes its files only where nothing stood: a file or link of that name it did not make itself is
// never opened, truncated or noted (a noted file is the save's to remove).
#pragma once

#include "editor/data/journal/SaveJournal.h"

#include "tevra/dbf/file_io.h"

namespace tevra::storage {

class JournaledStorage : public dbf::Storage {
public:
    JournaledStorage(dbf::Storage& files, SaveJournal& journal) : files_(files), journal_(journal) {}

    std::unique_ptr<dbf::FileIo> open(const std::string& path, bool writable) override
    {
        return files_.open(path, writable);
    }
    std::unique_ptr<dbf::FileIo> open_unfollowed(const std::string& path, dbf::FileStatus& found) override
    {
        return files_.open_unfollowed(path, found);
    }
    // None when something the save did not make stands at the name, or the journal could not take
    // the name: the file is not made. A file the save made is its own to make again (an index
    // built anew).
    std::unique_ptr<dbf::FileIo> create(const std::string& path) override
    {
        if (journal_.Made(path))
            return files_.create(path);
        dbf::FileStatus there;
        files_.open_unfollowed(path, there);
        if (there.present || !journal_.NoteMade(path))
            return nullptr;
        return files_.create_new(path);
    }
    std::unique_ptr<dbf::FileIo> create_new(const std::string& path) override { return create(path); }
    std::string find(const std::string& path) override { return files_.find(path); }
    bool remove(const std::string& path) override { return files_.remove(path); }
    bool rename(const std::string& from, const std::string& to) override { return files_.rename(from, to); }
    bool sync_directory_of(const std::string& path) override { return files_.sync_directory_of(path); }
    std::vector<dbf::DirectoryEntry> list(const std::string& directory) override { return files_.list(directory); }

private:
    dbf::Storage& files_;
    SaveJournal& journal_;
};

} // namespace tevra::storage
