// The journal of a save (a scheme's, or a table's rebuild): its writing and its reading.
//
// Layout: the line "Tevraed save journal", one phase byte ('S' staging, 'C' committed) and a line
// break, then entries, each a tag byte, the decimal length of its text, ':', the text and a line
// break: 'F' the subject's name (first, once), 'M' a file the save makes, 'R' and 'T' a rename's
// source and target. Names are within the journal's directory. An entry a kill cut short ends the
// reading; the renames are complete on the disk before the phase byte turns.
#include "editor/data/journal/SaveJournal.h"

#include "editor/common/Paths.h"
#include "editor/data/journal/JournalNames.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>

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

void removeIfThere(dbf::Storage& storage, const std::string& path)
{
    if (storage.find(path) == path) // find also answers a file of another letter case
        storage.remove(path);
}

bool isTag(char c)
{
    return c == 'F' || c == 'M' || c == 'R' || c == 'T';
}

// One entry read at `at`: its tag and text, and where the next one begins.
struct Entry {
    char tag = 0;
    std::string text;
    size_t next = 0;
};

// The entry at `at`; none when the bytes end inside it (`cut` is set then) or are no entry there.
std::optional<Entry> readEntry(const std::string& bytes, size_t at, bool& cut)
{
    cut = false;
    const std::string_view rest = std::string_view(bytes).substr(at);
    if (!isTag(rest[0]))
        return std::nullopt;
    const size_t colon = rest.find(':');
    const std::string_view digits = rest.substr(1, colon == std::string_view::npos ? rest.npos : colon - 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (colon == std::string_view::npos) {
        cut = true; // the length was being written
        return std::nullopt;
    }
    size_t length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (digits.empty() || error != std::errc() || length > kMaxSaveJournalBytes)
        return std::nullopt;
    const std::string_view text = rest.substr(colon + 1, length);
    if (colon + 1 + length >= rest.size()) {
        // The text or its line break was being written, unless what there is holds a byte no
        // name does: the rest of another file.
        cut = std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        return std::nullopt;
    }
    if (rest[colon + 1 + length] != '\n')
        return std::nullopt;
    return Entry{rest[0], std::string(text), at + colon + 2 + length};
}

} // namespace

SaveJournalContents ParseSaveJournal(const std::string& bytes)
{
    SaveJournalContents journal;
    if (!bytes.starts_with(kMagic)) {
        journal.headCutShort = kMagic.starts_with(bytes);
        return journal; // else no journal at all, a file of another program
    }
    if (bytes.size() < kMagic.size() + 2) {
        journal.headCutShort =
            bytes.size() == kMagic.size() || bytes[kMagic.size()] == kStaging; // the head is written staging
        journal.malformed = !journal.headCutShort;
        return journal;
    }
    const char phase = bytes[kMagic.size()];
    if (bytes[kMagic.size() + 1] != '\n' || (phase != kStaging && phase != kCommitted)) {
        journal.malformed = true;
        return journal;
    }
    journal.committed = phase == kCommitted;
    std::optional<std::string> pendingSource;
    size_t at = kMagic.size() + 2;
    while (at < bytes.size()) {
        bool cut = false;
        const std::optional<Entry> read = readEntry(bytes, at, cut);
        if (!read) {
            journal.cutShort = cut;
            journal.malformed = !cut;
            break;
        }
        at = read->next;
        const bool first = journal.subject.empty();
        if (read->tag == 'F' && first && !read->text.empty()) {
            journal.subject = read->text;
        } else if (read->tag == 'M' && !first && !pendingSource) {
            journal.made.push_back(read->text);
        } else if (read->tag == 'R' && !first && !pendingSource) {
            pendingSource = read->text;
        } else if (read->tag == 'T' && pendingSource) {
            journal.renames.emplace_back(*pendingSource, read->text);
            pendingSource.reset();
        } else {
            journal.malformed = true; // an entry out of its place
            break;
        }
    }
    if (pendingSource && !journal.malformed)
        journal.cutShort = true; // the rename's target was being written
    journal.valid = !journal.subject.empty();
    journal.headCutShort =
        !journal.valid && !journal.committed && !journal.malformed && journal.made.empty() && journal.renames.empty();
    journal.malformed = journal.malformed || (!journal.valid && !journal.headCutShort);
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
    const std::string path = directory + NewJournalName();
    std::unique_ptr<dbf::FileIo> file = storage.create_new(path);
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

bool SaveJournal::Made(const std::string& path) const
{
    return GetFileDir(path) == directory_ && std::find(made_.begin(), made_.end(), nameOf(path)) != made_.end();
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

void SaveJournal::Finish()
{
    for (const std::string& made : made_)
        removeIfThere(storage_, directory_ + made);
    file_.reset();
    storage_.remove(path_);
    storage_.sync_directory_of(path_);
}

} // namespace tevra::storage
