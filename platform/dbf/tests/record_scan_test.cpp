// A visit from end to end reads a block of records per read, visits every record once with its
// bytes, sees what another handle appends meanwhile and stops after the last whole record when
// the file is cut under it.
#include "tevra/dbf/record_scan.h"
#include "tevra/dbf/table.h"
#include "platform/dbf/testsupport/read_counting_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace tevra::dbf;

namespace {

// The scan tests open the table by this path through Table::open, and cut the file in memory under
// the same path, so both must name the .dbf file itself.
constexpr const char* kPath = "/s/t.dbf";
// Block sizes below are given in multiples of this length, and the read counter is given it to
// pick out record reads from other reads of the file.
constexpr std::size_t kRecordLength = 1 + 10 + 6; // deletion mark, NAIM, VALUE

// Pads the name with trailing blanks to the NAIM width of 10, as set_text stores it: 7 gives "R7"
// followed by eight blanks, so expect_record can compare whole fields.
std::string name_of(std::int64_t n)
{
    std::string name = "R" + std::to_string(n);
    return name + std::string(10 - name.size(), ' ');
}

// Appends records from through to inclusive, each named by its number with VALUE set to the same
// number; an ASSERT failure ends only this helper.
void append_records(Table& table, std::int64_t from, std::int64_t to)
{
    for (std::int64_t i = from; i <= to; ++i) {
        Record record = table.blank_record();
        ASSERT_EQ(record.set_text(0, name_of(i)), ErrorCode::Ok);
        ASSERT_EQ(record.set_number(1, static_cast<double>(i)), ErrorCode::Ok);
        ASSERT_EQ(table.append(record), ErrorCode::Ok);
    }
}

// The Table object is destroyed on return, so each test opens the file afresh through open_table,
// possibly over a counting storage.
void make_table(MemoryStorage& storage, std::int64_t count)
{
    ErrorCode code;
    auto table = Table::create(kPath, {{"NAIM", 'C', 10, 0}, {"VALUE", 'N', 6, 0}}, {}, &code, storage);
    ASSERT_TRUE(table) << error_text(code);
    append_records(*table, 1, count);
}

// EXPECT rather than ASSERT because ASSERT cannot return a value from this function; callers check
// the pointer themselves.
std::unique_ptr<Table> open_table(Storage& storage)
{
    ErrorCode code;
    auto table = Table::open(kPath, {}, &code, storage);
    EXPECT_TRUE(table) << error_text(code);
    return table;
}

// Each visited record must be the one of its number, as make_table wrote it.
void expect_record(const Record& record, std::int64_t number)
{
    EXPECT_EQ(record.record_number(), number);
    EXPECT_EQ(record.field(0), name_of(number));
    // VALUE is six wide with no decimals, so the number is right-aligned with leading blanks: 42
    // reads as four blanks then "42".
    EXPECT_EQ(record.field(1), std::string(6 - std::to_string(number).size(), ' ') + std::to_string(number));
}

// One parameter set: how many records the table holds, the block size handed to RecordScan, and
// how many record reads the scan must make.
struct BlockCase {
    std::int64_t records;
    std::size_t block_bytes;
    int expected_record_reads; // blocks of whole records, worked out by hand
};

class RecordScanBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(RecordScanBlocks, VisitsEveryRecordOnceWithOneReadPerBlock)
{
    const BlockCase c = GetParam();
    MemoryStorage memory;
    make_table(memory, c.records);
    tevra::dbf::testing::ReadCountingStorage counter(memory);
    auto table = open_table(counter);
    ASSERT_TRUE(table);
    // Moving off record 1 first lets the last check show the scan restores the position rather
    // than merely leaving it at the start; with two or fewer records the table stays where it
    // opened.
    if (c.records > 2) {
        ASSERT_EQ(table->go(2), ErrorCode::Ok);
    }
    const std::int64_t position = table->record_number();
    // Reads made while opening and moving are dropped, so only the scan's own reads are counted.
    counter.reset();

    std::int64_t expected = 1;
    RecordScan scan(*table, 1, c.block_bytes);
    for (; scan.record(); scan.next())
        expect_record(*scan.record(), expected++);

    EXPECT_EQ(expected - 1, c.records);
    EXPECT_FALSE(scan.failed());
    // The header's record count, read anew at the end of the count, is read in 4 bytes.
    EXPECT_EQ(counter.reads(".dbf", kRecordLength), c.expected_record_reads);
    EXPECT_EQ(table->record_number(), position) << "a visit leaves the table's position";
}

// Each expected count is records divided by whole records per block, rounded up: 100 records in
// 10-record blocks take 10 reads; a block 16 bytes over 10 records still holds 10, since 16 is
// under 17, so 101 records take 11; an empty table takes none.
INSTANTIATE_TEST_SUITE_P(Sizes, RecordScanBlocks,
                         ::testing::Values(BlockCase{0, RecordScan::kBlockBytes, 0},
                                           BlockCase{1, RecordScan::kBlockBytes, 1},
                                           // 3 855 records of 17 bytes to a block of 64 KiB.
                                           BlockCase{20000, RecordScan::kBlockBytes, 6},
                                           BlockCase{100, 10 * kRecordLength, 10},
                                           BlockCase{101, 10 * kRecordLength + 16, 11},
                                           // A block smaller than a record still takes one.
                                           BlockCase{5, 1, 5}));

// Blocks hold 10 records; record 35 lies in the last block of the first 40, and the writer's five
// appends there are found when the scan runs out and reads the header's count again, so all 45 are
// visited.
TEST(RecordScanTest, RecordsAppendedDuringTheVisitAreVisited)
{
    MemoryStorage memory;
    make_table(memory, 40);
    auto reader = open_table(memory);
    auto writer = open_table(memory);
    ASSERT_TRUE(reader && writer);
    std::int64_t expected = 1;
    for (RecordScan scan(*reader, 1, 10 * kRecordLength); scan.record(); scan.next()) {
        expect_record(*scan.record(), expected++);
        if (scan.record()->record_number() == 35)
            append_records(*writer, 41, 45);
    }
    EXPECT_EQ(expected - 1, 45);
}

// Record 5 is in the first block, already read before the cut; records 11 to 20 are still whole,
// but the block from 21 ends inside record 24, so 23 records are visited and the scan reports
// failure.
TEST(RecordScanTest, AFileCutUnderTheVisitStopsItAfterTheLastWholeRecord)
{
    MemoryStorage memory;
    make_table(memory, 100);
    auto table = open_table(memory);
    ASSERT_TRUE(table);
    const std::size_t header = static_cast<std::size_t>(table->structure().header_length);
    std::int64_t expected = 1;
    RecordScan scan(*table, 1, 10 * kRecordLength);
    for (; scan.record(); scan.next()) {
        expect_record(*scan.record(), expected++);
        if (scan.record()->record_number() == 5) // cut within record 24, the header still counting 100
            memory.bytes(kPath).resize(header + 23 * kRecordLength + kRecordLength / 2);
    }
    EXPECT_EQ(expected - 1, 23);
    EXPECT_TRUE(scan.failed());
}

TEST(RecordScanTest, StartsAtTheGivenRecord)
{
    MemoryStorage memory;
    make_table(memory, 30);
    auto table = open_table(memory);
    ASSERT_TRUE(table);
    std::int64_t expected = 12;
    for (RecordScan scan(*table, 12, 8 * kRecordLength); scan.record(); scan.next())
        expect_record(*scan.record(), expected++);
    EXPECT_EQ(expected, 31);
    // A start past the last of the 30 records gives no record from the first call.
    EXPECT_EQ(RecordScan(*table, 31).record(), nullptr);
}

TEST(RecordScanTest, ABlockTakesAtMostTheCountedRecords)
{
    MemoryStorage memory;
    make_table(memory, 30);
    auto table = open_table(memory);
    ASSERT_TRUE(table);
    std::vector<Record> block;
    // Asking for INT64_MAX records from 25 yields only 25 to 30, the records the header counts; a
    // start past the end or at 0 leaves the block empty and still returns Ok.
    ASSERT_EQ(table->read_records(25, INT64_MAX, block), ErrorCode::Ok);
    ASSERT_EQ(block.size(), 6u);
    for (std::size_t i = 0; i < block.size(); ++i)
        expect_record(block[i], 25 + static_cast<std::int64_t>(i));
    EXPECT_EQ(table->read_records(31, 5, block), ErrorCode::Ok);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(table->read_records(0, 5, block), ErrorCode::Ok);
    EXPECT_TRUE(block.empty());
}

} // namespace
