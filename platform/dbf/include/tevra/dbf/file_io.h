// The small I/O interface every file access of the engine goes through.
//
// `FileIo` is one open file: positioned reads and writes, size, truncation
// and byte-range locks. `Storage` opens, creates and lists files by path. The POSIX
// storage works on disk with fcntl open-file-description locks; the memory
// storage keeps files in memory, for tests and fuzzing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tevra::dbf {

class FileIo {
public:
    virtual ~FileIo() = default;
    // Reads up to `size` bytes at `offset`; returns how many were read.
    virtual std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) = 0;
    // Writes all bytes at `offset`; false when the write did not complete.
    virtual bool write_at(std::uint64_t offset, const void* data, std::size_t size) = 0;
    virtual std::uint64_t size() = 0;
    virtual bool truncate(std::uint64_t size) = 0;
    // Non-blocking lock of [start, start + length); exclusive or shared.
    // False when another open file holds a conflicting lock.
    virtual bool lock(std::uint64_t start, std::uint64_t length, bool exclusive) = 0;
    virtual void unlock(std::uint64_t start, std::uint64_t length) = 0;
    virtual bool writable() const = 0;
    // Forces the bytes written so far onto the disk (fsync); false when that failed.
    virtual bool sync() = 0;
    // The whole-file hold (flock) the calculation engine keeps on each table
    // for its run and the viewer while it loads a set: taken exclusively
    // without waiting, false while another open file holds it.
    virtual bool try_hold_whole_file() = 0;
    virtual void release_whole_file() = 0;

    // Reads exactly `size` bytes; false when the file is shorter.
    bool read_exact(std::uint64_t offset, void* buffer, std::size_t size)
    {
        return read_at(offset, buffer, size) == size;
    }
};

// A file found in a directory by Storage::list, as it stands there: a symbolic link is not
// followed (it is no regular file).
struct DirectoryEntry {
    std::string name; // within the directory
    bool regular = false;
    std::uint64_t size = 0;
    bool ownedByThisUser = false; // its owner is the process's effective user
};

// What a file opened by Storage::open_unfollowed is (the open file itself, fstat), or, when none
// was opened, what stands at the path (a symbolic link not followed).
struct FileStatus {
    bool present = false; // something of that name is there
    bool regular = false; // a regular file: no link, directory, FIFO or device
    std::uint64_t size = 0;
    bool ownedByThisUser = false; // its owner is the process's effective user
    // Which file it is: two statuses of the same device and inode are of one file, whatever its
    // names.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool sameFileAs(const FileStatus& other) const
    {
        return present && other.present && device == other.device && inode == other.inode;
    }
};

class Storage {
public:
    virtual ~Storage() = default;
    // Opens an existing file; nullptr when it does not exist or cannot be opened.
    virtual std::unique_ptr<FileIo> open(const std::string& path, bool writable) = 0;
    // Opens for reading the file named `path` itself, for a file another user may have put or
    // swapped there, to be checked before a byte of it is read: a symbolic link of that name is
    // not followed and a FIFO or device not waited on. `found` tells what the opened file is, or
    // what stands there when none is opened. The file only when it is a regular one; nullptr
    // otherwise (`found.present` false when there is nothing of that name).
    virtual std::unique_ptr<FileIo> open_unfollowed(const std::string& path, FileStatus& found) = 0;
    // Creates (or truncates) a file for reading and writing.
    virtual std::unique_ptr<FileIo> create(const std::string& path) = 0;
    // Creates a file for reading and writing only when nothing of that name is there (no file, no
    // link): a temporary file never opens what someone put at its name. nullptr otherwise.
    virtual std::unique_ptr<FileIo> create_new(const std::string& path) = 0;
    // The path of an existing file, looked up without regard to ASCII letter
    // case within its directory when the exact name does not exist; of several
    // matches the first in byte order (tevra::findFileCaseInsensitive); "" when none.
    virtual std::string find(const std::string& path) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Gives the file `from` the name `to` in one step, replacing a file of that name.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // Forces the directory holding `path` onto the disk, so that a file created or renamed
    // there survives a power loss with its name.
    virtual bool sync_directory_of(const std::string& path) = 0;
    // The entries of `directory` ("" the working directory, with or without its trailing '/'),
    // in byte order of their names; none when it cannot be read.
    virtual std::vector<DirectoryEntry> list(const std::string& directory) = 0;
};

// Files on disk.
class PosixStorage : public Storage {
public:
    std::unique_ptr<FileIo> open(const std::string& path, bool writable) override;
    std::unique_ptr<FileIo> open_unfollowed(const std::string& path, FileStatus& found) override;
    std::unique_ptr<FileIo> create(const std::string& path) override;
    std::unique_ptr<FileIo> create_new(const std::string& path) override;
    std::string find(const std::string& path) override;
    bool remove(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool sync_directory_of(const std::string& path) override;
    std::vector<DirectoryEntry> list(const std::string& directory) override;
};

// The process-wide disk storage that the convenience calls use.
Storage& disk_storage();

// Files in memory, keyed by exact path. Locks always succeed.
class MemoryStorage : public Storage {
public:
    std::unique_ptr<FileIo> open(const std::string& path, bool writable) override;
    std::unique_ptr<FileIo> open_unfollowed(const std::string& path, FileStatus& found) override;
    std::unique_ptr<FileIo> create(const std::string& path) override;
    std::unique_ptr<FileIo> create_new(const std::string& path) override;
    std::string find(const std::string& path) override;
    bool remove(const std::string& path) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool sync_directory_of(const std::string& path) override;
    // Every file is a regular one of this user.
    std::vector<DirectoryEntry> list(const std::string& directory) override;

    // Direct access to a file's bytes (created empty when missing).
    std::string& bytes(const std::string& path);
    bool contains(const std::string& path) const { return files_.count(path) != 0; }

private:
    std::map<std::string, std::shared_ptr<std::string>> files_;
};

} // namespace tevra::dbf
