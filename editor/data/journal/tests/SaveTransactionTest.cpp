// A save as one transaction: staged files pushed into place (forced to the disk before the
// commit, renamed after it, the journal gone), reverted when dropped or when a staged file does
// not reach the disk (the old file stands, nothing staged is left), and, when a rename fails after
// the commit, kept for the next open, which finishes it. And the names saves stage under are the
// names the recovery knows for a save's own.
#include "editor/data/journal/JournalNames.h"
#include "editor/data/journal/SaveTransaction.h"

#include "platform/dbf/testsupport/forwarding_storage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tevra::storage {
namespace {

namespace fs = std::filesystem;

std::string nameOf(const std::string& path)
{
    return fs::path(path).filename().string();
}

// Disk files whose syncs and renames are logged in order, with the file's name; a sync of a file
// named in `refusedSyncs` fails, and so does a rename onto `refusedRename`.
class LoggingStorage : public dbf::testing::ForwardingStorage {
public:
    bool rename(const std::string& from, const std::string& to) override
    {
        log.push_back("rename " + nameOf(from) + " " + nameOf(to));
        return to != refusedRename && ForwardingStorage::rename(from, to);
    }
    bool sync_directory_of(const std::string& path) override
    {
        log.push_back("sync directory of " + nameOf(path));
        return ForwardingStorage::sync_directory_of(path);
    }

    std::vector<std::string> log;
    std::set<std::string> refusedSyncs;
    std::string refusedRename;

private:
    class LoggedFile : public dbf::testing::ForwardingFile {
    public:
        LoggedFile(std::unique_ptr<dbf::FileIo> file, std::string name, LoggingStorage& owner)
            : ForwardingFile(std::move(file)), name_(std::move(name)), owner_(owner)
        {}
        bool sync() override
        {
            owner_.log.push_back("sync " + name_);
            return owner_.refusedSyncs.count(name_) == 0 && ForwardingFile::sync();
        }

    private:
        std::string name_;
        LoggingStorage& owner_;
    };

    std::unique_ptr<dbf::FileIo> wrap(std::unique_ptr<dbf::FileIo> file, const std::string& path) override
    {
        return std::make_unique<LoggedFile>(std::move(file), nameOf(path), *this);
    }
};

// A scheme file and its table, each with its old bytes, saved anew as a transaction: the scheme
// file and the table staged, and a copy only read from.
class SaveTransactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_.write("DEMO.wgrf", "old scheme");
        dir_.write("DEMOtk.dbf", "old table");
    }

    std::string path(const std::string& name) const { return (dir_.path() / name).string(); }

    // Stages the new scheme file (as the saves stage it), the table and a copy through the
    // transaction; the renames.
    std::vector<JournalRename> stage(SaveTransaction& save)
    {
        const std::string file = save.StageFile(path("DEMO.wgrf"), "new scheme");
        EXPECT_FALSE(file.empty());
        const std::string table = path(StagedTableNames().Name(0) + ".dbf");
        const std::string copy = path(NewRebuiltTableName() + ".dbf");
        for (const auto& [staged, bytes] : {std::pair{table, "new table"}, {copy, "a copy"}}) {
            std::unique_ptr<dbf::FileIo> made = save.Files().create(staged);
            EXPECT_TRUE(made != nullptr && made->write_at(0, bytes, std::string(bytes).size())) << staged;
        }
        return {{table, path("DEMOtk.dbf")}, {file, path("DEMO.wgrf")}};
    }

    // The files of the folder.
    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(dir_.path()))
            names.insert(item.path().filename().string());
        return names;
    }

    void expectTheOldFilesOnly()
    {
        EXPECT_EQ(files(), (std::set<std::string>{"DEMO.wgrf", "DEMOtk.dbf"}));
        EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMO.wgrf"), "old scheme");
        EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMOtk.dbf"), "old table");
    }

    tevra::testing::TempDir dir_;
    LoggingStorage disk_;
    ScriptedUiServices ui_;
    ScopedUiServices scopedUi_{ui_};
};

TEST_F(SaveTransactionTest, APushPutsTheStagedFilesInPlaceEachOnTheDiskBeforeTheCommit)
{
    std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(disk_, path("DEMO.wgrf"));
    ASSERT_NE(save, nullptr);
    const std::vector<JournalRename> renames = stage(*save);
    disk_.log.clear();
    ASSERT_TRUE(save->Push(renames));
    EXPECT_EQ(files(), (std::set<std::string>{"DEMO.wgrf", "DEMOtk.dbf"}));
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMO.wgrf"), "new scheme");
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMOtk.dbf"), "new table");

    // Each staged file is synced before the journal's commit is, and that before the first rename.
    const auto at = [&](const std::string& line) {
        return std::find(disk_.log.begin(), disk_.log.end(), line) - disk_.log.begin();
    };
    // The journal's last sync is its commit's.
    const auto journalSync = std::find_if(disk_.log.rbegin(), disk_.log.rend(), [](const std::string& line) {
        return line.starts_with("sync ~") && line.ends_with(".sav");
    });
    ASSERT_NE(journalSync, disk_.log.rend()) << ::testing::PrintToString(disk_.log);
    const auto committed = disk_.log.rend() - journalSync - 1;
    const auto firstRename = at("rename " + nameOf(renames[0].first) + " DEMOtk.dbf");
    ASSERT_LT(firstRename, static_cast<long>(disk_.log.size())) << ::testing::PrintToString(disk_.log);
    for (const auto& [from, to] : renames)
        EXPECT_LT(at("sync " + nameOf(from)), committed) << nameOf(from) << ::testing::PrintToString(disk_.log);
    EXPECT_LT(committed, firstRename) << ::testing::PrintToString(disk_.log);
    // The names themselves reach the disk after the last rename: a power loss then keeps them.
    const auto lastRename = at("rename " + nameOf(renames[1].first) + " DEMO.wgrf");
    const auto directorySynced =
        std::find_if(disk_.log.begin() + lastRename, disk_.log.end(),
                     [](const std::string& line) { return line.starts_with("sync directory"); });
    EXPECT_NE(directorySynced, disk_.log.end()) << ::testing::PrintToString(disk_.log);
}

// A save makes its files only where nothing stood: a file or a link put at one of its names
// before the save makes it there is neither opened (a link's file would be written through it)
// nor truncated, and, never the save's, not removed when the save gives up.
TEST_F(SaveTransactionTest, AFileOrLinkPutAtAStagedNameIsNeitherOpenedNorRemoved)
{
    dir_.write("victim.txt", "a file of the user's elsewhere");
    for (bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a file");
        const std::string planted = path(StagedTableNames().Name(0) + ".dbf");
        if (link)
            fs::create_symlink(path("victim.txt"), planted);
        else
            dir_.write(nameOf(planted), "put there by someone else");
        {
            std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(disk_, path("DEMO.wgrf"));
            ASSERT_NE(save, nullptr);
            EXPECT_EQ(save->Files().create(planted), nullptr);
            EXPECT_EQ(save->Files().create_new(planted), nullptr);
        }
        EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "victim.txt"), "a file of the user's elsewhere");
        if (link) {
            EXPECT_TRUE(fs::is_symlink(planted));
        } else {
            EXPECT_EQ(tevra::testing::readWholeFile(planted), "put there by someone else");
        }
        fs::remove(planted);
        EXPECT_EQ(files(), (std::set<std::string>{"DEMO.wgrf", "DEMOtk.dbf", "victim.txt"})) << "no journal left";
    }
}

TEST_F(SaveTransactionTest, ATransactionNotPushedIsRevertedAndTheOldFilesStand)
{
    {
        // Dropped, as a save that gives up returns.
        std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(disk_, path("DEMO.wgrf"));
        ASSERT_NE(save, nullptr);
        stage(*save);
    }
    expectTheOldFilesOnly();

    // A staged file that does not reach the disk: nothing is committed.
    std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(disk_, path("DEMO.wgrf"));
    ASSERT_NE(save, nullptr);
    const std::vector<JournalRename> renames = stage(*save);
    disk_.refusedSyncs.insert(nameOf(renames[1].first));
    EXPECT_FALSE(save->Push(renames));
    expectTheOldFilesOnly();
    save.reset();
    expectTheOldFilesOnly();
}

TEST_F(SaveTransactionTest, ARenameRefusedAfterTheCommitLeavesTheSaveForTheNextOpenToFinish)
{
    std::unique_ptr<SaveTransaction> save = SaveTransaction::Begin(disk_, path("DEMO.wgrf"));
    ASSERT_NE(save, nullptr);
    const std::vector<JournalRename> renames = stage(*save);
    disk_.refusedRename = path("DEMO.wgrf");
    EXPECT_FALSE(save->Push(renames));
    save.reset(); // committed: dropping it removes nothing
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMO.wgrf"), "old scheme");
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMOtk.dbf"), "new table"); // renamed before
    EXPECT_TRUE(fs::exists(renames[1].first));
    EXPECT_EQ(files().size(), 5u) << ::testing::PrintToString(files()); // with the copy and the journal

    RecoverInterruptedSaves(dbf::disk_storage(), path("DEMO.wgrf"));
    EXPECT_TRUE(ui_.shown().empty());
    EXPECT_EQ(files(), (std::set<std::string>{"DEMO.wgrf", "DEMOtk.dbf"}));
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMO.wgrf"), "new scheme");
    EXPECT_EQ(tevra::testing::readWholeFile(dir_.path() / "DEMOtk.dbf"), "new table");
}

// Every name a save makes its files under is one the recovery takes for a save's own: a
// journal's, or a staging name that is no file of any set. Makers apart from the recogniser
// would leave a save's files behind or its journal refused.
TEST(JournalNamesTest, EveryNameASaveMakesIsKnownForASavesOwn)
{
    const StagedTableNames tables;
    const std::string rebuilt = NewRebuiltTableName();
    const std::string journal = NewJournalName();
    EXPECT_TRUE(IsJournalName(journal)) << journal;
    for (const std::string& name : {journal, NewStagedFileName(), rebuilt + ".dbf", rebuilt + ".cdx",
                                    tables.Name(0) + ".dbf", tables.Name(0) + ".cdx", tables.Name(18) + ".dbf"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsPlainFileName(name));
        EXPECT_TRUE(IsStagingName(name));
        EXPECT_FALSE(IsOwnFileOf("DEMO.wgrf", name));
        EXPECT_FALSE(IsOwnFileOf("DEMOtk.dbf", name));
        EXPECT_EQ(IsJournalName(name), name == journal);
    }
    // Each save's names are its own.
    EXPECT_NE(NewJournalName(), NewJournalName());
    EXPECT_NE(NewStagedFileName(), NewStagedFileName());
    EXPECT_NE(StagedTableNames().Name(0), StagedTableNames().Name(0));
    EXPECT_NE(tables.Name(0), tables.Name(1));
    // A user's files that merely look alike are not; nor is a name with a sign, which no maker
    // gives (a journal's name and a staged name read their digits alike).
    for (const char* name : {"~1.dbf", "1.tmp.txt", "plan.tmp", "~a_1.dbf", "~1_.dbf", "~1.sav.txt", "~.sav",
                             "DEMO.wgrf", "-1.tmp", "-1.tmp.dbf", "~-1_0.dbf", "~-1.sav"})
        EXPECT_FALSE(IsStagingName(name)) << name;
}

} // namespace
} // namespace tevra::storage
