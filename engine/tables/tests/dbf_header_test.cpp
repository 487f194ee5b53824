// Header and descriptor reading, with damaged headers refused.
#include "engine/tables/dbf_header.h"
#include "engine/tables/run_errors.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

TEST(DbfHeader, ReadsFieldsWithOffsets)
{
    // Fields of widths 10, 8 and 2 make each record 1 + 10 + 8 + 2 = 21 bytes, the first byte
    // being the record's flag.
    TestTable table({{"NAIM", 'C', 10, 0}, {"GEO_OTM", 'N', 8, 2}, {"PRIZN_F", 'N', 2, 0}});
    // The second record is added with true, and recordCount still counts both records.
    table.add({"A", "1.00", "0"}).add({"B", "2.00", "1"}, true);
    MemoryFile file("t.dbf", table.bytes());
    const TableHeader header = readTableHeader(file);
    EXPECT_EQ(header.recordCount, 2);
    // The length is a 32-byte main header, one 32-byte descriptor per field and one terminator
    // byte: 32 + 96 + 1 = 129.
    EXPECT_EQ(header.headerLength, 32 + 3 * 32 + 1);
    EXPECT_EQ(header.recordLength, 21);
    ASSERT_EQ(header.fieldCount, 3);
    EXPECT_EQ(header.fields[0].NAME, "NAIM      ");
    EXPECT_EQ(header.fields[1].NAME, "GEO_OTM   ");
    EXPECT_EQ(header.fields[1].TYPE, 'N');
    // Offsets count from the record's flag byte. GEO_OTM starts after the flag and NAIM's ten
    // bytes (1 + 10 = 11), and PRIZN_F starts after GEO_OTM's eight (11 + 8 = 19).
    EXPECT_EQ(header.fields[1].OFFSET, 11);
    EXPECT_EQ(header.fields[1].WIDTH, 8);
    EXPECT_EQ(header.fields[1].DEC, 2);
    EXPECT_EQ(header.fields[2].OFFSET, 19);
    // Record positions are 1-based: record r starts at headerLength + (r − 1) × 21 + 1.
    EXPECT_EQ(header.recordPosition(2), header.headerLength + 21 + 1);
}

TEST(DbfHeader, NamesStopAtNulAndTenCharacterNamesAreWhole)
{
    TestTable table({{"GEO_OTM", 'N', 8, 2}, {"ABCDEFGHIJ", 'C', 4, 0}});
    std::string bytes = table.bytes();
    // The first descriptor starts at byte 32. GEO_OTM puts its NUL at name byte 7, so bytes 8 to
    // 10 get junk that the reader must leave out of the name.
    bytes.replace(32 + 8, 3, "XY\0", 3); // junk after the NUL of GEO_OTM
    // Byte 10 of the second descriptor's name usually holds its terminating NUL. Here it becomes
    // 'Z', and the name is still read as its first ten characters.
    bytes[32 + 32 + 10] = 'Z';           // no NUL after the ten characters
    MemoryFile file("t.dbf", bytes);
    const TableHeader header = readTableHeader(file);
    EXPECT_EQ(header.fields[0].NAME, "GEO_OTM   ");
    EXPECT_EQ(header.fields[1].NAME, "ABCDEFGHIJ");
}

TEST(DbfHeader, ReadsEveryDescriptorOfAWideTable)
{
    std::vector<test::TestField> fields;
    // 240 descriptors make the header 32 + 240 × 32 + 1 = 7713 bytes, more than one byte of header
    // length can hold. The last field starts at 1 + 239 × 3 = 718.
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

TEST(DbfHeader, FindsEveryFieldByNameAsASearchInFileOrderWould)
{
    // Names in no order, repeated names, a lower-case twin and a name that
    // is a prefix of another; every wanted name is checked against a plain
    // walk through the descriptors.
    std::vector<test::TestField> fields;
    std::vector<std::string> names;
    for (int k = 0; k < 150; ++k) {
        // The prefix comes from k % 3 and the number from (k × 7) % 40. So k and k + 120 give the
        // same name (k = 0 and k = 120 both give Z0), and thirty names appear twice.
        const std::string name = (k % 3 == 0 ? "Z" : k % 3 == 1 ? "A" : "M") + std::to_string((k * 7) % 40);
        fields.push_back({name, 'N', static_cast<int>(1 + k % 9), 0});
        names.push_back(name);
    }
    // These are two fields whose names differ only in letter case, and a one-letter A that is a
    // prefix of the A-names above.
    fields.push_back({"qx", 'C', 2, 0});
    fields.push_back({"QX", 'C', 3, 0});
    fields.push_back({"A", 'C', 4, 0});
    // These include names that no field has, among them a ten-letter name and the empty name, and
    // each must find nothing.
    for (const char* extra : {"qx", "QX", "Qx", "A", "B7", "Z", "ZZZZZZZZZZ", ""})
        names.push_back(extra);
    TestTable table(fields);
    table.add({});
    MemoryFile file("many.dbf", table.bytes());
    const TableHeader header = readTableHeader(file);
    for (const std::string& name : names) {
        const std::string wanted = blankFilledName(name);
        // The expected descriptor is the first match in file order, so with repeated names
        // findField must return the earlier field.
        const FLD_DESCR* expected = nullptr;
        for (const FLD_DESCR& field : header.fields)
            if (!expected && field.NAME == wanted)
                expected = &field;
        // Pointers are compared, so the result must point into header.fields itself.
        EXPECT_EQ(header.findField(wanted), expected) << name;
    }
    // QX and qx find their own fields (widths 3 and 2) and Qx finds neither, so names match with
    // their letter case.
    EXPECT_EQ(header.findField(blankFilledName("QX"))->WIDTH, 3);
    EXPECT_EQ(header.findField(blankFilledName("qx"))->WIDTH, 2);
    EXPECT_EQ(header.findField(blankFilledName("Qx")), nullptr);
}

TEST(DbfHeader, FindsANameOfAnyLengthAsItsBlankFilledText)
{
    // Every wanted name is checked against a plain walk for its
    // blank-filled text: in a header as read, in the same header after a
    // field was added to it, and in a header put together by hand.
    TestTable table({{"GEO_OTM", 'N', 8, 2},
                     {"ABCDEFGHIJ", 'C', 4, 0},
                     {"qx", 'C', 2, 0},
                     {"QX", 'C', 3, 0},
                     {"A", 'C', 1, 0},
                     {"QX", 'N', 5, 0}});
    table.add({});
    MemoryFile file("t.dbf", table.bytes());
    TableHeader read = readTableHeader(file);
    ASSERT_NE(read.findFieldNamed("QX"), nullptr); // the copy below takes the index made here along
    // grown gains a field after the copy, so its lookups must find NEW even though its index was
    // made before. byHand gets its fields without being read.
    TableHeader grown = read;
    grown.fields.push_back({FieldName("NEW"), 'N', 99, 3, 0});
    TableHeader byHand;
    byHand.fields = grown.fields;
    // GEO_OTM with no, one or three trailing blanks blank-fills to the same text. ABCDEFGHIJK and
    // ABCDEFGHI find whatever the plain walk finds for their blank-filled texts.
    const std::vector<std::string> names = {"GEO_OTM",   "GEO_OTM   ", "ABCDEFGHIJ", "ABCDEFGHIJK",
                                            "ABCDEFGHI", "qx",         "QX",         "Qx",
                                            "A",         "",           "NEW",        "GEO_OTM "};
    for (const TableHeader* header : {&read, &grown, &byHand}) {
        for (const std::string& name : names) {
            const FLD_DESCR* expected = nullptr;
            for (const FLD_DESCR& field : header->fields)
                if (!expected && field.NAME == blankFilledName(name))
                    expected = &field;
            EXPECT_EQ(header->findFieldNamed(name), expected) << '"' << name << '"';
        }
    }
    EXPECT_EQ(read.findFieldNamed("QX")->WIDTH, 3);
    EXPECT_EQ(grown.findFieldNamed("NEW")->WIDTH, 3);
    // The field added to grown does not show in read, the header it was copied from.
    EXPECT_EQ(read.findFieldNamed("NEW"), nullptr);
}

TEST(DbfHeader, ExtraHeaderBytesGiveTheIntegerPartOfTheFieldCount)
{
    TestTable table({{"A", 'N', 3, 0}});
    std::string bytes = table.bytes();
    // Header length 33 + 32 + 20: twenty bytes after the terminator.
    bytes.insert(static_cast<size_t>(table.headerLength()), 20, '\0');
    // Byte 8 is the low byte of the two-byte header length, and 65 + 20 = 85 fits in it. Twenty
    // extra bytes are less than one 32-byte descriptor, so the count stays 1.
    bytes[8] = static_cast<char>(table.headerLength() + 20);
    MemoryFile file("t.dbf", bytes);
    EXPECT_EQ(readTableHeader(file).fieldCount, 1);
}

TEST(DbfHeader, BytesAfterTheTerminatorDescribeNoField)
{
    TestTable table({{"A", 'N', 3, 0}});
    table.add({"1"});
    std::string bytes = table.bytes();
    // Forty NUL bytes after the terminator, as some writers leave room for a back link.
    bytes.insert(static_cast<size_t>(table.headerLength()), 40, '\0');
    // By length alone, 65 + 40 = 105 bytes would leave room for two descriptors. The count still
    // gives the one field before the terminator.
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

    // Cutting eight bytes cuts into the last nine-byte record.
    std::string truncated = good.substr(0, good.size() - 8); // the last record is cut
    std::string fieldsTooWide = good;
    // Bytes 10 and 11 hold the record length, low byte first.
    fieldsTooWide[10] = 5; // record length 5 < 1 + 3 + 5
    std::string lyingCount = good;
    // Bytes 4 to 7 hold the record count, low byte first, so a 1 in byte 6 adds 65536 to the two
    // records.
    lyingCount[6] = 1; // 65538 records announced
    std::string tinyHeader = good;
    tinyHeader[8] = 0; // header length 0
    tinyHeader[9] = 0;
    // The last case, twenty bytes, is shorter than the 32-byte main header itself.
    for (const std::string& bytes : {truncated, fieldsTooWide, lyingCount, tinyHeader, good.substr(0, 20)}) {
        MemoryFile file("bad.dbf", bytes);
        EXPECT_THROW(readTableHeader(file), FatalFileError);
    }
}

TEST(DbfHeader, RefusesHeadersThatLieAboutTheRecordLayout)
{
    TestTable table({{"A", 'N', 3, 0}, {"B", 'C', 5, 0}});
    table.add({"1", "x"}).add({"2", "y"}, true).add({"3", "z"});
    const std::string good = table.bytes();
    const int headerLength = table.headerLength();
    // This writes the header length as two bytes, the low byte at 8 and the high byte at 9.
    auto withHeaderLength = [&](int length) {
        std::string bytes = good;
        bytes[8] = static_cast<char>(length & 0xFF);
        bytes[9] = static_cast<char>(length >> 8);
        return bytes;
    };
    auto withWidth = [&](int field, int width) {
        std::string bytes = good;
        // The width is byte 16 of each 32-byte descriptor, and the descriptors start at byte 32.
        bytes[static_cast<size_t>(32 + 32 * field + 16)] = static_cast<char>(width);
        return bytes;
    };
    // NUL padding after the terminator is accepted in the test above, but these forty 'x' bytes in
    // the same place are refused.
    std::string junkAfterTerminator = good;
    junkAfterTerminator.insert(static_cast<size_t>(headerLength), 40, 'x');
    junkAfterTerminator[8] = static_cast<char>(headerLength + 40);
    std::string noTerminator = good;
    // The byte just before the records, the terminator, becomes a blank.
    noTerminator[static_cast<size_t>(headerLength - 1)] = ' ';
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        // The records would start on the first record's deletion flag, and
        // each record's last field would lie over the next record's flag.
        {"header one byte longer", withHeaderLength(headerLength + 1)},
        {"header two bytes longer", withHeaderLength(headerLength + 2)},
        {"header one descriptor longer", withHeaderLength(headerLength + 32)},
        {"header one byte shorter", withHeaderLength(headerLength - 1)},
        {"junk after the terminator", junkAfterTerminator},
        {"no terminator", noTerminator},
        // Fields narrower than the record: every later field would shift.
        {"first field narrower", withWidth(0, 2)},
        {"last field narrower", withWidth(1, 4)},
        {"field of width 0", withWidth(1, 0)},
        {"last field wider", withWidth(1, 6)},
    };
    for (const Case& c : cases) {
        MemoryFile file("bad.dbf", c.bytes);
        EXPECT_THROW(readTableHeader(file), FatalFileError) << c.what;
        // A refused header leaves the file's bytes unchanged.
        EXPECT_EQ(file.bytes(), c.bytes) << c.what;
    }
    // The unaltered bytes still read, with all three records counted.
    MemoryFile file("good.dbf", good);
    EXPECT_EQ(readTableHeader(file).recordCount, 3);
}

} // namespace
} // namespace netcalc
