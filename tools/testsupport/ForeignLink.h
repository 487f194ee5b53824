// A symbolic link as another user would put it in a shared folder (like /tmp): the folder made
// with the given mode and owner, the link owned by the given user. Only root can give a link or a
// folder to another user, so the tests that use it run as root (as CI does) and skip otherwise.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tevra::testing {

// The uid of user nobody, the other user of these tests.
inline constexpr uid_t kNobodyUid = 65534;

// Makes `folder` (mode `folderMode`, owned by `folderOwner`) and in it the link `name` pointing at
// `target`, owned by `linkOwner`. The link's path, or "" with the reason in `error` when the
// process may not hand them over.
inline std::filesystem::path plantLink(const std::filesystem::path& folder, mode_t folderMode, uid_t folderOwner,
                                       const std::string& name, const std::filesystem::path& target, uid_t linkOwner,
                                       std::string& error)
{
    std::filesystem::create_directory(folder);
    const std::filesystem::path link = folder / name;
    std::filesystem::create_symlink(target, link);
    if (::chmod(folder.c_str(), folderMode) != 0 || ::chown(folder.c_str(), folderOwner, static_cast<gid_t>(-1)) != 0 ||
        ::lchown(link.c_str(), linkOwner, static_cast<gid_t>(-1)) != 0) {
        error = "cannot hand " + link.string() + " or its folder to another user";
        return {};
    }
    return link;
}

// Another user's link `name` to `target` in a sticky folder every user may write to, as /tmp is.
inline std::filesystem::path plantForeignLinkInSharedFolder(const std::filesystem::path& folder,
                                                            const std::string& name,
                                                            const std::filesystem::path& target, std::string& error)
{
    return plantLink(folder, 01777, ::geteuid(), name, target, kNobodyUid, error);
}

} // namespace tevra::testing
