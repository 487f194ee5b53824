// Symbolic links followed by the shared folders' rule, and files opened through them.
#include "platform/bytes/SharedFolderLinks.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevra {

namespace {

// As many links in a row as the kernel itself follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;
// Looks made at a name a link keeps coming into between the look and the open: more than that
// is another program working against this one, and the open fails.
constexpr int kMostLooks = 8;

// The folder that holds `path`: "/" for an entry of the root, "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

// Whether the rule forbids following the link `link` (as lstat found it): a link in a sticky
// folder every user may write to, made by a user who is neither this process's nor the folder's
// owner. A folder that cannot be looked at is not trusted.
bool isAnotherUsersLinkInASharedFolder(const std::string& link, const struct stat& linkStatus)
{
    struct stat folder {};
    if (::stat(folderOf(link).c_str(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && linkStatus.st_uid != ::geteuid() && linkStatus.st_uid != folder.st_uid;
}

// The text of the link `link`; false when it cannot be read.
bool readLink(const std::string& link, std::string& named)
{
    char text[PATH_MAX];
    const ssize_t length = ::readlink(link.c_str(), text, sizeof text);
    if (length < 0 || static_cast<std::size_t>(length) == sizeof text)
        return false;
    named.assign(text, static_cast<std::size_t>(length));
    return true;
}

} // namespace

std::string followPermittedLinks(const std::string& path, std::string& refused)
{
    refused.clear();
    std::string current = path;
    for (int links = 0; links < kMostLinksFollowed; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        if (isAnotherUsersLinkInASharedFolder(current, status)) {
            refused = current;
            break;
        }
        std::string named;
        if (!readLink(current, named))
            break;
        // A relative link names a file of its own folder.
        const std::size_t slash = current.rfind('/');
        current = named.starts_with('/') || slash == std::string::npos ? named : current.substr(0, slash + 1) + named;
    }
    return current;
}

std::string refusedLinkError(const std::string& link)
{
    return link + " is a symbolic link of another user in a folder every user may write to";
}

int openFollowingPermittedLinks(const std::string& path, int flags, mode_t mode, std::string& reason)
{
    for (int look = 0; look < kMostLooks; ++look) {
        std::string refused;
        const std::string target = followPermittedLinks(path, refused);
        if (!refused.empty()) {
            reason = refusedLinkError(refused);
            errno = EACCES;
            return -1;
        }
        const int descriptor = ::open(target.c_str(), flags | O_NOFOLLOW, mode);
        if (descriptor >= 0)
            return descriptor;
        // ELOOP: the name is a link now (put there since the look, or the end of a chain longer
        // than the kernel follows): look again.
        if (errno != ELOOP)
            break;
    }
    reason = std::strerror(errno);
    return -1;
}

} // namespace tevra
