// The run's hold against an editor's pack: a table the engine holds for its run is never
// rewritten under it (a second process holds it here, as netcalc does), and a hold waited for
// while a pack renamed a new file into place ends up on the file that is there now.
#include "engine/tables/tests/lock_waiters.h"
#include "engine/tables/tests/separate_hold.h"

#include "tevra/dbf/table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using tevra::dbf::ErrorCode;
using tevra::dbf::Table;

// A table of identifiers 1..count with names, every record of `deleted` marked deleted.
void MakeHeldTable(const std::string& path, int count, int deleted)
{
    auto table = Table::create(path, {{"ENTITYID", 'C', 10, 0}, {"NAIM", 'C', 20, 0}},
                               {{"ENTITYID", "ENTITYID", "", false, false}});
    ASSERT_NE(table, nullptr);
    for (int i = 1; i <= count; ++i) {
        ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
        ASSERT_EQ(table->write_field(0, std::to_string(i)), ErrorCode::Ok);
        ASSERT_EQ(table->write_field(1, "object " + std::to_string(i)), ErrorCode::Ok);
        if (i == deleted) {
            ASSERT_EQ(table->set_deleted(true), ErrorCode::Ok);
        }
    }
}

bool WaitForByte(int fd)
{
    char byte = 0;
    return ::read(fd, &byte, 1) == 1;
}

void SendByte(int fd)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(fd, &byte, 1);
}

// Whether some other open file holds the whole-file hold of `path`.
bool HeldByAnother(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

TEST(RunHoldAgainstPack, AnEditorsPackAndZapWaitForTheEnginesRun)
{
    tevra::testing::TempDir dir;
    const std::string path = (dir.path() / "DEMOtk.dbf").string();
    MakeHeldTable(path, 6, 2);

    int toChild[2];
    int toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        {
            netcalc::RunHold hold;
            hold.hold(path);
            SendByte(toParent[1]);
            WaitForByte(toChild[0]); // the run ends when the parent has tried
        }
        ::_exit(0);
    }
    ASSERT_TRUE(WaitForByte(toParent[0]));
    {
        auto table = Table::open(path);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->pack(), ErrorCode::InUse);
        EXPECT_EQ(table->zap(1, 1), ErrorCode::InUse);
        EXPECT_EQ(table->record_count(), 6) << "nothing moved under the run";
        SendByte(toChild[1]);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(table->pack(), ErrorCode::Ok) << "the run is over";
        EXPECT_EQ(table->record_count(), 5);
        EXPECT_FALSE(HeldByAnother(path)) << "the pack let its own hold go";
    }
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        ::close(fd);
}

TEST(RunHoldAgainstPack, AHoldWaitedForDuringAPackHoldsThePackedFile)
{
    tevra::testing::TempDir dir;
    const std::string path = (dir.path() / "DEMOtk.dbf").string();
    MakeHeldTable(path, 6, 2);

    // The editor's pack holds the old file while it writes the new one beside it.
    const int packing = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(packing, 0);
    ASSERT_EQ(::flock(packing, LOCK_EX), 0);
    const std::string packed = (dir.path() / "packed.dbf").string();
    MakeHeldTable(packed, 5, 0);
    netcalc::RunHold hold;
    std::thread run([&] { hold.hold(path); });
    EXPECT_TRUE(netcalc::test::WaitUntilSomeoneWaitsToLock(path)) << "the run did not wait for the old file";

    const int renamed = ::rename(packed.c_str(), path.c_str());
    ::close(packing); // the pack is done: the old file goes with its hold
    run.join();
    ASSERT_EQ(renamed, 0);

    EXPECT_TRUE(HeldByAnother(path)) << "the run holds the table that is in place now";
}

} // namespace
