// The rule every program of the complex keeps before it writes a file by name through a symbolic
// link: the kernel's protected-symlinks rule, asked here whether or not the kernel has it switched
// on (fs.protected_symlinks). A link in a sticky folder every user may write to (/tmp, say) is
// followed only when it belongs to this process's user or to the folder's owner. Another user's
// link there is a trap: followed, it would have this program write over whatever file of its user
// the link names, or make a file where the link points and nobody chose to have one. Links
// elsewhere are followed as the system follows them. The outputs that replace a file
// (AtomicFile.h) and the calculation engine's own files (its log) keep it through this one rule.
// Paths as text and POSIX calls only, so that the engine can use it without the C++ library's
// file system code.
#pragma once

#include <string>
#include <sys/types.h>

namespace tevra {

// Where `path` leads once the links the rule permits are followed (a link stays a link; the file
// it names is the one to write), made or not. When a link on the way is refused, its path goes
// into `refused` and is what is returned; `refused` is left empty otherwise.
std::string followPermittedLinks(const std::string& path, std::string& refused);

// Why a refused link was not followed, for a message: "<link> is a symbolic link of another user
// in a folder every user may write to".
std::string refusedLinkError(const std::string& link);

// Opens `path` as open(2) opens it with `flags` and `mode`, following only the links the rule
// permits. The name the links lead to is opened without following a link (O_NOFOLLOW), so a link
// put there after the look is not followed either: the look is made again. Returns the
// descriptor, or -1 with errno set (EACCES for a refused link, as the kernel's rule gives) and
// the reason in `reason`: the refused link (refusedLinkError) or the system's text.
int openFollowingPermittedLinks(const std::string& path, int flags, mode_t mode, std::string& reason);

} // namespace tevra
