// A file's contents read and replaced all at once: how a program writes an output that replaces
// one file of the user's (an export, a settings file, a page metafile, a print into a file). A
// scheme's save, which replaces its file and its tables together, is a journaled transaction of its
// own (editor/data/journal); both make their temporaries the same way (NewFile.h). The
// new contents go to a temporary file in the same directory, which is flushed to disk and only
// then renamed over the target, so that a write that fails (a full disk, a file size limit, a
// killed process) leaves the old file byte for byte as it was and no temporary behind.
//
// The target keeps what it was: the permissions (and, where the process may, the owner and group)
// of an existing file; a new file gets the permissions any new file gets (0666 less the umask);
// a symbolic link stays a link and the file it names is replaced. Only a regular file (or none)
// is replaced: a directory, a device or a pipe in the target's place is refused, and so is a link
// the kernel's protected-symlinks rule would not follow (another user's link in a sticky folder
// every user may write to, such as /tmp), whether or not that rule is switched on
// (SharedFolderLinks.h holds the rule).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tevra {

// A replacement of one file under way: the temporary file beside the target that takes the new
// contents, either through write() or from a writer that opens files by name (a printer writing
// into temporaryPath()). Nothing reaches the target before commit(); an object destroyed
// uncommitted removes its temporary.
class FileReplacement {
public:
    // Creates the temporary file; opened() says whether that worked, error() why not.
    explicit FileReplacement(const std::filesystem::path& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool opened() const { return descriptor_ >= 0; }
    // The readable reason of the first failure, naming the target.
    const std::string& error() const { return error_; }
    // Where the new contents go until commit().
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Appends bytes to the temporary; false (with the reason) when a byte was refused.
    bool write(std::string_view bytes);
    // Flushes the temporary to disk and renames it over the target. False with the reason when
    // anything failed or failed before; the target is then as it was and the temporary is gone.
    bool commit();

private:
    // Gives the replacement up: the temporary goes, the target stays.
    void discard();
    bool fail(const std::string& what, int errorNumber);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    std::string error_;
};

// Replaces `path` with `bytes` through a FileReplacement. True on success; otherwise false with
// a readable reason in `error`, and the old file as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// The symbolic link on the way to `target` that a replacement refuses to follow (another user's
// link in a sticky folder every user may write to); none when there is none. For a message that
// says why a replacement was refused.
std::optional<std::filesystem::path> refusedLinkOf(const std::filesystem::path& target);

// The line a failure box adds when that refusal is why `target` was not replaced (UTF-8); empty
// when the replacement was not refused for a link.
std::string refusedLinkReason(const std::filesystem::path& target);

// Every byte of a regular file, read in a few large reads; nothing when it is not a regular file
// or a read fails.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace tevra
