// Damaged table files never cost records: a header whose record count
// disagrees with the file size is reported by check_file and refused by
// append, pack and zap (reading goes on with the counted records), and an
// append that the index refuses leaves the table and its index as they were.
#include "tevra/dbf/table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevra::dbf;

namespace {

std::vector<FieldSpec> fields()
{
    return {{"NAIM", 'C', 10, 0}, {"VALUE", 'N', 6, 0}};
}

std::vector<TagInfo> tags()
{
    return {{"Naim", "NAIM", "", false, false},
            {"ByValue", "VALUE", "", false, false},
            {"Live", "NAIM", ".NOT. DELETED()", false, false}};
}

// A table of `count` records, the second one marked deleted, without index.
void make_table(MemoryStorage& storage, int count, const std::vector<TagInfo>& with_tags = {})
{
    ErrorCode code;
    auto table = Table::create("/s/t", fields(), with_tags, &code, storage);
    ASSERT_TRUE(table) << error_text(code);
    for (int i = 1; i <= count; ++i) {
        Record record = table->blank_record();
        EXPECT_EQ(record.set_text(0, "R" + std::to_string(i)), tevra::dbf::ErrorCode::Ok);
        EXPECT_EQ(record.set_number(1, i), tevra::dbf::ErrorCode::Ok);
        ASSERT_EQ(table->append(record), ErrorCode::Ok);
        if (i == 2) {
            ASSERT_EQ(table->set_deleted(true), ErrorCode::Ok);
        }
    }
}

void set_count(std::string& bytes, std::uint32_t count)
{
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
}

TEST(DamagedFile, CheckFileComparesTheCountWithTheFileSize)
{
    MemoryStorage storage;
    make_table(storage, 5);
    const std::string good = storage.bytes("/s/t.dbf");
    struct Case {
        const char* what;
        std::string bytes;
        ErrorCode expected;
    };
    std::string lower = good, without_eof = good.substr(0, good.size() - 1), partial = good;
    set_count(lower, 3);
    partial.append(7, 'x'); // part of a record after the end-of-file byte
    const Case cases[] = {
        {"as written", good, ErrorCode::Ok},
        {"without the end-of-file byte", without_eof, ErrorCode::Ok},
        {"two records beyond the count", lower, ErrorCode::NotDataFile},
        {"a partial record at the end", partial, ErrorCode::NotDataFile},
    };
    for (const Case& c : cases) {
        storage.bytes("/s/t.dbf") = c.bytes;
        ErrorCode code;
        auto table = Table::open("/s/t", {}, &code, storage);
        ASSERT_TRUE(table) << c.what << ": " << error_text(code);
        EXPECT_EQ(table->check_file(), c.expected) << c.what;
    }
}

TEST(DamagedFile, RecordsBeyondTheCountAreNeverCutOrOverwritten)
{
    MemoryStorage storage;
    make_table(storage, 6, tags());
    std::string lying = storage.bytes("/s/t.dbf");
    set_count(lying, 3); // records 4 to 6 lie beyond the count
    using Operation = ErrorCode (*)(Table&);
    const std::pair<const char*, Operation> operations[] = {
        {"pack", [](Table& t) { return t.pack(); }},
        {"append", [](Table& t) { return t.append_blank(); }},
        {"zap of record 1", [](Table& t) { return t.zap(1, 1); }},
        {"zap of all", [](Table& t) { return t.zap(); }},
    };
    for (const auto& [what, operation] : operations) {
        storage.bytes("/s/t.dbf") = lying;
        const std::string index = storage.bytes("/s/t.cdx");
        ErrorCode code;
        auto table = Table::open("/s/t", {}, &code, storage);
        ASSERT_TRUE(table) << what;
        EXPECT_EQ(operation(*table), ErrorCode::NotDataFile) << what;
        table.reset();
        EXPECT_EQ(storage.bytes("/s/t.dbf"), lying) << what << " changed the table";
        EXPECT_EQ(storage.bytes("/s/t.cdx"), index) << what << " changed the index";
    }
    // Reading goes on with the counted records.
    ErrorCode code;
    auto table = Table::open("/s/t", {}, &code, storage);
    ASSERT_TRUE(table);
    std::vector<std::string> names;
    for (tevra::dbf::ErrorCode moved = table->top(); moved == tevra::dbf::ErrorCode::Ok && !table->eof();
         moved = table->skip())
        names.push_back(table->field_text(0));
    EXPECT_EQ(names, (std::vector<std::string>{"R1        ", "R2        ", "R3        "}));
}

TEST(DamagedFile, AFailedAppendLeavesTableAndIndexAsTheyWere)
{
    MemoryStorage storage;
    make_table(storage, 300, tags());
    std::string index = storage.bytes("/s/t.cdx");
    // Damage the leaves of the tags laid out last, so that the first tag
    // takes the new key (a write into the index) before a later one fails.
    for (std::size_t page = index.size() * 2 / 3 / 512 * 512; page + 512 <= index.size(); page += 512)
        if (index[page] == 2 || index[page] == 3)
            index[page + 2] = '\x7f';
    storage.bytes("/s/t.cdx") = index;
    const std::string table_before = storage.bytes("/s/t.dbf");
    ErrorCode code;
    auto table = Table::open("/s/t", {}, &code, storage);
    ASSERT_TRUE(table) << error_text(code);
    Record record = table->blank_record();
    EXPECT_EQ(record.set_text(0, "NEW"), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(record.set_number(1, 999), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->append(record), ErrorCode::IndexDamaged);
    EXPECT_EQ(table->record_count(), 300);
    table.reset();
    EXPECT_EQ(storage.bytes("/s/t.dbf"), table_before);
    EXPECT_EQ(storage.bytes("/s/t.cdx"), index);
}

TEST(DamagedFile, AnAppendTheIndexTakesIsKept)
{
    MemoryStorage storage;
    make_table(storage, 300, tags());
    ErrorCode code;
    auto table = Table::open("/s/t", {}, &code, storage);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->append_blank(), ErrorCode::Ok);
    EXPECT_EQ(table->record_count(), 301);
    EXPECT_EQ(table->check_file(), ErrorCode::Ok);
    EXPECT_EQ(table->check_index(), ErrorCode::Ok);
}

} // namespace
