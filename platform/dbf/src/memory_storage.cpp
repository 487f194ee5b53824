// Files held in memory: the storage of in-memory tests and of the fuzz targets.
#include "tevra/dbf/file_io.h"

#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tevra::dbf {
namespace {

// MemoryFile works on a string that it shares with MemoryStorage's map. Writes through one handle
// are seen by every other handle and by later opens of the same name, and they survive a rename
// because the shared bytes move with the map entry.
class MemoryFile : public FileIo {
public:
    // Writability belongs to each handle, so one set of bytes can be open read-only and writable
    // at the same time.
    MemoryFile(std::shared_ptr<std::string> bytes, bool writable) : bytes_(std::move(bytes)), writable_(writable) {}

    std::size_t read_at(std::uint64_t offset, void* buffer, std::size_t size) override
    {
        // A read at or past the end returns 0 rather than failing. With 10 bytes held, a read at
        // offset 10 gives 0.
        if (offset >= bytes_->size())
            return 0;
        // A read that runs past the end is cut short. With 10 bytes held, asking for 8 at offset 6
        // copies and returns 4.
        std::size_t n = std::min<std::uint64_t>(size, bytes_->size() - offset);
        std::memcpy(buffer, bytes_->data() + offset, n);
        return n;
    }

    bool write_at(std::uint64_t offset, const void* data, std::size_t size) override
    {
        // A read-only handle refuses the write and leaves the bytes as they were.
        if (!writable_)
            return false;
        // A write beyond the end grows the string and fills any gap with NULs. With 10 bytes held,
        // writing 3 at offset 12 leaves 15 bytes, and bytes 10 and 11 are zero.
        if (offset + size > bytes_->size())
            bytes_->resize(offset + size, '\0');
        std::memcpy(bytes_->data() + offset, data, size);
        return true;
    }

    std::uint64_t size() override { return bytes_->size(); }
    bool truncate(std::uint64_t size) override
    {
        // Truncation does not check writable_. It shrinks the string or grows it with NULs.
        bytes_->resize(size, '\0');
        return true;
    }
    // No other process can reach these bytes, so every range lock is granted at once and unlock
    // does nothing. Two handles on one name never conflict.
    bool lock(std::uint64_t, std::uint64_t, bool) override { return true; }
    void unlock(std::uint64_t, std::uint64_t) override {}
    bool writable() const override { return writable_; }
    bool sync() override { return true; }
    bool try_hold_whole_file() override { return true; } // no other program reaches memory
    void release_whole_file() override {}

private:
    std::shared_ptr<std::string> bytes_;
    bool writable_;
};

} // namespace

// An unknown name gives nullptr and no file is made.
std::unique_ptr<FileIo> MemoryStorage::open(const std::string& path, bool writable)
{
    auto it = files_.find(path);
    if (it == files_.end())
        return nullptr;
    return std::make_unique<MemoryFile>(it->second, writable);
}

// Memory holds regular files of this user only.
std::unique_ptr<FileIo> MemoryStorage::open_unfollowed(const std::string& path, FileStatus& found)
{
    auto it = files_.find(path);
    if (it == files_.end()) {
        found = {};
        return nullptr;
    }
    // The four values fill present, regular, size and ownedByThisUser, the same as status_of fills
    // them for a disk file.
    found = {true, true, it->second->size(), true};
    // A file is its bytes' holder, whatever its names.
    found.inode = reinterpret_cast<std::uintptr_t>(it->second.get());
    // This handle is always read-only, whatever the caller goes on to do.
    return std::make_unique<MemoryFile>(it->second, false);
}

std::unique_ptr<FileIo> MemoryStorage::create(const std::string& path)
{
    // An existing name gets fresh empty bytes. Handles still open on the old bytes keep them but
    // no longer reach the name.
    auto bytes = std::make_shared<std::string>();
    files_[path] = bytes;
    return std::make_unique<MemoryFile>(bytes, true);
}

std::unique_ptr<FileIo> MemoryStorage::create_new(const std::string& path)
{
    // An existing name gives nullptr; otherwise this behaves exactly as create.
    if (files_.count(path) != 0)
        return nullptr;
    return create(path);
}

std::string MemoryStorage::find(const std::string& path)
{
    // An exact match wins before any case-insensitive one. An empty string means no match.
    if (files_.count(path))
        return path;
    // The map keeps names in byte order: of several matches the first in byte
    // order wins, the rule of the disk lookup (tevra::findFileCaseInsensitive).
    for (const auto& [name, bytes] : files_)
        if (equalsIgnoreAsciiCase(name, path))
            return name;
    return "";
}

bool MemoryStorage::remove(const std::string& path)
{
    // Returns false for an unknown name. Handles already open keep their bytes.
    return files_.erase(path) != 0;
}

bool MemoryStorage::rename(const std::string& from, const std::string& to)
{
    // An unknown source gives false. An existing target is replaced by the assignment below, and
    // its old bytes stay only with handles already open on them.
    auto it = files_.find(from);
    if (it == files_.end())
        return false;
    auto bytes = it->second;
    files_.erase(it);
    files_[to] = std::move(bytes);
    return true;
}

bool MemoryStorage::sync_directory_of(const std::string&)
{
    return true;
}

std::vector<DirectoryEntry> MemoryStorage::list(const std::string& directory)
{
    // An empty directory lists top-level names. "dir" and "dir/" both become the prefix "dir/".
    const std::string prefix = directory.empty() || directory.ends_with('/') ? directory : directory + "/";
    std::vector<DirectoryEntry> entries; // the map keeps them in byte order
    for (const auto& [path, bytes] : files_) {
        // This skips names outside the directory, the prefix itself and anything in a
        // subdirectory. With "dir/a", "dir/sub/b" and "other" held, listing "dir" gives only "a".
        if (!path.starts_with(prefix) || path.size() == prefix.size() ||
            path.find('/', prefix.size()) != std::string::npos)
            continue;
        // Every entry is a regular file owned by this user.
        entries.push_back({path.substr(prefix.size()), true, bytes->size(), true});
    }
    return entries;
}

std::string& MemoryStorage::bytes(const std::string& path)
{
    // Gives tests direct access to the bytes. An absent name, or a slot holding null, gets an
    // empty file.
    auto& slot = files_[path];
    if (!slot)
        slot = std::make_shared<std::string>();
    return *slot;
}

} // namespace tevra::dbf
