// The disk table file: reads served from the copy read at opening, writes
// held until `flush` and then written back record by record, and the
// pending writes reaching the file on every way out: a normal close, an
// exception unwinding the step, and a fatal arithmetic error that ends the
// process from its signal handler.
#include "engine/tables/disk_table_file.h"
#include "engine/tables/fp_guard.h"
#include "engine/tables/run_errors.h"
#include "engine/tables/tests/scratch_files.h"
#include "engine/tables/tests/trap_operands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>
#include <string>

namespace netcalc {
namespace {

// A file of a 10-byte header and five 8-byte records "r0......" to "r4......".
constexpr int64_t kHeaderLength = 10;
constexpr int64_t kRecordLength = 8;
constexpr RecordLayout kLayout{kHeaderLength, kRecordLength};

std::string originalBytes()
{
    std::string bytes = "HEADER0123";
    for (int r = 0; r < 5; ++r)
        bytes += "r" + std::to_string(r) + "......";
    return bytes;
}

using test::readFile;
using test::writeFile;

// Changes bytes of the file behind the table file's back.
void patchFile(const std::string& path, int64_t offset, const std::string& bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(offset);
    file << bytes;
}

int64_t recordOffset(int record)
{
    return kHeaderLength + record * kRecordLength;
}

TEST(DiskTableFile, ReadsTheFileAsItStoodAtTheFirstAccess)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("read_once.dbf");
    writeFile(path, originalBytes());
    auto file = openDiskTableFile(path, FileAccess::ReadOnly, kLayout);
    EXPECT_EQ(file->size(), static_cast<int64_t>(originalBytes().size()));
    EXPECT_EQ(file->viewAt(recordOffset(2), 2), "r2");
    EXPECT_EQ(file->viewAt(0, 6), "HEADER");
    EXPECT_EQ(file->viewAt(recordOffset(4) + 7, 1), ".");
    EXPECT_THROW(file->viewAt(recordOffset(4) + 7, 2), FatalFileError);
    EXPECT_THROW(file->viewAt(-1, 1), FatalFileError);
    EXPECT_THROW(file->writeAt(recordOffset(1), "x"), FatalFileError);
}

TEST(DiskTableFile, WritesReachTheFileAtFlushAndReadBackAtOnce)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("flush.dbf");
    writeFile(path, originalBytes());
    std::string expected = originalBytes();
    auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
    const std::pair<int64_t, std::string> writes[] = {
        {recordOffset(3) + 2, "AB"},
        {recordOffset(1) + 1, "CDE"},
        {recordOffset(3) + 6, "FG"},
        {recordOffset(0) + 7, "HI"}, // across the boundary of records 0 and 1
    };
    for (const auto& [offset, bytes] : writes) {
        file->writeAt(offset, bytes);
        expected.replace(static_cast<size_t>(offset), bytes.size(), bytes);
        EXPECT_EQ(file->viewAt(offset, static_cast<int64_t>(bytes.size())), bytes);
    }
    EXPECT_EQ(readFile(path), originalBytes()) << "nothing reaches the file before the flush";
    file->flush();
    EXPECT_EQ(readFile(path), expected);
    EXPECT_THROW(file->writeAt(recordOffset(4) + 6, "XYZ"), FatalFileError);
    EXPECT_EQ(file->size(), static_cast<int64_t>(expected.size()));
}

TEST(DiskTableFile, WritesBackOnlyTheRecordsThatChanged)
{
    const tevra::testing::TempDir scratch;
    // A byte another program changes in a record this file never wrote
    // survives the flush; so does the header.
    const std::string path = scratch.file("records.dbf");
    writeFile(path, originalBytes());
    auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
    file->viewAt(0, 1);
    file->writeAt(recordOffset(1) + 3, "x");
    file->writeAt(recordOffset(3) + 3, "y");
    patchFile(path, 0, "h");
    patchFile(path, recordOffset(2) + 5, "z");
    patchFile(path, recordOffset(4) + 5, "w");
    file->flush();
    std::string expected = originalBytes();
    expected[0] = 'h';
    expected[static_cast<size_t>(recordOffset(1) + 3)] = 'x';
    expected[static_cast<size_t>(recordOffset(2) + 5)] = 'z';
    expected[static_cast<size_t>(recordOffset(3) + 3)] = 'y';
    expected[static_cast<size_t>(recordOffset(4) + 5)] = 'w';
    EXPECT_EQ(readFile(path), expected);
}

TEST(DiskTableFile, AFieldWrittenAfterAFlushIsWrittenAtTheNextOne)
{
    const tevra::testing::TempDir scratch;
    // The fields of a record are written one after another, and the record
    // is marked by the first of them; a flush or a new layout in between
    // writes the record back, and the next field marks it anew.
    const std::string path = scratch.file("after_flush.dbf");
    writeFile(path, originalBytes());
    std::string expected = originalBytes();
    auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
    const auto write = [&](int64_t offset, const std::string& bytes) {
        file->writeAt(offset, bytes);
        expected.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    };
    write(recordOffset(2) + 1, "A");
    write(recordOffset(2) + 2, "B");
    file->flush();
    EXPECT_EQ(readFile(path), expected);
    write(recordOffset(2) + 3, "C");
    file->flush();
    EXPECT_EQ(readFile(path), expected) << "the second field of the record after the flush";
    write(recordOffset(2) + 4, "D");
    file->setRecordLayout(kLayout);
    write(recordOffset(2) + 5, "E");
    file->flush();
    EXPECT_EQ(readFile(path), expected) << "the field written after the new layout";
    write(recordOffset(0) + 7, "FG"); // across records 0 and 1
    write(recordOffset(1) + 4, "H");
    file->flush();
    EXPECT_EQ(readFile(path), expected) << "a field of the record a write across two records marked last";
}

TEST(DiskTableFile, FlushWithoutChangesWritesNothing)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("unchanged.dbf");
    writeFile(path, originalBytes());
    auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
    EXPECT_EQ(file->viewAt(recordOffset(0), 2), "r0");
    patchFile(path, recordOffset(0), "q");
    file->flush();
    file.reset();
    EXPECT_EQ(readFile(path)[static_cast<size_t>(recordOffset(0))], 'q');
}

TEST(DiskTableFile, UnknownLayoutWritesTheWholeFileBack)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("no_layout.dbf");
    writeFile(path, originalBytes());
    auto file = openDiskTableFile(path, FileAccess::ReadWrite);
    file->writeAt(recordOffset(2), "R");
    file->flush();
    std::string expected = originalBytes();
    expected[static_cast<size_t>(recordOffset(2))] = 'R';
    EXPECT_EQ(readFile(path), expected);
}

TEST(DiskTableFile, ClosingWritesWhatIsPending)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("close.dbf");
    writeFile(path, originalBytes());
    {
        auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
        file->writeAt(recordOffset(4), "END");
    }
    EXPECT_EQ(readFile(path).substr(static_cast<size_t>(recordOffset(4)), 3), "END");
}

TEST(DiskTableFile, AnExceptionLeavesTheWritesBeforeItInTheFile)
{
    const tevra::testing::TempDir scratch;
    const std::string path = scratch.file("exception.dbf");
    writeFile(path, originalBytes());
    auto step = [&] {
        auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
        file->writeAt(recordOffset(0) + 2, "11");
        file->writeAt(recordOffset(2) + 2, "22");
        throw FatalFileError("a field further on holds no number");
    };
    EXPECT_THROW(step(), FatalFileError);
    std::string expected = originalBytes();
    expected.replace(static_cast<size_t>(recordOffset(0) + 2), 2, "11");
    expected.replace(static_cast<size_t>(recordOffset(2) + 2), 2, "22");
    EXPECT_EQ(readFile(path), expected);
}

using test::zero;

TEST(DiskTableFileDeathTest, AFatalArithmeticErrorLeavesTheWritesBeforeItInTheFile)
{
    const tevra::testing::TempDir scratch;
    // Two files open at once, as the common-data channel and a table channel
    // are during a run; the second one's writes were flushed in part.
    const std::string first = scratch.file("fatal_first.dbf");
    const std::string second = scratch.file("fatal_second.dbf");
    writeFile(first, originalBytes());
    writeFile(second, originalBytes());
    EXPECT_EXIT(
        {
            enableFloatingPointTraps();
            auto a = openDiskTableFile(first, FileAccess::ReadWrite, kLayout);
            auto b = openDiskTableFile(second, FileAccess::ReadWrite, kLayout);
            a->writeAt(recordOffset(1), "A1");
            b->writeAt(recordOffset(0), "B0");
            b->flush();
            b->writeAt(recordOffset(3), "B3");
            auto readOnly = openDiskTableFile(first, FileAccess::ReadOnly, kLayout);
            volatile float x = 1.0f / zero;
            (void)x;
        },
        ::testing::ExitedWithCode(1), "division by zero");
    std::string expectedFirst = originalBytes();
    expectedFirst.replace(static_cast<size_t>(recordOffset(1)), 2, "A1");
    std::string expectedSecond = originalBytes();
    expectedSecond.replace(static_cast<size_t>(recordOffset(0)), 2, "B0");
    expectedSecond.replace(static_cast<size_t>(recordOffset(3)), 2, "B3");
    EXPECT_EQ(readFile(first), expectedFirst);
    EXPECT_EQ(readFile(second), expectedSecond);
}

} // namespace
} // namespace netcalc

namespace netcalc {
namespace {

// The straightforward form of a table file's write-back: a copy of the
// bytes that takes every write, and at each flush every record written
// since the last one copied from it into the file whole, nothing else. A
// byte another program changes in a record this file did not write
// survives. Sequences of writes and flushes give the same file through
// `DiskTableFile` as through this model, after every flush.
TEST(DiskTableFile, WritesAndFlushesLeaveTheBytesTheStraightforwardWriteBackLeaves)
{
    const tevra::testing::TempDir scratch;
    struct Step {
        char kind; // 'W' a write through the table file, 'P' a patch from outside, 'F' a flush
        int64_t offset = 0;
        std::string bytes;
    };
    const auto W = [](int64_t offset, std::string bytes) { return Step{'W', offset, std::move(bytes)}; };
    const auto P = [](int64_t offset, std::string bytes) { return Step{'P', offset, std::move(bytes)}; };
    const Step F{'F', 0, {}};
    struct Case {
        const char* name;
        int64_t cut; // bytes cut off the end of the file: a partial last record
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the fields of one record, a flush, another field of it",
         0,
         {W(recordOffset(2) + 1, "ab"), W(recordOffset(2) + 4, "cd"), F, P(recordOffset(1), "p"),
          W(recordOffset(2) + 6, "ef"), F}},
        {"records written out of order",
         0,
         {W(recordOffset(3) + 1, "a"), W(recordOffset(1) + 2, "b"), W(recordOffset(4) + 3, "c"),
          W(recordOffset(0) + 4, "d"), P(recordOffset(2) + 5, "q"), F}},
        {"back and forth between two records",
         0,
         {W(recordOffset(1) + 1, "a"), W(recordOffset(2) + 1, "b"), W(recordOffset(1) + 5, "c"),
          P(recordOffset(3), "r"), F, W(recordOffset(2) + 7, "d"), F}},
        {"a write across two records, then a field of the second",
         0,
         {W(recordOffset(0) + 6, "wxyz"), W(recordOffset(1) + 5, "v"), P(recordOffset(2) + 1, "s"), F}},
        {"the header, then a record", 0, {W(3, "HH"), W(recordOffset(4) + 2, "t"), P(recordOffset(3) + 2, "u"), F}},
        {"a partial last record",
         3,
         {W(recordOffset(4) + 1, "ab"), W(recordOffset(4) + 4, "c"), P(recordOffset(2) + 2, "o"), F,
          W(recordOffset(4) + 3, "d"), F}},
        {"no flush: closing writes", 0, {W(recordOffset(1) + 1, "a"), W(recordOffset(3) + 1, "b")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.file("straightforward.dbf");
        std::string original = originalBytes();
        original.resize(original.size() - static_cast<size_t>(c.cut));
        writeFile(path, original);
        std::string image = original;
        std::string onDisk = original;
        std::set<int64_t> written; // records (-1: the header) written since the last flush
        const auto unitOf = [](int64_t offset) {
            return offset < kHeaderLength ? -1 : (offset - kHeaderLength) / kRecordLength;
        };
        const auto flushModel = [&] {
            for (const int64_t unit : written) {
                const int64_t begin = unit < 0 ? 0 : recordOffset(static_cast<int>(unit));
                const int64_t end = std::min<int64_t>(unit < 0 ? kHeaderLength : begin + kRecordLength,
                                                      static_cast<int64_t>(image.size()));
                onDisk.replace(static_cast<size_t>(begin), static_cast<size_t>(end - begin),
                               image.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin)));
            }
            written.clear();
        };
        {
            auto file = openDiskTableFile(path, FileAccess::ReadWrite, kLayout);
            for (const Step& step : c.steps) {
                if (step.kind == 'W') {
                    file->writeAt(step.offset, step.bytes);
                    image.replace(static_cast<size_t>(step.offset), step.bytes.size(), step.bytes);
                    for (int64_t at = step.offset; at < step.offset + static_cast<int64_t>(step.bytes.size()); ++at)
                        written.insert(unitOf(at));
                } else if (step.kind == 'P') {
                    patchFile(path, step.offset, step.bytes);
                    onDisk.replace(static_cast<size_t>(step.offset), step.bytes.size(), step.bytes);
                } else {
                    file->flush();
                    flushModel();
                    EXPECT_EQ(readFile(path), onDisk);
                }
            }
        }
        flushModel(); // closing flushes
        EXPECT_EQ(readFile(path), onDisk) << "after closing";
    }
}

} // namespace
} // namespace netcalc
