// Header and descriptor reading, with damaged headers refused.
#include "dbf_header.h"
#include "run_errors.h"
#include "test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

TEST(DbfHeader, ReadsFieldsWithOffsets)
{
    TestTable table({{"NAIM", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2}, {"PRIZN_F", 'N', 2, 0}});
    table.add({"A", "1.00", "0"}).add({"B", "2.00", "1"}, true);
    MemoryFile file("t.dbf", table.bytes());
    const TableHeader header = readTableHeader(file);
    EXPECT_EQ(header.recordCount, 2);
    EXPECT_EQ(header.headerLength, 32 + 3 * 32 + 1);
    EXPECT_EQ(header.recordLength, 21);
    ASSERT_EQ(header.fieldCount, 3);
    EXPECT_EQ(header.fields[0].NAME, "NAIM      ");
    EXPECT_EQ(header.fields[1].NAME, "GEO_OTM   ");
    EXPECT_EQ(header.fields[1].TYPE, 'N');
    EXPECT_EQ(header.fields[1].OFFSET, 11);
    EXPECT_EQ(header.fields[1].WIDTH, 8);
    EXPECT_EQ(header.fields[1].DEC, 2);
    EXPECT_EQ(header.fields[2].OFFSET, 19);
    EXPECT_EQ(header.recordPosition(2), header.headerLength + 21 + 1);
}

TEST(DbfHeader, NamesStopAtNulAndTenCharacterNamesAreWhole)
{
    TestTable table({{"GEO_OTM", 'N', 8, 2}, {"ABCDEFGHIJ", 'C', 4, 0}});
    std::string bytes = table.bytes();
    bytes.replace(32 + 8, 3, "XY\0", 3); // junk after the NUL of GEO_OTM
    bytes[32 + 32 + 10] = 'Z';           // no NUL after the ten characters
    MemoryFile file("t.dbf", bytes);
    const TableHeader header = readTableHeader(file);
    EXPECT_EQ(header.fields[0].NAME, "GEO_OTM   ");
    EXPECT_EQ(header.fields[1].NAME, "ABCDEFGHIJ");
}

TEST(DbfHeader, ReadsEveryDescriptorOfAWideTable)
{
    std::vector<test::TestField> fields;
    for (int k = 0; k < 240; ++k)
        fields.push_back({"F" + std::to_string(k), 'N', 3, 0});
    TestTable table(fields);
    table.add({});
    MemoryFile file("wide.dbf", table.bytes());
    const TableHeader header = readTableHeader(file);
    ASSERT_EQ(header.fieldCount, 240);
    EXPECT_EQ(header.fields[239].NAME, "F239      ");
    EXPECT_EQ(header.fields[239].OFFSET, 1 + 239 * 3);
}

TEST(DbfHeader, ExtraHeaderBytesGiveTheIntegerPartOfTheFieldCount)
{
    TestTable table({{"A", 'N', 3, 0}});
    std::string bytes = table.bytes();
    // Header length 33 + 32 + 20: twenty bytes after the terminator.
    bytes.insert(static_cast<size_t>(table.headerLength()), 20, '\0');
    bytes[8] = static_cast<char>(table.headerLength() + 20);
    MemoryFile file("t.dbf", bytes);
    EXPECT_EQ(readTableHeader(file).fieldCount, 1);
}

TEST(DbfHeader, BytesAfterTheTerminatorDescribeNoField)
{
    TestTable table({{"A", 'N', 3, 0}});
    table.add({"1"});
    std::string bytes = table.bytes();
    // Forty junk bytes after the terminator, as some writers leave room for a back link.
    bytes.insert(static_cast<size_t>(table.headerLength()), 40, 'x');
    bytes[8] = static_cast<char>(table.headerLength() + 40);
    MemoryFile file("t.dbf", bytes);
    const TableHeader header = readTableHeader(file);
    EXPECT_EQ(header.fieldCount, 1);
    EXPECT_EQ(header.fields[0].NAME, "A         ");
}

TEST(DbfHeader, RefusesDamagedHeaders)
{
    TestTable table({{"A", 'N', 3, 0}, {"B", 'C', 5, 0}});
    table.add({"1", "x"}).add({"2", "y"});
    const std::string good = table.bytes();

    std::string truncated = good.substr(0, good.size() - 8); // the last record is cut
    std::string fieldsTooWide = good;
    fieldsTooWide[10] = 5; // record length 5 < 1 + 3 + 5
    std::string lyingCount = good;
    lyingCount[6] = 1; // 65538 records announced
    std::string tinyHeader = good;
    tinyHeader[8] = 0; // header length 0
    tinyHeader[9] = 0;
    for (const std::string& bytes : {truncated, fieldsTooWide, lyingCount, tinyHeader, good.substr(0, 20)}) {
        MemoryFile file("bad.dbf", bytes);
        EXPECT_THROW(readTableHeader(file), FatalFileError);
    }
}

} // namespace
} // namespace netcalc
