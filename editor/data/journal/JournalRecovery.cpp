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

// Why the journal's file, as the directory lists it, is not to be read; none when it may be.
std::optional<std::string> fileFault(const dbf::DirectoryEntry& entry)
{
    if (!entry.regular)
        return JournalNotPlainFileReason();
    if (!entry.ownedByThisUser)
        return JournalOfAnotherUserReason();
    if (entry.size > kMaxSaveJournalBytes)
        return JournalTooLargeReason();
    return std::nullopt;
}

// Does the renames a committed journal has left, tables before the scheme file as written down.
// The first that fails stops them: the journal and the staged files stay for the next open, and
// the engineer is told which file was not renamed and why.
bool finishRenames(dbf::Storage& storage, const std::string& directory, const std::string& journalPath,
                   const SaveJournalContents& journal)
{
    for (const auto& [from, to] : journal.renames) {
        if (storage.find(directory + from) != directory + from)
            continue; // renamed before the kill
        errno = 0;
        if (!storage.rename(directory + from, directory + to)) {
            const int error = errno;
            storage.sync_directory_of(journalPath);
            currentUiServices().showError(kJournalCaption,
                                          JournalRenameFailedText(directory + journal.subject, directory + from,
                                                                  directory + to, error, journalPath));
            return false;
        }
    }
    return true;
}

// Acts on one journal of `directory` whose subject is one of `subjects`.
void recoverOne(dbf::Storage& storage, const std::string& directory, const dbf::DirectoryEntry& entry,
                const std::vector<std::string>& subjects)
{
    const std::string journalPath = directory + entry.name;
    if (const std::optional<std::string> fault = fileFault(entry)) {
        tellRefused(journalPath, *fault);
        return;
    }
    std::unique_ptr<dbf::FileIo> file = storage.open(journalPath, false);
    if (file == nullptr || !file->try_hold_whole_file())
        return; // gone, or a save that is still running holds it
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
    if (journal.committed && !finishRenames(storage, directory, journalPath, journal))
        return;
    for (const std::string& made : journal.made)
        if (storage.find(directory + made) == directory + made)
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
