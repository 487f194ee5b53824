// The journal of a save (a scheme's, or a table's rebuild) and the recovery of a save a kill
// interrupted.
//
// Layout: the line "Tevraed save journal", one phase byte ('S' staging, 'C' committed) and a line
// break, then entries, each a tag byte, the decimal length of its text, ':', the text and a line
// break: 'F' the subject's name, 'M' a file the save makes, 'R' and 'T' a rename's source and
// target. Names are within the journal's directory. An entry a kill cut short ends the reading;
// the renames are complete on the disk before the phase byte turns.
#include "editor/data/journal/SaveJournal.h"

#include "editor/common/IdGenerator.h"
#include "editor/common/Paths.h"
#include "platform/bytes/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace tevra::storage {

namespace {

constexpr std::string_view kMagic = "Tevraed save journal\n";
constexpr char kStaging = 'S';
constexpr char kCommitted = 'C';

std::string entry(char tag, const std::string& text)
{
    return tag + std::to_string(text.size()) + ":" + text + "\n";
}

std::string nameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// "~" + digits + ".sav": the names journals get.
bool looksLikeJournalName(const std::string& name)
{
    constexpr std::string_view ending = ".sav";
    if (name.size() <= 1 + ending.size() || name[0] != '~' || !name.ends_with(ending))
        return false;
    const std::string digits = name.substr(1, name.size() - 1 - ending.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// True when `path` exists under exactly that name (Storage::find also matches other letter cases).
bool existsExactly(dbf::Storage& storage, const std::string& path)
{
    return storage.find(path) == path;
}

void removeIfThere(dbf::Storage& storage, const std::string& path)
{
    if (existsExactly(storage, path))
        storage.remove(path);
}

std::string readAll(dbf::FileIo& file)
{
    std::string bytes(static_cast<size_t>(file.size()), '\0');
    bytes.resize(file.read_at(0, bytes.data(), bytes.size()));
    return bytes;
}

bool isOneOf(const std::string& name, const std::vector<std::string>& subjects)
{
    const std::string upper = asciiToUpper(name);
    return std::any_of(subjects.begin(), subjects.end(),
                       [&upper](const std::string& subject) { return asciiToUpper(subject) == upper; });
}

// Acts on one journal in `directory` whose subject is one of `subjects`.
void recoverOne(dbf::Storage& storage, const std::string& directory, const std::string& journalPath,
                const std::vector<std::string>& subjects)
{
    std::unique_ptr<dbf::FileIo> file = storage.open(journalPath, false);
    if (file == nullptr || !file->try_hold_whole_file())
        return; // a save that is still running holds it
    const SaveJournalContents journal = ParseSaveJournal(readAll(*file));
    if (journal.headCutShort) {
        // A kill while the journal's head was written: the save had made nothing else yet.
        file.reset();
        storage.remove(journalPath);
        return;
    }
    if (!journal.valid || !isOneOf(journal.subject, subjects))
        return;
    if (journal.committed)
        for (const auto& [from, to] : journal.renames)
            if (existsExactly(storage, directory + from))
                storage.rename(directory + from, directory + to);
    for (const std::string& made : journal.made)
        removeIfThere(storage, directory + made);
    storage.sync_directory_of(journalPath);
    file.reset();
    storage.remove(journalPath);
    storage.sync_directory_of(journalPath);
}

} // namespace

SaveJournalContents ParseSaveJournal(const std::string& bytes)
{
    SaveJournalContents journal;
    if (!bytes.starts_with(kMagic)) {
        journal.headCutShort = kMagic.starts_with(bytes);
        return journal;
    }
    if (bytes.size() < kMagic.size() + 2) {
        journal.headCutShort =
            bytes.size() == kMagic.size() || bytes[kMagic.size()] == kStaging; // the head is written staging
        return journal;
    }
    if (bytes[kMagic.size() + 1] != '\n')
        return journal;
    const char phase = bytes[kMagic.size()];
    if (phase != kStaging && phase != kCommitted)
        return journal;
    journal.committed = phase == kCommitted;
    std::string pendingSource;
    bool hasSource = false;
    size_t at = kMagic.size() + 2;
    while (at < bytes.size()) {
        const char tag = bytes[at];
        const size_t colon = bytes.find(':', at + 1);
        if (colon == std::string::npos)
            break;
        size_t length = 0;
        const auto [end, error] = std::from_chars(bytes.data() + at + 1, bytes.data() + colon, length);
        if (error != std::errc() || end != bytes.data() + colon || length > bytes.size() - colon - 1 ||
            colon + 1 + length >= bytes.size() || bytes[colon + 1 + length] != '\n')
            break; // cut short by a kill
        const std::string text = bytes.substr(colon + 1, length);
        at = colon + 2 + length;
        if (tag == 'F') {
            journal.subject = text;
        } else if (tag == 'M') {
            journal.made.push_back(text);
        } else if (tag == 'R') {
            pendingSource = text;
            hasSource = true;
        } else if (tag == 'T' && hasSource) {
            journal.renames.emplace_back(pendingSource, text);
            hasSource = false;
        } else {
            break;
        }
    }
    journal.valid = !journal.subject.empty();
    journal.headCutShort = !journal.valid && !journal.committed && journal.made.empty() && journal.renames.empty();
    return journal;
}

SaveJournal::SaveJournal(dbf::Storage& storage, std::string directory, std::string path,
                         std::unique_ptr<dbf::FileIo> file)
    : storage_(storage), directory_(std::move(directory)), path_(std::move(path)), file_(std::move(file))
{}

SaveJournal::~SaveJournal() = default; // a journal neither finished nor abandoned stays for the next open

std::unique_ptr<SaveJournal> SaveJournal::Begin(dbf::Storage& storage, const std::string& subject)
{
    const std::string directory = GetFileDir(subject);
    const std::string path = directory + "~" + std::to_string(GenerateID()) + ".sav";
    std::unique_ptr<dbf::FileIo> file = storage.create(path);
    if (file == nullptr)
        return nullptr;
    // Held before anything is written, so that no recovery takes it for a killed save's.
    const std::string head = std::string(kMagic) + kStaging + "\n" + entry('F', nameOf(subject));
    if (!file->try_hold_whole_file() || !file->write_at(0, head.data(), head.size()) || !file->sync() ||
        !storage.sync_directory_of(path)) {
        file.reset();
        storage.remove(path);
        return nullptr;
    }
    return std::unique_ptr<SaveJournal>(new SaveJournal(storage, directory, path, std::move(file)));
}

bool SaveJournal::append(const std::string& bytes)
{
    return file_ != nullptr && file_->write_at(file_->size(), bytes.data(), bytes.size()) && file_->sync();
}

bool SaveJournal::NoteMade(const std::string& path)
{
    if (GetFileDir(path) != directory_)
        return true;
    const std::string name = nameOf(path);
    if (std::find(made_.begin(), made_.end(), name) != made_.end())
        return true;
    if (!append(entry('M', name)))
        return false;
    made_.push_back(name);
    return true;
}

bool SaveJournal::Commit(const std::vector<JournalRename>& renames)
{
    std::string entries;
    for (const auto& [from, to] : renames) {
        if (GetFileDir(from) != directory_ || GetFileDir(to) != directory_)
            return false;
        entries += entry('R', nameOf(from)) + entry('T', nameOf(to));
    }
    const char committed = kCommitted;
    return append(entries) && file_->write_at(kMagic.size(), &committed, 1) && file_->sync();
}

void SaveJournal::removeJournal()
{
    file_.reset();
    storage_.remove(path_);
    storage_.sync_directory_of(path_);
}

void SaveJournal::removeMade()
{
    for (const std::string& made : made_)
        removeIfThere(storage_, directory_ + made);
}

void SaveJournal::Finish()
{
    removeMade();
    removeJournal();
}

void SaveJournal::Abandon()
{
    removeMade();
    removeJournal();
}

bool ApplyRenames(dbf::Storage& storage, const std::vector<JournalRename>& renames)
{
    bool renamed = true;
    for (const auto& [from, to] : renames)
        renamed = storage.rename(from, to) && renamed;
    if (!renames.empty())
        storage.sync_directory_of(renames.front().second);
    return renamed;
}

void RecoverInterruptedSaves(dbf::Storage& storage, const std::string& schemeFile)
{
    RecoverInterruptedJournals(storage, GetFileDir(schemeFile), {nameOf(schemeFile)});
}

void RecoverInterruptedJournals(dbf::Storage& storage, const std::string& directory,
                                const std::vector<std::string>& subjects)
{
    std::error_code error;
    std::vector<std::string> journals;
    for (const auto& item : std::filesystem::directory_iterator(directory.empty() ? "." : directory, error)) {
        const std::string name = item.path().filename().string();
        if (looksLikeJournalName(name) && item.is_regular_file(error))
            journals.push_back(directory + name);
    }
    std::sort(journals.begin(), journals.end()); // older saves first
    for (const std::string& journal : journals)
        recoverOne(storage, directory, journal, subjects);
}

bool SyncStagedTable(dbf::Storage& storage, const std::string& temporary)
{
    for (const char* extension : {".dbf", ".cdx"}) {
        std::unique_ptr<dbf::FileIo> file = storage.open(temporary + extension, true);
        if (file != nullptr && !file->sync())
            return false;
    }
    return true;
}

} // namespace tevra::storage
