// A visit in the table's order visits what a walk with top and skip visits, in the same order,
// with the same bytes, for record order and for plain, descending and filtered tags; it reads
// the records a block at a time and the tag in one walk of the index; it sees entries added after
// the last one it visited, starts where it is told and stops on a file cut under it.
#include "tevra/dbf/ordered_scan.h"
#include "tevra/dbf/table.h"
#include "platform/dbf/testsupport/read_counting_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace tevra::dbf;

// Named apart from the record scan's test, which shares a translation unit with it in a unity build.
namespace ordered_scan_test {
namespace {

constexpr const char* kPath = "/s/t.dbf";
constexpr std::size_t kRecordLength = 1 + 10 + 6; // deletion mark, NAIM, VALUE
// 3 855 records of 17 bytes to a block of 64 KiB: two blocks.
constexpr std::int64_t kRecords = 5000;

// Keys repeat, so that a tag orders equal keys by record number, and do not follow record order.
std::string key_of(std::int64_t n)
{
    std::string name = "K" + std::to_string(n * 7919 % 37);
    return name + std::string(10 - name.size(), ' ');
}

void append_record(Table& table, const std::string& name, std::int64_t value)
{
    Record record = table.blank_record();
    ASSERT_EQ(record.set_text(0, name), ErrorCode::Ok);
    ASSERT_EQ(record.set_number(1, static_cast<double>(value)), ErrorCode::Ok);
    ASSERT_EQ(table.append(record), ErrorCode::Ok);
}

// The records first, then the index built from them at once (far quicker than keeping it up with
// every append).
void make_table(MemoryStorage& storage, std::int64_t count)
{
    ErrorCode code;
    auto table = Table::create(kPath, {{"NAIM", 'C', 10, 0}, {"VALUE", 'N', 6, 0}}, {}, &code, storage);
    ASSERT_TRUE(table) << error_text(code);
    ASSERT_EQ(table->lock_file(), ErrorCode::Ok);
    for (std::int64_t i = 1; i <= count; ++i)
        append_record(*table, key_of(i), i);
    ASSERT_EQ(table->create_index({{"NAIM", "NAIM", "", false, false},
                                   {"DOWN", "NAIM", "", false, true},
                                   {"BIG", "NAIM", "VALUE >= 3000", false, false}}),
              ErrorCode::Ok);
}

std::unique_ptr<Table> open_table(Storage& storage)
{
    ErrorCode code;
    auto table = Table::open(kPath, {}, &code, storage);
    EXPECT_TRUE(table) << error_text(code);
    return table;
}

// The oracle: the records a walk with top and skip visits, each read through the table.
std::vector<Record> walked(Table& table)
{
    std::vector<Record> records;
    EXPECT_EQ(table.top(), ErrorCode::Ok);
    while (!table.eof()) {
        records.push_back(*table.read_record());
        EXPECT_EQ(table.skip(), ErrorCode::Ok);
    }
    return records;
}

std::vector<std::int64_t> numbers(const std::vector<Record>& records)
{
    std::vector<std::int64_t> out;
    for (const Record& record : records)
        out.push_back(record.record_number());
    return out;
}

class OrderedScanOrders : public ::testing::TestWithParam<const char*> {};

TEST_P(OrderedScanOrders, VisitsWhatAWalkVisitsReadingBlocksOfRecords)
{
    MemoryStorage memory;
    make_table(memory, kRecords);
    std::vector<Record> expected;
    {
        auto walker = open_table(memory);
        ASSERT_TRUE(walker);
        ASSERT_EQ(walker->select_tag(GetParam()), ErrorCode::Ok);
        expected = walked(*walker);
    }
    ASSERT_FALSE(expected.empty());
    // A table of its own, which has kept no node of the index yet.
    tevra::dbf::testing::ReadCountingStorage counter(memory);
    auto table = open_table(counter);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->select_tag(GetParam()), ErrorCode::Ok);
    ASSERT_EQ(table->go(7), ErrorCode::Ok);

    counter.reset();
    std::vector<Record> visited;
    OrderedScan scan(*table);
    for (; scan.record(); scan.next())
        visited.push_back(*scan.record());

    EXPECT_FALSE(scan.failed());
    ASSERT_EQ(numbers(visited), numbers(expected));
    for (std::size_t i = 0; i < visited.size(); ++i)
        ASSERT_EQ(visited[i].bytes(), expected[i].bytes()) << "record " << visited[i].record_number();
    EXPECT_EQ(table->record_number(), 7) << "a visit leaves the table's position";
    // Two blocks of records; the header's count read anew at their end takes 4 bytes.
    EXPECT_EQ(counter.reads(".dbf", kRecordLength), 2);
    // The index: its change stamp before and after the walk, the tag's header and its pages read a
    // block at a time (a page per read took over a hundred reads).
    EXPECT_LE(counter.reads(".cdx"), 8);
}

INSTANTIATE_TEST_SUITE_P(TagsAndRecordOrder, OrderedScanOrders, ::testing::Values("", "NAIM", "DOWN", "BIG"));

TEST(OrderedScanTest, EntriesAddedAfterTheLastVisitedOneAreVisited)
{
    MemoryStorage memory;
    make_table(memory, 40);
    auto reader = open_table(memory);
    auto writer = open_table(memory);
    ASSERT_TRUE(reader && writer);
    ASSERT_EQ(reader->select_tag("NAIM"), ErrorCode::Ok);
    std::vector<std::string> names;
    for (OrderedScan scan(*reader); scan.record(); scan.next()) {
        names.emplace_back(scan.record()->field(0));
        if (names.size() == 10) {
            append_record(*writer, "A         ", 41); // sorts before every key: a walk has passed it
            append_record(*writer, "Z         ", 42); // sorts after every key
        }
    }
    ASSERT_EQ(names.size(), 41u);
    EXPECT_EQ(names.back(), "Z         ");
    EXPECT_EQ(std::count(names.begin(), names.end(), "A         "), 0);
}

TEST(OrderedScanTest, StartsAtTheGivenRecordOfTheOrder)
{
    MemoryStorage memory;
    make_table(memory, 100);
    auto table = open_table(memory);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->select_tag("NAIM"), ErrorCode::Ok);
    const std::vector<std::int64_t> order = numbers(walked(*table));
    const std::int64_t from = order[30];
    std::vector<std::int64_t> visited;
    for (OrderedScan scan(*table, from); scan.record(); scan.next())
        visited.push_back(scan.record()->record_number());
    EXPECT_EQ(visited, std::vector<std::int64_t>(order.begin() + 30, order.end()));

    // Record order from a record number; a tag that does not hold the record gives nothing.
    ASSERT_EQ(table->select_tag(""), ErrorCode::Ok);
    EXPECT_EQ(OrderedScan(*table, 98).record()->record_number(), 98);
    ASSERT_EQ(table->select_tag("BIG"), ErrorCode::Ok);
    OrderedScan outside(*table, 5); // VALUE 5 is below the tag's filter
    EXPECT_EQ(outside.record(), nullptr);
    EXPECT_FALSE(outside.failed());
}

TEST(OrderedScanTest, AFileCutUnderTheTableStopsTheVisitInTagOrder)
{
    MemoryStorage memory;
    make_table(memory, 100);
    auto table = open_table(memory);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->select_tag("NAIM"), ErrorCode::Ok);
    const std::vector<std::int64_t> order = numbers(walked(*table));
    // Cut within record 24, the header still counting 100.
    memory.bytes(kPath).resize(static_cast<std::size_t>(table->structure().header_length) + 23 * kRecordLength + 5);
    std::vector<std::int64_t> visited;
    OrderedScan scan(*table);
    for (; scan.record(); scan.next())
        visited.push_back(scan.record()->record_number());
    EXPECT_TRUE(scan.failed());
    std::vector<std::int64_t> before_the_first_lost;
    for (std::int64_t n : order) {
        if (n > 23)
            break;
        before_the_first_lost.push_back(n);
    }
    EXPECT_EQ(visited, before_the_first_lost);
}

} // namespace
} // namespace ordered_scan_test
