// The recovery of saves a kill interrupted: each journal beside the subject being opened or saved
// is checked whole before anything is done by it, then finished (committed) or rolled back
// (staging). A journal that fails a check is acted on in no part and told of once.
#include "editor/data/journal/SaveJournal.h"

#include "editor/common/Paths.h"
#include "editor/data/journal/JournalMessages.h"
#include "editor/data/journal/JournalNames.h"
#include "platform/bytes/AsciiCase.h"
#include "platform/ui/UiServices.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

namespace tevra::storage {

namespace {

// Tells the engineer why the journal `path` is left unused: once in the life of the process, for
// the recovery runs on every open and save of the scheme and of each of its tables.
void tellRefused(const std::string& path, const std::string& reason)
{
    static std::mutex guard;
    static std::set<std::string> told;
    {
        const std::lock_guard<std::mutex> lock(guard);
        if (!told.insert(path).second)
            return;
    }
    currentUiServices().showError(kJournalCaption, JournalRefusedText(path, reason));
}

// The file's bytes, or none when it holds more than a journal can.
std::optional<std::string> readJournalBytes(dbf::FileIo& file)
{
    std::string bytes(static_cast<size_t>(kMaxSaveJournalBytes) + 1, '\0');
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
    if (bytes.size() > kMaxSaveJournalBytes)
        return std::nullopt;
    return bytes;
}

bool isOneOf(const std::string& name, const std::vector<std::string>& subjects)
{
    return std::any_of(subjects.begin(), subjects.end(),
                       [&name](const std::string& subject) { return equalsIgnoreAsciiCase(subject, name); });
}

// The first name the journal may not act on, with why; none when all of them are the subject's
// save's own: the files it made and the renames' sources are staging names, the renames' targets
// files of the subject's set.
std::optional<std::string> nameFault(const SaveJournalContents& journal)
{
    const auto outside = [&journal](const std::string& name) {
        return JournalNamesOutsideReason(name, journal.subject);
    };
    for (const std::string& made : journal.made)
        if (!IsPlainFileName(made) || !IsStagingName(made))
            return outside(made);
    for (const auto& [from, to] : journal.renames) {
        if (!IsPlainFileName(from) || !IsStagingName(from))
            return outside(from);
        if (!IsPlainFileName(to) || IsStagingName(to) || !IsOwnFileOf(journal.subject, to))
            return outside(to);
    }
    return std::nullopt;
}

// Why the journal's file is not to be read; none when it may be. Asked of the file as the
// directory lists it, and again of the file opened, for it may have been swapped in between.
std::optional<std::string> journalFileFault(bool regular, bool ownedByThisUser, std::uint64_t size)
{
    if (!regular)
        return JournalNotPlainFileReason();
    if (!ownedByThisUser)
        return JournalOfAnotherUserReason();
    if (size > kMaxSaveJournalBytes)
        return JournalTooLargeReason();
    return std::nullopt;
}

// Whether a staged file the journal names is there, as the file of that name itself (a link
// not followed); `foreign` when what is there is no regular file of this user, which no save
// of this program makes.
struct StagedFile {
    bool present = false;
    bool foreign = false;
};
StagedFile stagedFile(dbf::Storage& storage, const std::string& path)
{
    dbf::FileStatus found;
    storage.open_unfollowed(path, found);
    return {found.present, found.present && !(found.regular && found.ownedByThisUser)};
}

// The first file on the disk the journal may not act on, with why; none when it may act on all
// of them: a rename's target is the file of its set exactly as it is named there (a target in
// another letter case would be made beside it, a second table the scheme never reads), and each
// staged file it would rename or remove is a regular file of this user.
std::optional<std::string> diskFault(dbf::Storage& storage, const std::string& directory,
                                     const SaveJournalContents& journal)
{
    for (const auto& [from, to] : journal.renames) {
        const std::string onDisk = storage.find(directory + to);
        if (!onDisk.empty() && onDisk != directory + to)
            return JournalNamesOtherCaseReason(to, onDisk.substr(directory.size()));
    }
    std::vector<std::string> staged = journal.made;
    for (const auto& [from, to] : journal.renames)
        staged.push_back(from);
    for (const std::string& name : staged)
        if (stagedFile(storage, directory + name).foreign)
            return JournalNamesForeignFileReason(name);
    return std::nullopt;
}

// How the rename of one staged file ended.
enum class StagedRename {
    Done,
    Absent,  // nothing of that name: renamed before the kill
    Foreign, // no regular file of this user stood there at the rename: nothing renamed
    Failed,  // the rename itself failed (errno says why)
};

// Renames a committed journal's staged file over its target only as the file is at that moment,
// for another user who may make files in the folder can put one at the staged name at any time
// (one renamed before a kill leaves the name free): the file of that name, a link not followed, is
// looked at and held open, renamed only when it is a regular file of this user, and the target
// must then hold that very file. When something else took its place in between, the rename is
// undone: what was renamed goes back under the staged name.
StagedRename renameStagedFile(dbf::Storage& storage, const std::string& from, const std::string& to)
{
    dbf::FileStatus checked;
    const std::unique_ptr<dbf::FileIo> held = storage.open_unfollowed(from, checked);
    if (!checked.present)
        return StagedRename::Absent;
    if (!checked.regular || !checked.ownedByThisUser)
        return StagedRename::Foreign;
    errno = 0;
    if (!storage.rename(from, to))
        return StagedRename::Failed;
    dbf::FileStatus renamed;
    storage.open_unfollowed(to, renamed);
    if (renamed.sameFileAs(checked))
        return StagedRename::Done;
    storage.rename(to, from);
    return StagedRename::Foreign;
}

// Does the renames a committed journal has left, tables before the scheme file as written down.
// The first that fails stops them: the journal and the staged files stay for the next open, and
// the engineer is told which file was not renamed and why.
bool finishRenames(dbf::Storage& storage, const std::string& directory, const std::string& journalPath,
                   const SaveJournalContents& journal)
{
    for (const auto& [from, to] : journal.renames) {
        const StagedRename renamed = renameStagedFile(storage, directory + from, directory + to);
        if (renamed == StagedRename::Done || renamed == StagedRename::Absent)
            continue;
        const int error = errno;
        storage.sync_directory_of(journalPath);
        if (renamed == StagedRename::Foreign)
            tellRefused(journalPath, JournalNamesForeignFileReason(from));
        else
            currentUiServices().showError(kJournalCaption,
                                          JournalRenameFailedText(directory + journal.subject, directory + from,
                                                                  directory + to, error, journalPath));
        return false;
    }
    return true;
}

// Acts on one journal of `directory` whose subject is one of `subjects`.
void recoverOne(dbf::Storage& storage, const std::string& directory, const dbf::DirectoryEntry& entry,
                const std::vector<std::string>& subjects)
{
    const std::string journalPath = directory + entry.name;
    if (const std::optional<std::string> fault = journalFileFault(entry.regular, entry.ownedByThisUser, entry.size)) {
        tellRefused(journalPath, *fault);
        return;
    }
    // What is read is the file checked: opened as it stands (a link swapped in since the listing
    // is not followed), and checked again as opened before a byte of it is read.
    dbf::FileStatus opened;
    std::unique_ptr<dbf::FileIo> file = storage.open_unfollowed(journalPath, opened);
    if (!opened.present)
        return; // gone
    if (const std::optional<std::string> fault =
            journalFileFault(opened.regular, opened.ownedByThisUser, opened.size)) {
        tellRefused(journalPath, *fault);
        return;
    }
    if (file == nullptr || !file->try_hold_whole_file())
        return; // not to be opened, or a save that is still running holds it
    const std::optional<std::string> bytes = readJournalBytes(*file);
    if (!bytes) {
        tellRefused(journalPath, JournalTooLargeReason()); // it grew since it was listed
        return;
    }
    const SaveJournalContents journal = ParseSaveJournal(*bytes);
    if (!journal.valid && !journal.headCutShort && !journal.malformed)
        return; // no journal at all: a file of the user's that merely has such a name
    if (journal.headCutShort) {
        // A kill while the journal's head was written: the save had made nothing else yet.
        file.reset();
        storage.remove(journalPath);
        return;
    }
    // The renames are all written down before the phase byte turns: a committed journal whose
    // entries end cut short was not written by a save.
    if (journal.malformed || (journal.committed && journal.cutShort)) {
        tellRefused(journalPath, JournalDamagedReason());
        return;
    }
    if (!IsPlainFileName(journal.subject) || !isOneOf(journal.subject, subjects))
        return; // another file's save
    if (const std::optional<std::string> fault = nameFault(journal)) {
        tellRefused(journalPath, *fault);
        return;
    }
    if (const std::optional<std::string> fault = diskFault(storage, directory, journal)) {
        tellRefused(journalPath, *fault);
        return;
    }
    if (journal.committed && !finishRenames(storage, directory, journalPath, journal))
        return;
    for (const std::string& made : journal.made)
        if (stagedFile(storage, directory + made).present)
            storage.remove(directory + made);
    storage.sync_directory_of(journalPath);
    file.reset();
    storage.remove(journalPath);
    storage.sync_directory_of(journalPath);
}

} // namespace

void RecoverInterruptedSaves(dbf::Storage& storage, const std::string& schemeFile)
{
    RecoverInterruptedJournals(storage, GetFileDir(schemeFile),
                               {std::filesystem::path(schemeFile).filename().string()});
}

void RecoverInterruptedJournals(dbf::Storage& storage, const std::string& directory,
                                const std::vector<std::string>& subjects)
{
    // Listed in byte order of their names, older saves first.
    for (const dbf::DirectoryEntry& entry : storage.list(directory))
        if (IsJournalName(entry.name))
            recoverOne(storage, directory, entry, subjects);
}

} // namespace tevra::storage
