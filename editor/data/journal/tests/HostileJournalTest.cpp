// Files named like a save's journal that no save of this program wrote, beside a scheme: one
// that names a file outside its folder or outside its scheme's set, one too large to be a journal,
// one cut short or of other bytes, one of another user. The recovery on the next open acts on
// none of them in any part: every file inside and outside the folder keeps its bytes, and the
// engineer is told once, the journal named. And a committed journal whose rename the storage
// refuses stays, with its staged files, for the next open, which finishes it.
#include "editor/data/journal/SaveJournal.h"

#include "platform/dbf/testsupport/forwarding_storage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <pwd.h>
#include <unistd.h>

namespace tevra::storage {
namespace {

namespace fs = std::filesystem;

using Snapshot = std::map<std::string, std::string>;

// Every file under `root` with its bytes (a file larger than a journal can be by its size only),
// every directory and link by its kind.
Snapshot snapshot(const fs::path& root)
{
    Snapshot files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        const std::string name = item.path().lexically_relative(root).string(); // a link as itself
        const fs::file_status status = item.symlink_status();
        if (fs::is_regular_file(status))
            files[name] = fs::file_size(item.path()) > kMaxSaveJournalBytes
                              ? "<" + std::to_string(fs::file_size(item.path())) + " bytes>"
                              : tevra::testing::readWholeFile(item.path());
        else
            files[name] = fs::is_directory(status) ? "<directory>" : "<other>";
    }
    return files;
}

std::string entry(char tag, const std::string& text)
{
    return tag + std::to_string(text.size()) + ":" + text + "\n";
}

std::string head(char phase, const std::string& subject)
{
    return std::string("Tevraed save journal\n") + phase + "\n" + entry('F', subject);
}

// A scheme folder three levels below the test's root, with a scheme, its table, another scheme,
// a file of the folder, a staged table copy and a staged scheme file, and files outside it.
class HostileJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder());
        for (const auto& [name, bytes] :
             std::map<std::string, std::string>{{"DEMO.wgrf", "the scheme"},
                                                {"DEMOtk.dbf", "the scheme's table"},
                                                {"DEMOtk.cdx", "the scheme's table's index"},
                                                {"OTHER.wgrf", "another scheme"},
                                                {"OTHERtk.dbf", "another scheme's table"},
                                                {"payload.txt", "a file of the folder"},
                                                {"~1_0.dbf", "a staged copy of the table"},
                                                {"~1_0.cdx", "a staged copy of the index"},
                                                {"2.tmp", "a staged scheme file"}})
            write(folder() / name, bytes);
        for (const char* name : {"victim_del.txt", "victim_over.txt", "victim_abs.txt"})
            write(dir_.path() / name, std::string("outside: ") + name);
    }

    static void write(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    fs::path folder() const { return dir_.path() / "a" / "b" / "scheme"; }
    // The journal under test: each case of a table has a name of its own, for a journal refused is
    // told of once in the life of the process.
    std::string journal() const { return (folder() / ("~" + std::to_string(100 + journalNumber_) + ".sav")).string(); }

    // The recovery the open of the scheme runs, or, for a table's journal, the one the table
    // cache runs before it opens the table.
    void recover(bool ofTable, dbf::Storage& storage = dbf::disk_storage())
    {
        if (ofTable)
            RecoverInterruptedJournals(storage, folder().string() + "/", {"DEMOtk.dbf"});
        else
            RecoverInterruptedSaves(storage, (folder() / "DEMO.wgrf").string());
    }

    // Nothing changed under the root, and one message, naming the journal, however often the
    // recovery runs.
    void expectActedOnInNoPart(bool ofTable)
    {
        const Snapshot before = snapshot(dir_.path());
        ASSERT_EQ(before.count(fs::relative(journal(), dir_.path()).string()), 1u);
        for (int run = 0; run < 2; ++run) {
            recover(ofTable);
            EXPECT_EQ(snapshot(dir_.path()), before) << "after run " << run;
            ASSERT_EQ(ui_.shown().size(), 1u) << "after run " << run;
            EXPECT_NE(ui_.shown()[0].text.find(journal()), std::string::npos) << ui_.shown()[0].text;
        }
    }

    tevra::testing::TempDir dir_;
    int journalNumber_ = 0;
    ScriptedUiServices ui_;
    ScopedUiServices scopedUi_{ui_};
};

struct HostileCase {
    const char* what;
    bool ofTable; // a table's journal (subject DEMOtk.dbf), else the scheme's
    std::string bytes;
};

TEST_F(HostileJournalTest, AJournalNamingAnythingButItsSchemesFilesIsActedOnInNoPart)
{
    const std::string outside = (dir_.path() / "victim_abs.txt").string();
    const std::vector<HostileCase> cases = {
        {"a file three folders up removed", false, head('S', "DEMO.wgrf") + entry('M', "../../../victim_del.txt")},
        {"a file of the folder renamed over one outside", false,
         head('C', "DEMO.wgrf") + entry('R', "payload.txt") + entry('T', "../../../victim_over.txt")},
        {"a staged copy renamed over a file outside", false,
         head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "../../../victim_over.txt")},
        {"an absolute name", false, head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', outside)},
        {"an absolute name removed", false, head('S', "DEMO.wgrf") + entry('M', outside)},
        {"a name with a backslash", false,
         head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "..\\..\\..\\victim_over.txt")},
        {"another scheme's table", false, head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "OTHERtk.dbf")},
        {"another scheme's file removed", false, head('S', "DEMO.wgrf") + entry('M', "OTHER.wgrf")},
        {"a file outside the set removed", false, head('S', "DEMO.wgrf") + entry('M', "payload.txt")},
        {"the scheme file removed", false, head('S', "DEMO.wgrf") + entry('M', "DEMO.wgrf")},
        {"a table name outside the set", false,
         head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "DEMOxyz.dbf")},
        {"the scheme's table renamed over the scheme file", false,
         head('C', "DEMO.wgrf") + entry('R', "DEMOtk.dbf") + entry('T', "DEMO.wgrf")},
        {"a name with a control character", false, head('S', "DEMO.wgrf") + entry('M', "2.tmp\n")},
        {"the folder's parent as a name", false, head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "..")},
        {"a table's journal renaming over a file outside", true,
         head('C', "DEMOtk.dbf") + entry('R', "~1_0.dbf") + entry('T', "../../../victim_over.txt")},
        {"a table's journal renaming over the scheme file", true,
         head('C', "DEMOtk.dbf") + entry('R', "2.tmp") + entry('T', "DEMO.wgrf")},
        {"a table's journal removing another table", true, head('S', "DEMOtk.dbf") + entry('M', "OTHERtk.dbf")},
        {"a committed journal cut inside its renames", false,
         head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + "T10:DEMOt"},
        {"a committed journal cut after a rename's source", false, head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf")},
        {"binary bytes after a journal's head", false,
         head('S', "DEMO.wgrf") + std::string("\0\x01\xff\xfe", 4) + entry('M', "~1_0.dbf")},
        {"an entry of no journal", false, head('S', "DEMO.wgrf") + entry('X', "~1_0.dbf")},
        {"a second subject", false, head('S', "DEMO.wgrf") + entry('F', "OTHER.wgrf") + entry('M', "OTHER.wgrf")},
        // The set's files are renamed over exactly as they are named on the disk: a target in
        // another letter case would be a second table beside the scheme's, which it never reads.
        {"the scheme's table in other letters", false,
         head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "demotk.dbf")},
        {"the table's index in other letters", true,
         head('C', "DEMOtk.dbf") + entry('R', "~1_0.cdx") + entry('T', "DEMOTK.cdx")},
    };
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        fs::remove_all(dir_.path() / "a");
        SetUp();
        ++journalNumber_;
        ui_.clear();
        write(journal(), hostile.bytes);
        expectActedOnInNoPart(hostile.ofTable);
    }
}

// A file of 4 GB named like a journal (sparse: no byte of it is written) is refused by its size,
// not read.
TEST_F(HostileJournalTest, AFileTooLargeForAJournalIsNotRead)
{
    write(journal(), head('S', "DEMO.wgrf") + entry('M', "~1_0.dbf"));
    fs::resize_file(journal(), std::uint64_t(4) << 30);
    expectActedOnInNoPart(false);
    EXPECT_NE(ui_.shown()[0].text.find("65536"), std::string::npos) << ui_.shown()[0].text;
}

// A journal the recovery would act on (see the next test), owned by another user, is not.
TEST_F(HostileJournalTest, AJournalOfAnotherUserIsActedOnInNoPart)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    write(journal(), head('C', "DEMO.wgrf") + entry('R', "~1_0.dbf") + entry('T', "DEMOtk.dbf"));
    ASSERT_EQ(chown(journal().c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
    expectActedOnInNoPart(false);
}

// What a save of this program leaves is acted on, as before: the checks above refuse only what
// no save writes.
TEST_F(HostileJournalTest, ASavesOwnJournalIsStillFinishedOrRolledBack)
{
    // A table the set did not have yet takes its name as the save gave it.
    write(folder() / "~1_1.dbf", "a new table of the set");
    write(journal(), head('C', "DEMO.wgrf") + entry('M', "~1_0.dbf") + entry('M', "~1_0.cdx") + entry('M', "~1_1.dbf") +
                         entry('M', "2.tmp") + entry('R', "~1_0.dbf") + entry('T', "DEMOtk.dbf") +
                         entry('R', "~1_0.cdx") + entry('T', "DEMOtk.cdx") + entry('R', "~1_1.dbf") +
                         entry('T', "DEMOuch.dbf") + entry('R', "2.tmp") + entry('T', "DEMO.wgrf"));
    recover(false);
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMO.wgrf"), "a staged scheme file");
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMOtk.dbf"), "a staged copy of the table");
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMOtk.cdx"), "a staged copy of the index");
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMOuch.dbf"), "a new table of the set");
    EXPECT_FALSE(fs::exists(folder() / "~1_0.dbf"));

    // A file of other bytes under a journal's name is no journal: the user's own, left alone.
    const std::string binary("\x7f"
                             "ELF\x02\x01\x01\0\0\0\xff\xfe",
                             12);
    write(folder() / "~99.sav", binary);
    recover(false);
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "~99.sav"), binary);

    // A table's rebuild killed while staging: its staged files go, the table stays.
    write(folder() / "3.tmp.dbf", "a rebuilt table");
    write(journal(), head('S', "DEMOtk.dbf") + entry('M', "3.tmp.dbf") + "M9:3.tmp.c");
    recover(true);
    EXPECT_TRUE(ui_.shown().empty()) << ui_.shown()[0].text;
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_FALSE(fs::exists(folder() / "3.tmp.dbf"));
    EXPECT_TRUE(fs::exists(folder() / "OTHERtk.dbf"));
}

// Disk files where, the moment the recovery opens the file `swapped` (after it listed the folder
// and found a plain file of this user there), that file is replaced by what `swap` puts under its
// name, as another user who can write the folder may replace it at any moment.
class SwappingStorage : public dbf::testing::ForwardingStorage {
public:
    SwappingStorage(std::string swapped, std::function<void(const std::string&)> swap)
        : swapped_(std::move(swapped)), swap_(std::move(swap))
    {}
    std::unique_ptr<dbf::FileIo> open(const std::string& path, bool writable) override
    {
        swapIfDue(path);
        return ForwardingStorage::open(path, writable);
    }
    std::unique_ptr<dbf::FileIo> open_unfollowed(const std::string& path, dbf::FileStatus& found) override
    {
        swapIfDue(path);
        return ForwardingStorage::open_unfollowed(path, found);
    }
    bool swapped() const { return done_; }

private:
    void swapIfDue(const std::string& path)
    {
        if (path != swapped_ || done_)
            return;
        done_ = true;
        fs::remove(path);
        swap_(path);
    }

    std::string swapped_;
    std::function<void(const std::string&)> swap_;
    bool done_ = false;
};

// A journal that is a plain file of this user when the folder is listed, swapped before it is
// read for another user's committed journal (in a folder of theirs) that would rename their
// staged table over the scheme's: as a link to it, or, another user's file, linked hard; beside
// the scheme as it opens, and beside the table as the table cache opens it. The journal read is
// the file checked: nothing is renamed, and the engineer is told once.
TEST_F(HostileJournalTest, AJournalSwappedAfterTheListingIsActedOnInNoPart)
{
    const fs::path theirs = dir_.path() / "theirs";
    fs::create_directories(theirs);
    struct Swap {
        const char* what;
        bool ofTable;
        bool hardLinkOfAnotherUser; // else a link
    };
    const std::vector<Swap> swaps = {
        {"a link, the scheme's journal", false, false},
        {"a link, the table's journal", true, false},
        {"a hard link of another user's file", false, true},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        ++journalNumber_;
        const fs::path theirJournal = theirs / ("~" + std::to_string(journalNumber_) + ".sav");
        write(theirJournal, head('C', swap.ofTable ? "DEMOtk.dbf" : "DEMO.wgrf") + entry('M', "~2_0.dbf") +
                                entry('R', "~2_0.dbf") + entry('T', "DEMOtk.dbf"));
        if (swap.hardLinkOfAnotherUser) {
            if (geteuid() != 0) {
                std::cout << "[ SKIPPED  ] " << swap.what << ": only root can give a file to another user\n";
                continue;
            }
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(chown(theirJournal.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
        }
        ui_.clear();
        // Their staged table waits in the scheme's folder; the journal listed is a staging
        // journal of this user's that names nothing yet.
        write(folder() / "~2_0.dbf", "their table");
        write(journal(), head('S', swap.ofTable ? "DEMOtk.dbf" : "DEMO.wgrf"));
        const Snapshot before = snapshot(folder());
        SwappingStorage swapping(journal(), [&](const std::string& path) {
            if (swap.hardLinkOfAnotherUser)
                fs::create_hard_link(theirJournal, path);
            else
                fs::create_symlink(theirJournal, path);
        });
        recover(swap.ofTable, swapping);
        ASSERT_TRUE(swapping.swapped()) << "the recovery never opened the journal";
        EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMOtk.dbf"), "the scheme's table");
        EXPECT_EQ(tevra::testing::readWholeFile(folder() / "~2_0.dbf"), "their table");
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_NE(ui_.shown()[0].text.find(journal()), std::string::npos) << ui_.shown()[0].text;
        // Nothing else changed either: only the journal listed is another file now.
        fs::remove(journal());
        Snapshot expected = before;
        expected.erase(fs::path(journal()).filename().string());
        EXPECT_EQ(snapshot(folder()), expected);
    }
}

// A journal of this user's that a save of this program could have written, whose staged file
// is not the save's: a link to a file elsewhere (renamed over the scheme's table, the table would
// become that file), or a file of another user. Nothing is renamed or removed.
TEST_F(HostileJournalTest, AJournalWhoseStagedFileIsNoneOfThisUsersIsActedOnInNoPart)
{
    struct Case {
        const char* what;
        bool anotherUsersFile;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"a committed journal's staged table a link", false,
         head('C', "DEMO.wgrf") + entry('M', "~7_0.dbf") + entry('R', "~7_0.dbf") + entry('T', "DEMOtk.dbf")},
        {"a staging journal's staged table a link", false, head('S', "DEMO.wgrf") + entry('M', "~7_0.dbf")},
        {"a committed journal's staged table another user's", true,
         head('C', "DEMO.wgrf") + entry('M', "~7_0.dbf") + entry('R', "~7_0.dbf") + entry('T', "DEMOtk.dbf")},
    };
    for (const Case& hostile : cases) {
        SCOPED_TRACE(hostile.what);
        if (hostile.anotherUsersFile && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << hostile.what << ": only root can give a file to another user\n";
            continue;
        }
        fs::remove_all(dir_.path() / "a");
        SetUp();
        ++journalNumber_;
        ui_.clear();
        const fs::path staged = folder() / "~7_0.dbf";
        if (hostile.anotherUsersFile) {
            write(staged, "another user's table");
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(chown(staged.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
        } else {
            fs::create_symlink(dir_.path() / "victim_over.txt", staged);
        }
        write(journal(), hostile.bytes);
        expectActedOnInNoPart(false);
        EXPECT_NE(ui_.shown()[0].text.find("~7_0.dbf"), std::string::npos) << ui_.shown()[0].text;
    }
}

// Disk files where another user who may make files in the folder puts something at the name
// `planted` between the recovery's looks: after the recovery first looked at that name (it held
// nothing, or the save's own staged file), or at the moment the recovery renames from it.
class PlantingStorage : public dbf::testing::ForwardingStorage {
public:
    enum class When { AfterTheFirstLook, AtTheRename };
    PlantingStorage(std::string planted, When when, std::function<void(const std::string&)> plant)
        : planted_(std::move(planted)), when_(when), plant_(std::move(plant))
    {}
    std::unique_ptr<dbf::FileIo> open_unfollowed(const std::string& path, dbf::FileStatus& found) override
    {
        std::unique_ptr<dbf::FileIo> file = ForwardingStorage::open_unfollowed(path, found);
        if (when_ == When::AfterTheFirstLook)
            plantIfDue(path);
        return file;
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        if (when_ == When::AtTheRename)
            plantIfDue(from);
        return ForwardingStorage::rename(from, to);
    }
    bool planted() const { return done_; }

private:
    void plantIfDue(const std::string& path)
    {
        if (path != planted_ || done_)
            return;
        done_ = true;
        fs::remove(path);
        plant_(path);
    }

    std::string planted_;
    When when_;
    std::function<void(const std::string&)> plant_;
    bool done_ = false;
};

// A committed journal whose staged table is renamed only as it is at the rename: a link to a file
// elsewhere (or a file of another user) put at the staged name after the recovery first looked
// there (its first rename done before a kill left the name free; or the save's own staged file
// stood there), or swapped in at the very rename, is never left in the table's place. The file
// the link names keeps its bytes, nothing takes the table's name but the save's own file, the
// journal stays, and the engineer is told which file.
TEST_F(HostileJournalTest, AStagedFilePlantedBetweenTheRecoverysLooksIsNotRenamedOverTheTable)
{
    struct Case {
        const char* what;
        bool stagedThere; // the save's staged table is there (else renamed before the kill)
        PlantingStorage::When when;
        bool anotherUsersFile; // else a link
    };
    const std::vector<Case> cases = {
        {"a link put at a name left free", false, PlantingStorage::When::AfterTheFirstLook, false},
        {"another user's file put at a name left free", false, PlantingStorage::When::AfterTheFirstLook, true},
        {"the staged file replaced by a link after the look", true, PlantingStorage::When::AfterTheFirstLook, false},
        {"the staged file replaced by a link at the rename", true, PlantingStorage::When::AtTheRename, false},
    };
    for (const Case& planting : cases) {
        SCOPED_TRACE(planting.what);
        if (planting.anotherUsersFile && geteuid() != 0) {
            std::cout << "[ SKIPPED  ] " << planting.what << ": only root can give a file to another user\n";
            continue;
        }
        fs::remove_all(dir_.path() / "a");
        SetUp();
        ++journalNumber_;
        ui_.clear();
        const fs::path staged = folder() / "~7_0.dbf";
        if (planting.stagedThere)
            write(staged, "the save's new table");
        else
            write(folder() / "DEMOtk.dbf", "the save's new table, renamed before the kill");
        const std::string tableBefore = tevra::testing::readWholeFile(folder() / "DEMOtk.dbf");
        write(journal(),
              head('C', "DEMO.wgrf") + entry('M', "~7_0.dbf") + entry('R', "~7_0.dbf") + entry('T', "DEMOtk.dbf"));
        PlantingStorage planter(staged.string(), planting.when, [&](const std::string& path) {
            if (!planting.anotherUsersFile) {
                fs::create_symlink(dir_.path() / "victim_over.txt", path);
                return;
            }
            write(path, "another user's table");
            const passwd* nobody = getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0) << std::strerror(errno);
        });
        recover(false, planter);
        ASSERT_TRUE(planter.planted()) << "the recovery never looked at the staged name";
        EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "victim_over.txt"), "outside: victim_over.txt");
        EXPECT_FALSE(fs::is_symlink(folder() / "DEMOtk.dbf"));
        if (fs::exists(folder() / "DEMOtk.dbf")) {
            // Either the table as it stood or the save's own new table: nothing planted.
            const std::string table = tevra::testing::readWholeFile(folder() / "DEMOtk.dbf");
            EXPECT_TRUE(table == tableBefore || table == "the save's new table") << table;
        }
        EXPECT_TRUE(fs::exists(journal())) << "the journal stays for the next open";
        ASSERT_EQ(ui_.shown().size(), 1u);
        EXPECT_NE(ui_.shown()[0].text.find(journal()), std::string::npos) << ui_.shown()[0].text;
        EXPECT_NE(ui_.shown()[0].text.find("~7_0.dbf"), std::string::npos) << ui_.shown()[0].text;
    }
}

// A target in other letters is refused with the journal's message, which names the file as the
// journal has it and as the folder does.
TEST_F(HostileJournalTest, ATargetInOtherLettersIsNamedAsTheJournalAndTheFolderHaveIt)
{
    write(journal(),
          head('C', "DEMO.wgrf") + entry('M', "~1_0.dbf") + entry('R', "~1_0.dbf") + entry('T', "demotk.dbf"));
    expectActedOnInNoPart(false);
    const std::string& text = ui_.shown()[0].text;
    for (const char* named : {"«demotk.dbf»", "«DEMOtk.dbf»", "Журнал сохранения", "не выполнен"})
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;
    EXPECT_FALSE(fs::exists(folder() / "demotk.dbf"));
}

// Disk files whose renames onto `refused` fail, as a storage refuses them (EACCES).
class RefusingStorage : public dbf::testing::ForwardingStorage {
public:
    explicit RefusingStorage(std::string refused) : refused_(std::move(refused)) {}
    bool rename(const std::string& from, const std::string& to) override
    {
        if (to == refused_) {
            errno = EACCES;
            return false;
        }
        return ForwardingStorage::rename(from, to);
    }

private:
    std::string refused_;
};

TEST_F(HostileJournalTest, ARecoveryWhoseRenameIsRefusedKeepsTheJournalAndTheStagedFiles)
{
    write(journal(), head('C', "DEMO.wgrf") + entry('M', "~1_0.dbf") + entry('M', "2.tmp") + entry('R', "~1_0.dbf") +
                         entry('T', "DEMOtk.dbf") + entry('R', "2.tmp") + entry('T', "DEMO.wgrf"));
    const Snapshot before = snapshot(dir_.path());
    RefusingStorage refusing((folder() / "DEMOtk.dbf").string());
    recover(false, refusing);
    // Nothing is lost: the table's new copy and the new scheme file wait beside the old ones.
    EXPECT_EQ(snapshot(dir_.path()), before);
    ASSERT_EQ(ui_.shown().size(), 1u);
    const std::string& text = ui_.shown()[0].text;
    for (const std::string& named : {(folder() / "~1_0.dbf").string(), (folder() / "DEMOtk.dbf").string(), journal(),
                                     std::string(std::strerror(EACCES))})
        EXPECT_NE(text.find(named), std::string::npos) << named << " in " << text;

    // The next open, the storage willing, finishes the save.
    ui_.clear();
    recover(false);
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMOtk.dbf"), "a staged copy of the table");
    EXPECT_EQ(tevra::testing::readWholeFile(folder() / "DEMO.wgrf"), "a staged scheme file");
    EXPECT_FALSE(fs::exists(folder() / "2.tmp"));
}

} // namespace
} // namespace tevra::storage
