// The log "protocol": the lines' text, and every line logged reaching the
// file on each way out of a run — closing, the log going away while an
// exception unwinds, and a fatal arithmetic error ending the process.
#include "engine/tables/fp_guard.h"
#include "engine/tables/protocol_log.h"
#include "engine/tables/run_errors.h"
#include "engine/tables/tests/scratch_files.h"
#include "engine/tables/tests/trap_operands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace netcalc {
namespace {

using test::readFile;

// Lines as the engine writes them: a leading blank, integers right-justified in six.
const std::string kThreeLines = " Module INDZER\n Nodes    17\n     -3text\n";

void logThreeLines(Protocol& log)
{
    log.line({"Module INDZER"});
    log.line({"Nodes", int16_t{17}});
    log.line({int64_t{-3}, "text"});
}

TEST(ProtocolLog, ClosingWritesEveryLineInOrder)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("protocol_close");
    Protocol log;
    log.open(path);
    logThreeLines(log);
    log.close();
    EXPECT_EQ(readFile(path), kThreeLines);
    EXPECT_EQ(log.written(), kThreeLines);
}

TEST(ProtocolLog, NumbersAreRightJustifiedInTheirFieldOrWider)
{
    struct Case {
        int64_t number;
        size_t width;
        std::string text;
    };
    const Case cases[] = {
        {0, 6, "     0"},
        {-42, 6, "   -42"},
        {123456, 6, "123456"},
        {1234567, 6, "1234567"}, // wider than its field
        {7, 0, "7"},
        {INT64_MIN, 4, "-9223372036854775808"},
        {5, 30, std::string(23, ' ') + "5"}, // no wider than the room it is written into
    };
    for (const Case& c : cases) {
        JustifiedNumber out;
        EXPECT_EQ(rightJustified(c.number, c.width, out), c.text) << c.number << " in " << c.width;
    }
    // A log line's number items are so justified in kLogIntegerWidth.
    Protocol log;
    log.line({"n", int16_t{-7}, 1234567});
    EXPECT_EQ(log.written(), " n    -71234567\n");
}

TEST(ProtocolLog, ALongLogReachesTheFileWhole)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("protocol_long");
    std::string expected;
    {
        Protocol log;
        log.open(path);
        for (int k = 0; k < 20000; ++k) {
            log.line({"line", k});
            JustifiedNumber number;
            expected += " line" + std::string(rightJustified(k, kLogIntegerWidth, number)) + "\n";
        }
        EXPECT_LT(readFile(path).size(), expected.size()) << "lines are gathered before they are written";
        EXPECT_GT(readFile(path).size(), 0u) << "a long log is written in pieces on the way";
    }
    EXPECT_EQ(readFile(path), expected);
}

TEST(ProtocolLog, AnExceptionLeavesTheLinesBeforeItInTheFile)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("protocol_exception");
    auto run = [&] {
        Protocol log;
        log.open(path);
        logThreeLines(log);
        throw FatalFileError("a field holds no number");
    };
    EXPECT_THROW(run(), FatalFileError);
    EXPECT_EQ(readFile(path), kThreeLines);
}

using test::zero;

TEST(ProtocolLogDeathTest, AFatalArithmeticErrorLeavesTheLinesBeforeItInTheFile)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("protocol_fatal");
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            Protocol log;
            log.open(path);
            logThreeLines(log);
            volatile float x = 1.0f / zero;
            (void)x;
        },
        ::testing::ExitedWithCode(1), "division by zero");
    EXPECT_EQ(readFile(path), kThreeLines);
}

} // namespace
} // namespace netcalc
