// The run holds each table on the descriptor it works on: another process
// must see that hold exactly as it saw the hold on a descriptor of its own
// (`RunHold`), the way the results viewer (a shared flock, not waiting), the
// table engine's whole-file hold (an exclusive flock, not waiting) and an
// editor's pack look at it; and the hold ends with the run.
#include "engine/tables/tests/separate_hold.h"
#include "engine/tables/table_context.h"
#include "engine/tables/tests/lock_waiters.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include "tevra/dbf/table.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace netcalc {
namespace {

const char* const kTables[] = {"oid", "pos", "ctp", "zdv", "tk", "pot", "nas", "krd", "uch", "obp"};

// What another process sees of one table: one bit per way of looking.
enum Seen : int {
    kSharedRefused = 1,    // the viewer's flock(LOCK_SH | LOCK_NB) fails with EWOULDBLOCK
    kExclusiveRefused = 2, // flock(LOCK_EX | LOCK_NB) fails with EWOULDBLOCK
    kPackInUse = 4,        // the table engine's pack answers InUse
    kRecordLockFree = 8,   // a record lock (fcntl) is still granted: flock and record locks are apart
};

bool refused(const std::string& path, int operation)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool wouldBlock = ::flock(fd, operation | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return wouldBlock;
}

bool recordLockGranted(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    const bool granted = ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
    ::close(fd);
    return granted;
}

// Looks at one table from a child process; the table itself is the
// engine's plain table of two records, so that a pack granted by mistake
// changes nothing the test needs.
int seenFromAnotherProcess(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int seen = 0;
        if (refused(path, LOCK_SH))
            seen |= kSharedRefused;
        if (refused(path, LOCK_EX))
            seen |= kExclusiveRefused;
        if (auto table = tevra::dbf::Table::open(path); table && table->pack() == tevra::dbf::ErrorCode::InUse)
            seen |= kPackInUse;
        if (recordLockGranted(path))
            seen |= kRecordLockFree;
        ::_exit(seen);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Another process's view of a held table and of a free one.
constexpr int kHeld = kSharedRefused | kExclusiveRefused | kPackInUse | kRecordLockFree;
constexpr int kFree = kRecordLockFree;

class RunHoldOnTheRunsDescriptor : public ::testing::Test {
public:
    std::string path(const char* table) const { return directory_.file("S" + std::string(table) + ".dbf"); }
    std::string prefix() const { return directory_.file("S"); }

protected:
    void SetUp() override
    {
        const test::TestTable layout({{"NAME", 'C', 4}, {"Q", 'N', 6, 2}});
        for (const char* table : kTables)
            test::TestTable(layout).add({"A", "1.00"}).add({"B", "2.00"}).write(path(table));
    }

    tevra::testing::TempDir directory_;
};

TEST_F(RunHoldOnTheRunsDescriptor, AnotherProcessSeesTheRunsHoldAsItSawAHoldOfItsOwn)
{
    ASSERT_EQ(seenFromAnotherProcess(path("tk")), kFree) << "nothing holds the set before a run";

    // The two holders: the hold on a descriptor of its own, and the run's.
    struct Holder {
        const char* name;
        std::function<void(RunHoldOnTheRunsDescriptor&)> hold;
    };
    const Holder holders[] = {
        {"a descriptor of its own (RunHold)",
         [](RunHoldOnTheRunsDescriptor& test) {
             RunHold hold;
             for (const char* table : kTables)
                 hold.hold(test.path(table));
             for (const char* table : kTables)
                 EXPECT_EQ(seenFromAnotherProcess(test.path(table)), kHeld) << table;
         }},
        {"the run's table file (DBF_HEADERS)",
         [](RunHoldOnTheRunsDescriptor& test) {
             TableContext run;
             DBF_HEADERS(run, test.prefix());
             for (const char* table : kTables)
                 EXPECT_EQ(seenFromAnotherProcess(test.path(table)), kHeld) << table;
             EXPECT_FALSE(run.table(TableId::tk).writeRefusal) << "the run's file is open for writing";
             // The run works on the held descriptor: a channel still writes.
             const auto tk = run.openTable(TableId::tk, FileAccess::ReadWrite);
             tk->writeAt(run.table(TableId::tk).header.recordPosition(1), "*");
             tk->flush();
         }},
    };
    for (const Holder& holder : holders) {
        SCOPED_TRACE(holder.name);
        holder.hold(*this);
        for (const char* table : kTables)
            EXPECT_EQ(seenFromAnotherProcess(path(table)), kFree) << table << ": the hold ends with its holder";
    }
}

// A hold waited for while an editor's pack renamed a new file into the
// table's place is taken on the new file, and the run reads that file.
TEST_F(RunHoldOnTheRunsDescriptor, AHoldWaitedForDuringAPackIsTheRunsFileOfThePackedTable)
{
    const std::string tk = path("tk");
    const int packing = ::open(tk.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(packing, 0);
    ASSERT_EQ(::flock(packing, LOCK_EX), 0);
    const std::string packed = directory_.file("packed.dbf");
    test::TestTable({{"NAME", 'C', 4}, {"Q", 'N', 6, 2}}).add({"C", "3.00"}).write(packed);
    const std::string packedBytes = tevra::testing::readWholeFile(packed);

    const pid_t renamer = ::fork();
    ASSERT_GE(renamer, 0);
    if (renamer == 0) {
        // The pack renames its new file into place once the run waits for the old one.
        if (!test::WaitUntilSomeoneWaitsToLock(tk))
            ::_exit(2);
        const int renamed = ::rename(packed.c_str(), tk.c_str());
        ::close(packing); // the pack is done: the old file goes with its hold
        ::_exit(renamed == 0 ? 0 : 1);
    }
    ::close(packing); // the child's copy of the descriptor keeps the old file held
    const auto file = openHeldTableFile(tk, FileAccess::ReadWrite);
    int status = -1;
    ASSERT_EQ(::waitpid(renamer, &status, 0), renamer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->size(), static_cast<int64_t>(packedBytes.size()));
    EXPECT_EQ(file->viewAt(0, file->size()), packedBytes) << "the run reads the packed file";
    EXPECT_EQ(seenFromAnotherProcess(tk) & kSharedRefused, kSharedRefused) << "and holds it";
}

TEST_F(RunHoldOnTheRunsDescriptor, NoFileIsNullWithTheOpensError)
{
    errno = 0;
    EXPECT_EQ(openHeldTableFile(directory_.file("none.dbf"), FileAccess::ReadWrite), nullptr);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
} // namespace netcalc
