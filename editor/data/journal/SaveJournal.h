// The journal of a save that replaces files by renames: a scheme saved (its file and the tables
// carried along), or a table rebuilt on opening (its ".dbf" and ".cdx" made anew). A small file in
// the directory saved to, named "~" + a new identifier + ".sav", that names the file the save is
// of (its subject: the scheme file, or the table's ".dbf"), every file the save makes there before
// the save makes it, and, once all of them are on the disk, the renames that put them in place. It
// is written before the first staged file and removed after the last rename, and the process holds
// it for the save, so a save killed at any moment leaves it behind (a save writes it through
// SaveTransaction, which holds the steps in their order):
// - still staging: the files it names are the save's own unfinished copies; the next open of the
//   subject removes them, and the old files stand as they were;
// - committed (one byte turned after every rename was written down): the next open of the subject
//   does the renames that are left, so the new files stand complete.
// Only files a journal names are ever removed, and only a journal of the subject being opened or
// saved that no running save holds is acted on; a file that merely looks like a staging file is
// left alone.
//
// A journal is a file anyone can put beside a scheme (a folder copied from a colleague or an
// archive), so the recovery trusts none: one is acted on only when it is a plain file of this
// user no larger than kMaxSaveJournalBytes (as listed, and as opened without following a link),
// reads whole and well formed, and names only files of its own directory that its subject's save
// may touch (the subject's own files exactly as the directory names them, and the staging names
// saves make, see JournalNames.h, each a regular file of this user where it is there). Any other
// is acted on in no part: it stays where it is, and the engineer is told of it once (a file of
// this user that does not begin as a journal does is no journal at all, and is left alone
// without a word).
#pragma once

#include "tevra/dbf/file_io.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tevra::storage {

// A journal is a few hundred bytes: a file named like one that is larger is not read.
inline constexpr std::uint64_t kMaxSaveJournalBytes = 64 * 1024;

// A staged file and the name it takes, both within the journal's directory.
using JournalRename = std::pair<std::string, std::string>;

class SaveJournal {
public:
    // Writes a journal beside `subject` (the path of the ".wgrf" saved to, or of the table's ".dbf")
    // and holds it; none when it cannot be written (nothing is left then).
    static std::unique_ptr<SaveJournal> Begin(dbf::Storage& storage, const std::string& subject);
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // Writes down, on the disk, that the save is about to make the file `path`; false when that
    // could not be written (the save must not make it then). A path outside the journal's
    // directory, or one noted already, needs nothing.
    bool NoteMade(const std::string& path);
    // Whether the save has noted the file `path` as one it makes.
    bool Made(const std::string& path) const;
    // Writes down the renames (full paths in the journal's directory), then turns the journal to
    // committed; false when either did not reach the disk (the journal still says staging).
    bool Commit(const std::vector<JournalRename>& renames);
    // The renames are done: the files it made that took no name (a copy only read from) are
    // removed, and the journal with them.
    void Finish();
    // The save gives up before its commit: every file it made that is still there is removed, and
    // the journal with them. The same removal as Finish: before the renames every file it made
    // is still there.
    void Abandon() { Finish(); }

    const std::string& Path() const { return path_; }

private:
    SaveJournal(dbf::Storage& storage, std::string directory, std::string path, std::unique_ptr<dbf::FileIo> file);
    bool append(const std::string& bytes);

    dbf::Storage& storage_;
    std::string directory_; // with its trailing '/'
    std::string path_;
    std::unique_ptr<dbf::FileIo> file_;
    std::vector<std::string> made_; // names within the directory
};

// Finishes or rolls back every save of `schemeFile` that a kill interrupted (see above), and
// removes the journals and staging files it names. Called before a scheme is opened and before it
// is saved to. Nothing when there is none. A committed journal whose rename fails stays with its
// staged files for the next open, and the engineer is told which file was not renamed and why.
void RecoverInterruptedSaves(dbf::Storage& storage, const std::string& schemeFile);
// The same for the journals in `directory` (with its trailing '/') whose subject is one of
// `subjects` (names within the directory, letter case aside): called before tables are opened,
// with their ".dbf" names, for their rebuilds.
void RecoverInterruptedJournals(dbf::Storage& storage, const std::string& directory,
                                const std::vector<std::string>& subjects);

// The journal's bytes, parsed: what a save wrote down so far. `valid` is false for a file that is
// not a journal (then nothing else is set either), and for one whose head a kill cut short
// (`headCutShort`: empty, or the head's beginning only; the save had made nothing else then).
// `cutShort`: the bytes end inside an entry, as a kill while it was written leaves them (the entry
// does not count). `malformed`: a journal's beginning followed by bytes no save writes (binary, an
// entry out of its place); the entries before them are read all the same.
struct SaveJournalContents {
    bool valid = false;
    bool headCutShort = false;
    bool cutShort = false;
    bool malformed = false;
    bool committed = false;
    std::string subject;                // its name within the directory
    std::vector<std::string> made;      // names within the directory
    std::vector<JournalRename> renames; // names within the directory
};
SaveJournalContents ParseSaveJournal(const std::string& bytes);

} // namespace tevra::storage
