// A save that replaces files by renames, as one transaction: the new files are staged beside the
// old ones through Files() (each name written into the save's journal before the file is made),
// then Push() forces every staged file that takes a name to the disk, writes the renames into the
// journal and turns it committed, does the renames and removes the journal with the staged files
// that took no name. A transaction dropped before its commit is reverted: every file it staged is
// removed, and the journal with them, so the old files stand as they were. One committed whose
// renames did not all succeed leaves the journal for the next open of the subject to finish; a
// process killed at any moment leaves a journal that open finishes or rolls back (SaveJournal.h).
// The scheme's save, the fragment's save and a table's rebuild on opening are such transactions.
#pragma once

#include "editor/data/journal/JournaledStorage.h"
#include "editor/data/journal/SaveJournal.h"

#include "tevra/dbf/file_io.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tevra::storage {

class SaveTransaction {
public:
    // Begins the save of `subject` (the ".wgrf" saved to, or the table's ".dbf"): its journal is
    // written beside it; none when the journal cannot be written (nothing is left then).
    static std::unique_ptr<SaveTransaction> Begin(dbf::Storage& storage, const std::string& subject);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    // The files the save stages through: each file made through it is the save's own.
    dbf::Storage& Files() { return files_; }
    // The same over other files of the same disk (the table cache's storage, say).
    JournaledStorage FilesOver(dbf::Storage& files) { return JournaledStorage(files, *journal_); }
    // Writes `bytes` into a new file staged beside `target` (a save's file made anew, the scheme
    // file say) through Files(): its path, for Push to rename over `target`; "" when the file
    // could not be made or did not take every byte (nothing is left of it then).
    std::string StageFile(const std::string& target, std::string_view bytes);

    // Puts the staged files in place: `renames` (full paths in the subject's directory, each a
    // staged file and the name it takes, in the order they are to be done). False when the old
    // files stand (a staged file or the commit did not reach the disk: the transaction is reverted)
    // and when a rename failed after the commit (the journal stays for the next open).
    bool Push(const std::vector<JournalRename>& renames);
    // Gives the save up before its commit: every file it staged is removed, and the journal.
    void Revert();

private:
    SaveTransaction(dbf::Storage& storage, std::unique_ptr<SaveJournal> journal);

    enum class State { Staging, Committed, Closed };

    dbf::Storage& storage_;
    std::unique_ptr<SaveJournal> journal_;
    JournaledStorage files_;
    State state_ = State::Staging;
};

} // namespace tevra::storage
