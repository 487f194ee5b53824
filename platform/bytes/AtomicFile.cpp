// Whole-file reads, and file replacement through a temporary file beside the target and rename(2).
#include "platform/bytes/AtomicFile.h"

#include "platform/bytes/NewFile.h"
#include "platform/bytes/SharedFolderLinks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra {

namespace {

// Tries at names for the temporary before giving up: a name is taken only when another
// replacement beside the same target is under way at the same moment.
constexpr int kTemporaryNameTries = 64;

std::string describe(const std::string& what, const std::filesystem::path& path, int errorNumber)
{
    return what + " " + path.string() + ": " + std::strerror(errorNumber);
}

// The target with the symbolic links the shared folders' rule permits followed (SharedFolderLinks.h),
// so that a link stays a link and the file it names is what is replaced, made when it does not
// exist yet; `refused` names a link the rule refuses, and the path then is that link's.
std::filesystem::path followLinks(const std::filesystem::path& path, std::optional<std::filesystem::path>& refused)
{
    std::string refusedLink;
    std::filesystem::path followed = followPermittedLinks(path.string(), refusedLink);
    if (!refusedLink.empty())
        refused = refusedLink;
    return followed;
}

// ".<name>.<twelve random digits>" in the target's directory: hidden, never a name a user chose,
// and none another process could make ready in advance.
std::filesystem::path temporaryName(const std::filesystem::path& target)
{
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    return dir / ("." + target.filename().string() + "." + randomDigits(12));
}

// Best effort: a replaced file keeps its owner and group where the process may give them (the
// group of a shared folder's file, say); where it may not, the replacement is still made.
void keepOwner(int descriptor, const struct stat& existing)
{
    if (existing.st_uid == ::geteuid() && existing.st_gid == ::getegid())
        return;
    if (::fchown(descriptor, existing.st_uid, existing.st_gid) != 0 && existing.st_gid != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid);
    }
}

// Closes the descriptor whatever way the read ends.
class ReadDescriptor {
public:
    explicit ReadDescriptor(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileReplacement::FileReplacement(const std::filesystem::path& target)
{
    std::optional<std::filesystem::path> refusedLink;
    target_ = followLinks(target, refusedLink);
    if (refusedLink) {
        error_ = "cannot replace " + target.string() + ": " + refusedLinkError(refusedLink->string());
        return;
    }
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        fail("cannot replace", errno);
        return;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        error_ = "cannot replace " + target_.string() + ": not a regular file";
        return;
    }
    for (int attempt = 0; attempt < kTemporaryNameTries && descriptor_ < 0; ++attempt) {
        temporary_ = temporaryName(target_);
        // A new file gets the permissions every new file of the user gets (the umask, a folder's
        // default ACL); an existing one keeps its own below.
        descriptor_ = createNewFile(temporary_.string());
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (descriptor_ < 0) {
        const int reason = errno;
        temporary_.clear();
        fail("cannot create a temporary file beside", reason);
        return;
    }
    if (exists) {
        keepOwner(descriptor_, existing);
        ::fchmod(descriptor_, existing.st_mode & 07777);
    }
}

FileReplacement::~FileReplacement()
{
    discard();
}

bool FileReplacement::write(std::string_view bytes)
{
    if (!opened())
        return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail("cannot write", errno);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FileReplacement::commit()
{
    if (!opened())
        return false;
    // On disk before anything names it: after a power loss a rename may survive while the
    // contents it names do not.
    if (::fsync(descriptor_) != 0)
        return fail("cannot write", errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        return fail("cannot write", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return fail("cannot replace", errno);
    temporary_.clear();
    // Best effort: the rename itself on disk, so that a power loss right after a reported save
    // cannot bring the old file back.
    syncDirectoryOf(target_.string());
    return true;
}

void FileReplacement::discard()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool FileReplacement::fail(const std::string& what, int errorNumber)
{
    if (error_.empty())
        error_ = describe(what, target_, errorNumber);
    discard();
    return false;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error)
{
    FileReplacement replacement(path);
    if (replacement.write(bytes) && replacement.commit())
        return true;
    error = replacement.error();
    return false;
}

std::optional<std::filesystem::path> refusedLinkOf(const std::filesystem::path& target)
{
    std::optional<std::filesystem::path> refused;
    followLinks(target, refused);
    return refused;
}

std::string refusedLinkReason(const std::filesystem::path& target)
{
    const std::optional<std::filesystem::path> link = refusedLinkOf(target);
    if (!link)
        return {};
    return "Файл " + link->string() +
           " - символическая ссылка другого пользователя в общей папке: файл, на который она указывает, не "
           "заменяется.";
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path)
{
    const ReadDescriptor file(path);
    struct stat status {};
    if (file.fd() < 0 || ::fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    // The size is a first guess only: the file may grow or shrink while it is read.
    std::string bytes(static_cast<size_t>(status.st_size) + 1, '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(file.fd(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace tevra
