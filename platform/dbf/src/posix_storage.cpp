// Disk files for the engine: pread/pwrite, fcntl open-file-description locks and flock holds.
//
// Open-file-description locks belong to one open file, not to the process, so
// closing another descriptor of the same file never drops them, and two tables
// open on one file conflict as two programs would.
#include "tevra/dbf/file_io.h"

#include "platform/bytes/FileLookup.h"
#include "platform/bytes/NewFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra::dbf {
namespace {

// Each handle owns its descriptor and closes it on destruction. The open-file-description locks
// taken through it go with that close.
class PosixFile : public FileIo {
public:
    PosixFile(int fd, bool writable) : fd_(fd), writable_(writable) {}
    ~PosixFile() override { ::close(fd_); }

    // pread may return fewer bytes than asked, so the read loops and retries EINTR. It stops at
    // end of file (0) or on an error, and returns the count so far, so a short count is how
    // callers see either case.
    std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) override
    {
        std::size_t done = 0;
        auto* out = static_cast<char*>(buffer);
        while (done < size) {
            ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    // Any error or zero-byte write returns false, and part of the data may already be on disk.
    bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
    {
        std::size_t done = 0;
        const auto* in = static_cast<const char*>(data);
        while (done < size) {
            ssize_t n = ::pwrite(fd_, in + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    std::uint64_t size() override
    {
        struct stat st {};
        // If fstat fails the size reads as 0, the same as an empty file.
        if (::fstat(fd_, &st) != 0)
            return 0;
        return static_cast<std::uint64_t>(st.st_size);
    }

    bool truncate(std::uint64_t size) override { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

    // F_OFD_SETLK never waits: a conflicting range fails at once, and lock_with_retry does the
    // waiting. F_WRLCK on a descriptor opened read-only fails, so an exclusive lock needs a
    // writable handle.
    bool lock(std::uint64_t start, std::uint64_t length, bool exclusive) override
    {
        struct flock fl {};
        fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(start);
        fl.l_len = static_cast<off_t>(length);
        return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
    }

    // The result is ignored, and unlocking a range that is not held is no error.
    void unlock(std::uint64_t start, std::uint64_t length) override
    {
        struct flock fl {};
        fl.l_type = F_UNLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = static_cast<off_t>(start);
        fl.l_len = static_cast<off_t>(length);
        ::fcntl(fd_, F_OFD_SETLK, &fl);
    }

    bool writable() const override { return writable_; }

    bool sync() override { return ::fsync(fd_) == 0; }

    // flock holds are a separate kind from the fcntl ranges above. With LOCK_NB, a file already
    // held fails at once instead of blocking.
    bool try_hold_whole_file() override { return ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    void release_whole_file() override { ::flock(fd_, LOCK_UN); }

private:
    int fd_;
    bool writable_;
};

// Ownership compares with the effective user id. Device and inode identify the file whatever name
// reached it.
FileStatus status_of(const struct stat& st)
{
    FileStatus status{true, S_ISREG(st.st_mode), static_cast<std::uint64_t>(st.st_size), st.st_uid == ::geteuid()};
    status.device = static_cast<std::uint64_t>(st.st_dev);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    return status;
}

// stat follows links, so a link to a regular file counts as existing.
bool file_exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::unique_ptr<FileIo> PosixStorage::open(const std::string& path, bool writable)
{
    // This open follows links. Anything that is not a regular file, such as a directory or device,
    // is closed and refused after opening.
    int fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, writable);
}

std::unique_ptr<FileIo> PosixStorage::open_unfollowed(const std::string& path, FileStatus& found)
{
    // found is reset first, so each failure path reports absent unless it sets something.
    found = {};
    struct stat st {};
    // O_NOFOLLOW: a link of that name is refused (ELOOP), not opened; O_NONBLOCK: a FIFO put there
    // opens at once instead of waiting for a writer. What is checked is the file opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Told only, never read: what stands there, a link as itself.
        if (::lstat(path.c_str(), &st) == 0)
            found = status_of(st);
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        // The name was opened but could not be described, so it is only known to be present.
        found.present = true;
        return nullptr;
    }
    found = status_of(st);
    // found keeps the status of what stands there, so the caller learns why nothing was opened.
    if (!found.regular) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, false);
}

std::unique_ptr<FileIo> PosixStorage::create(const std::string& path)
{
    // An existing file is emptied, and a link at the name is followed. Mode 0666 is narrowed by
    // the umask.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixFile>(fd, true);
}

std::unique_ptr<FileIo> PosixStorage::create_new(const std::string& path)
{
    const int fd = createNewFile(path);
    if (fd < 0)
        return nullptr;
    return std::make_unique<PosixFile>(fd, true);
}

std::string PosixStorage::find(const std::string& path)
{
    if (file_exists(path))
        return path;
    std::size_t slash = path.rfind('/');
    // The name is split into directory and name. "/a.dbf" gives "/" and "a.dbf", because the max
    // keeps the root slash. "a.dbf" gives "." and "a.dbf". "x/y/a.DBF" gives "x/y" and "a.DBF".
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto found = findFileCaseInsensitive(dir, name);
    if (!found)
        return "";
    const std::string candidate =
        (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + found->filename().string();
    return file_exists(candidate) ? candidate : "";
}

bool PosixStorage::remove(const std::string& path)
{
    // unlink removes only the name; descriptors still open keep the file.
    return ::unlink(path.c_str()) == 0;
}

bool PosixStorage::rename(const std::string& from, const std::string& to)
{
    // POSIX rename replaces an existing target in one step.
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool PosixStorage::sync_directory_of(const std::string& path)
{
    return syncDirectoryOf(path);
}

std::vector<DirectoryEntry> PosixStorage::list(const std::string& directory)
{
    std::vector<DirectoryEntry> entries;
    // An empty directory means the current one. A directory that cannot be opened gives an empty
    // list.
    DIR* folder = ::opendir(directory.empty() ? "." : directory.c_str());
    if (folder == nullptr)
        return entries;
    while (const dirent* item = ::readdir(folder)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        DirectoryEntry entry;
        entry.name = name;
        struct stat st {};
        // A link is described as itself. If fstatat fails, the entry keeps DirectoryEntry's
        // defaults for regular, size and owner.
        if (::fstatat(::dirfd(folder), item->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            const FileStatus status = status_of(st);
            entry.regular = status.regular;
            entry.size = status.size;
            entry.ownedByThisUser = status.ownedByThisUser;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(folder);
    // Byte order here matches MemoryStorage's map, so both storages list names in the same order.
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

Storage& disk_storage()
{
    // One function-local instance is shared by every caller and made on the first call.
    static PosixStorage storage;
    return storage;
}

} // namespace tevra::dbf
