// netcalc's own files, the log "protocol" and "childs", in a folder every user may write to (as
// /tmp): another user's link in their place is not followed, whether it names a file of the
// user who runs netcalc or nothing yet. The run says why on its standard error, ends with the
// status of a fatal file error and leaves every table byte for byte as it was; the linked file
// keeps its bytes and a file the link names is not made. This user's own link there is followed.
// The real program runs in the shared folder on a table set of another folder.
#include "engine/table_io/tests/fixture_table_set.h"
#include "engine/tables/engine_messages.h"
#include "tools/testsupport/ForeignLink.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace netcalc {
namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = -1;
    std::string standardError;
};

// netcalc on the table set `prefix`, started in `folder`.
Finished runNetcalcIn(const fs::path& folder, const fs::path& prefix, const fs::path& errors)
{
    const std::string command = "cd '" + folder.string() + "' && '" + NETCALC_PROGRAM + "' '" + prefix.string() +
                                "' > /dev/null 2> '" + errors.string() + "'";
    const int result = std::system(command.c_str());
    Finished finished;
    finished.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    finished.standardError = tevra::testing::readWholeFile(errors);
    return finished;
}

// Every file of the table set's folder with its bytes.
std::map<std::string, std::string> folderBytes(const fs::path& folder)
{
    std::map<std::string, std::string> bytes;
    for (const auto& entry : fs::directory_iterator(folder))
        bytes[entry.path().filename().string()] = tevra::testing::readWholeFile(entry.path());
    return bytes;
}

class RunFilesLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make a link another user's";
        fs::create_directory(tables_);
        const fs::path spine = fs::path(TEVRA_SOURCE_DIR) / "engine" / "run" / "tests" / "spine.net";
        ASSERT_TRUE(test::writeTableSet(spine, prefix_));
    }

    tevra::testing::TempDir temp_;
    const fs::path tables_ = temp_.path() / "tables";
    const fs::path prefix_ = tables_ / "SPN";
    const fs::path errors_ = temp_.path() / "netcalc.err";
};

TEST_F(RunFilesLinks, AnotherUsersLinkInASharedFolderIsRefusedAndNoTableTouched)
{
    struct RunFile {
        std::string name;
        std::string description; // as the error names it
    };
    int number = 0;
    for (const RunFile& file : {RunFile{"protocol", "the log file"}, RunFile{"childs", "the file"}}) {
        const std::string& name = file.name;
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(name + (dangling ? ": a link naming no file" : ": a link naming our file"));
            const std::string n = std::to_string(++number);
            const fs::path ours = temp_.path() / ("ours" + n);
            if (!dangling)
                std::ofstream(ours) << "the user's own file";
            std::string error;
            const fs::path shared = temp_.path() / ("shared" + n);
            const fs::path link = tevra::testing::plantForeignLinkInSharedFolder(shared, name, ours, error);
            ASSERT_FALSE(link.empty()) << error;
            const std::map<std::string, std::string> before = folderBytes(tables_);

            const Finished run = runNetcalcIn(shared, prefix_, errors_);
            EXPECT_EQ(run.status, exit_status::kFatalError) << run.standardError;
            const std::string said = "netcalc: fatal file error: cannot create " + file.description + " " + name +
                                     ": " + name + " is a symbolic link of another user";
            EXPECT_NE(run.standardError.find(said), std::string::npos) << run.standardError;
            EXPECT_EQ(folderBytes(tables_), before) << "a table was touched";
            if (dangling) {
                EXPECT_FALSE(fs::exists(fs::symlink_status(ours))) << "a file made where the link points";
            } else {
                EXPECT_EQ(tevra::testing::readWholeFile(ours), "the user's own file");
            }
            EXPECT_TRUE(fs::is_symlink(link));
        }
    }
}

// The same folder with this user's links in both places: followed, as the kernel follows them.
TEST_F(RunFilesLinks, ThisUsersLinksThereAreFollowed)
{
    const fs::path shared = temp_.path() / "shared";
    const fs::path log = temp_.path() / "our.log", childs = temp_.path() / "our.childs";
    std::string error;
    ASSERT_FALSE(tevra::testing::plantLink(shared, 01777, ::geteuid(), "protocol", log, ::geteuid(), error).empty())
        << error;
    fs::create_symlink(childs, shared / "childs");
    const std::map<std::string, std::string> before = folderBytes(tables_);

    const Finished run = runNetcalcIn(shared, prefix_, errors_);
    EXPECT_EQ(run.status, exit_status::kNormal) << run.standardError;
    EXPECT_NE(tevra::testing::readWholeFile(log).find(std::string(text::kFormingTables.view())), std::string::npos);
    EXPECT_EQ(tevra::testing::readWholeFile(childs), "");
    EXPECT_NE(folderBytes(tables_), before) << "the tables were calculated";
}

} // namespace
} // namespace netcalc
