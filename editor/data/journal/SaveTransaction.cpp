// A save as one transaction over its journal: stage, push (sync, commit, rename, finish), or revert.
#include "editor/data/journal/SaveTransaction.h"

#include "editor/common/Paths.h"
#include "editor/data/journal/JournalNames.h"

namespace tevra::storage {

namespace {

// Forces each staged file that is to take a name to the disk: after a power loss a rename may
// survive while data not yet written does not. False when one is missing or its sync failed.
bool syncSources(dbf::Storage& storage, const std::vector<JournalRename>& renames)
{
    for (const auto& [from, to] : renames) {
        std::unique_ptr<dbf::FileIo> file = storage.open(from, false);
        if (file == nullptr || !file->sync())
            return false;
    }
    return true;
}

// Renames each staged file over its target, in order, and forces the directory to the disk;
// false when a rename failed (the others are still done).
bool applyRenames(dbf::Storage& storage, const std::vector<JournalRename>& renames)
{
    bool renamed = true;
    for (const auto& [from, to] : renames)
        renamed = storage.rename(from, to) && renamed;
    if (!renames.empty())
        storage.sync_directory_of(renames.front().second);
    return renamed;
}

} // namespace

SaveTransaction::SaveTransaction(dbf::Storage& storage, std::unique_ptr<SaveJournal> journal)
    : storage_(storage), journal_(std::move(journal)), files_(storage, *journal_)
{}

std::unique_ptr<SaveTransaction> SaveTransaction::Begin(dbf::Storage& storage, const std::string& subject)
{
    std::unique_ptr<SaveJournal> journal = SaveJournal::Begin(storage, subject);
    if (journal == nullptr)
        return nullptr;
    return std::unique_ptr<SaveTransaction>(new SaveTransaction(storage, std::move(journal)));
}

SaveTransaction::~SaveTransaction()
{
    // A committed journal whose renames are not all done stays for the next open.
    if (state_ == State::Staging)
        Revert();
}

std::string SaveTransaction::StageFile(const std::string& target, std::string_view bytes)
{
    const std::string staged = GetFileDir(target) + NewStagedFileName();
    std::unique_ptr<dbf::FileIo> file = files_.create(staged);
    if (file == nullptr)
        return "";
    // Push forces it to the disk before anything names it.
    const bool written = file->write_at(0, bytes.data(), bytes.size()) && file->size() == bytes.size();
    file.reset();
    if (written)
        return staged;
    storage_.remove(staged);
    return "";
}

bool SaveTransaction::Push(const std::vector<JournalRename>& renames)
{
    if (state_ != State::Staging)
        return false;
    if (!syncSources(storage_, renames) || !journal_->Commit(renames)) {
        Revert();
        return false;
    }
    // Committed: should this process die now, the next open of the subject does the renames left.
    state_ = State::Committed;
    if (!applyRenames(storage_, renames))
        return false;
    journal_->Finish();
    state_ = State::Closed;
    return true;
}

void SaveTransaction::Revert()
{
    if (state_ != State::Staging)
        return;
    journal_->Abandon();
    state_ = State::Closed;
}

} // namespace tevra::storage
