// A signal that ends netcalc from outside (an interrupt, a kill, a hang-up,
// a closed pipe) leaves every table byte and log line written before it in
// the files; one that arrives while a buffer is being changed waits for the
// change; a signal the caller ignores stays ignored.
#include "engine/tables/disk_table_file.h"
#include "engine/tables/fatal_exit_flush.h"
#include "engine/tables/protocol_log.h"
#include "engine/tables/tests/scratch_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace netcalc {
namespace {

constexpr RecordLayout kFlushLayout{4, 6}; // a 4-byte header, 6-byte records
const std::string kOriginal = "HEAD" + std::string("aaaaaa") + "bbbbbb" + "cccccc";

using test::readFile;
using test::writeFile;

struct SignalCase {
    int signal;
    const char* name;
};

TEST(TerminationFlushDeathTest, ASignalFromOutsideLeavesEveryWriteInTheFiles)
{
    const tevra::testing::TempDir scratch;
    const SignalCase cases[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGPIPE, "SIGPIPE"}};
    for (const SignalCase& c : cases) {
        const std::string table = scratch.file(std::string("signal_") + c.name + ".dbf");
        const std::string log = scratch.file(std::string("signal_") + c.name + ".log");
        writeFile(table, kOriginal);
        EXPECT_EXIT(
            {
                flushPendingWritesOnTermination();
                Protocol protocol;
                protocol.open(log);
                protocol.line({"before the signal"});
                auto file = openDiskTableFile(table, FileAccess::ReadWrite, kFlushLayout);
                file->writeAt(5, "XY");
                file->writeAt(16, "Z");
                std::raise(c.signal);
                std::_Exit(0); // not reached: the signal ends the process
            },
            ::testing::KilledBySignal(c.signal), "")
            << c.name;
        EXPECT_EQ(readFile(table), "HEADaXYaaabbbbbbZccccc") << c.name;
        EXPECT_EQ(readFile(log), " before the signal\n") << c.name;
    }
}

TEST(TerminationFlushDeathTest, ASignalDuringABufferChangeWaitsForIt)
{
    const tevra::testing::TempDir scratch;
    const std::string table = scratch.file("signal_waits.dbf");
    writeFile(table, kOriginal);
    EXPECT_EXIT(
        {
            flushPendingWritesOnTermination();
            auto file = openDiskTableFile(table, FileAccess::ReadWrite, kFlushLayout);
            {
                BufferUpdate update;
                file->writeAt(4, "1");
                std::raise(SIGTERM);
                file->writeAt(10, "2"); // still done: the signal waits
            }
            std::_Exit(0); // not reached: the signal is handled when the change ends
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(readFile(table), "HEAD1aaaaa2bbbbbcccccc");
}

TEST(TerminationFlushDeathTest, ASignalTheCallerIgnoresStaysIgnored)
{
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            flushPendingWritesOnTermination();
            std::raise(SIGHUP);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

} // namespace
} // namespace netcalc
