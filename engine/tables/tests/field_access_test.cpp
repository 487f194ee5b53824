// Locators (kinds, names, first of two, conflicts with error code 3), the
// error-code cell, and single-field reads and writes that change nothing
// outside the field.
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/run_errors.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

// An oid-like table held in memory, with the error-code cell filled.
struct MemoryOid {
    // Owns the oid channel, the table's header and the log; the tests read IERR, errorCell and log
    // from it after each call.
    TableContext context;
    // Points into the MemoryFile that context.oidChannel owns, so it stays valid as long as
    // context does; the tests use it to read and compare raw bytes.
    MemoryFile* file = nullptr;

    explicit MemoryOid(const TestTable& table)
    {
        // The raw pointer is taken before the unique_ptr is moved into the context, because after
        // the move `memory` is empty.
        auto memory = std::make_unique<MemoryFile>("oid.dbf", table.bytes());
        file = memory.get();
        context.oidChannel = std::move(memory);
        // The header is in place before OID_ERRLOC runs, the same order the hand-built context
        // below uses. OID_ERRLOC throws RunStop for a missing or mistyped O_ARTSET or no live
        // record, so constructing a MemoryOid can throw.
        context.table(TableId::oid).header = readTableHeader(*file);
        OID_ERRLOC(context);
    }
    const TableHeader& header() { return context.table(TableId::oid).header; }
};

// O_ARTSET comes first and is blank, which gives an error cell of "   ". The two DUP fields differ
// in width so the first-of-two rule can be seen, and the lowercase name tests exact matching.
TestTable oidTable()
{
    TestTable table({{"O_ARTSET", 'N', 3, 0},
                     {"VAL2", 'N', 6, 2},
                     {"NAME", 'C', 8, 0},
                     {"VAL0", 'N', 5, 0},
                     {"DUP", 'N', 4, 0},
                     {"DUP", 'N', 6, 1},
                     {"lower", 'N', 3, 0}});
    // VAL2's "125" has no point and is read back as 1.25 further down, so the field's two decimals
    // are implied.
    table.add({"", "125", "abc", "7", "1", "2.5", "1"});
    return table;
}

struct LocatorCase {
    const char* name;
    FieldKind kind;
    bool found;
};

TEST(FieldLocators, AcceptOnlyTheKindsTheEngineExpects)
{
    const LocatorCase cases[] = {
        {"VAL2", FieldKind::R, true},     {"VAL2", FieldKind::I, false}, // N with decimals is no integer
        {"VAL0", FieldKind::I, true},     {"VAL0", FieldKind::R, true},
        {"NAME", FieldKind::C, true},     {"NAME", FieldKind::R, false}, // R on a C field
        {"VAL0", FieldKind::C, false},                                   // C on an N field
        {"LOWER", FieldKind::I, false},   {"lower", FieldKind::I, true}, // names compare exactly
        {"MISSING", FieldKind::R, false},
    };
    // A fresh table for each case: a failed lookup writes 3 into the error cell and sets IERR, and
    // the found cases expect both still clear.
    for (const auto& c : cases) {
        MemoryOid oid(oidTable());
        FLD_LOC located;
        EXPECT_EQ(DBF_LOCIN(oid.context, c.name, c.kind, oid.header(), located), c.found ? 0 : 1) << c.name;
        EXPECT_EQ(oid.context.IERR, c.found ? 0 : error_code::kMissingField) << c.name;
        // bytePosition counts from 1 and viewAt from 0, hence the -1.
        const std::string errorCell(oid.file->viewAt(oid.context.errorCell.bytePosition - 1, 3));
        EXPECT_EQ(errorCell, c.found ? "   " : "  3") << c.name;
    }
}

TEST(FieldLocators, LogMissingFieldsAndTypeConflicts)
{
    MemoryOid oid(oidTable());
    FLD_LOC located;
    DBF_LOCOUT(oid.context, "MISSING", FieldKind::R, oid.header(), located);
    DBF_LOCOUT(oid.context, "VAL2", FieldKind::I, oid.header(), located);
    // Each log line starts with a space and pads the field name to ten characters: "MISSING" plus
    // 3 spaces, "VAL2" plus 6. A missing field takes one line; a type conflict takes two.
    const std::string expected = std::string(" ") + std::string(text::kFieldWord.view()) + "MISSING   " +
                                 std::string(text::kNotFoundInTable.view()) + "\n " +
                                 std::string(text::kTypeConflict.view()) + "\n " +
                                 std::string(text::kFieldNameLabel.view()) + "VAL2      \n";
    EXPECT_EQ(oid.context.log.written(), expected);
}

TEST(FieldLocators, TakeTheFirstOfTwoFieldsWithOneName)
{
    MemoryOid oid(oidTable());
    FLD_LOC located;
    ASSERT_EQ(DBF_LOCIN(oid.context, "DUP", FieldKind::R, oid.header(), located), 0);
    // A width of 4 rather than 6 shows the first DUP was taken.
    EXPECT_EQ(located.WIDTH, 4);
}

TEST(FieldLocators, OutputRealsWithoutDecimalsAreWrittenTruncated)
{
    MemoryOid oid(oidTable());
    FLD_LOC located;
    ASSERT_EQ(DBF_LOCOUT(oid.context, "VAL0", FieldKind::R, oid.header(), located), 0);
    // VAL0 has no decimals, so an R output is marked 'I'. The 7.99 below is truncated to 7 and
    // right-aligned in the 5-wide field.
    EXPECT_EQ(located.LETTER, 'I');
    const int64_t position = oid.header().recordPosition(1);
    DBF_PUTR(*oid.file, 7.99f, position, located);
    EXPECT_EQ(DBF_GETC(*oid.file, position, located), "    7");
    ASSERT_EQ(DBF_LOCOUT(oid.context, "VAL2", FieldKind::R, oid.header(), located), 0);
    EXPECT_EQ(located.LETTER, 'F');
    ASSERT_EQ(DBF_LOCIN(oid.context, "VAL2", FieldKind::R, oid.header(), located), 0);
    // DBF_LOCIN marks the same field '?', so a locator from it is not set up for DBF_PUTR.
    EXPECT_EQ(located.LETTER, '?');
}

TEST(FieldAccess, ReadsAndWritesOneFieldInPlace)
{
    TestTable table = oidTable();
    MemoryOid oid(table);
    // The whole file is snapshotted so that a change to any byte outside the written field fails
    // the comparison.
    const std::string before = oid.file->bytes();
    const int64_t position = oid.header().recordPosition(1);
    FLD_LOC value, name;
    ASSERT_EQ(DBF_LOCIN(oid.context, "VAL2", FieldKind::R, oid.header(), value), 0);
    ASSERT_EQ(DBF_LOCIN(oid.context, "NAME", FieldKind::C, oid.header(), name), 0);
    EXPECT_FLOAT_EQ(DBF_GETR(*oid.file, position, value), 1.25f);
    EXPECT_EQ(DBF_GETC(*oid.file, position, name), "abc     ");

    // The text is cut to the field's 8 bytes. A shorter one is padded with spaces, as "abc     "
    // above shows.
    DBF_PUTC(*oid.file, "a much longer text", position, name);
    std::string expected = before;
    expected.replace(static_cast<size_t>(table.fileOffset(1, "NAME")), 8, "a much l");
    EXPECT_EQ(oid.file->bytes(), expected);

    // 'F' is set by hand, as DBF_LOCOUT sets it for VAL2. 1000.5 with two decimals needs
    // "1000.50", 7 characters, so the 6-wide field is filled with asterisks.
    value.LETTER = 'F';
    DBF_PUTR(*oid.file, 1000.5f, position, value);
    expected.replace(static_cast<size_t>(table.fileOffset(1, "VAL2")), 6, "******");
    EXPECT_EQ(oid.file->bytes(), expected);
}

TEST(FieldAccess, TextThatIsNoNumberIsAFatalFileError)
{
    TestTable table({{"O_ARTSET", 'N', 3, 0}, {"T_NV", 'N', 6, 1}});
    table.add({"", "abc"});
    MemoryOid oid(table);
    FLD_LOC located;
    ASSERT_EQ(DBF_LOCIN(oid.context, "T_NV", FieldKind::R, oid.header(), located), 0);
    EXPECT_THROW(DBF_GETR(*oid.file, oid.header().recordPosition(1), located), FatalFileError);
}

TEST(ErrorCell, WritesIntoTheFirstLiveRecord)
{
    TestTable table({{"O_ARTSET", 'N', 3, 0}});
    // The true flag makes record 1 not live. It keeps "  1", record 2 takes the code 3, and record
    // 3 keeps "  4".
    table.add({"1"}, true).add({"2"}).add({"4"});
    MemoryOid oid(table);
    OID_ERR3(oid.context);
    EXPECT_EQ(oid.file->viewAt(table.fileOffset(1, "O_ARTSET"), 3), "  1");
    EXPECT_EQ(oid.file->viewAt(table.fileOffset(2, "O_ARTSET"), 3), "  3");
    EXPECT_EQ(oid.file->viewAt(table.fileOffset(3, "O_ARTSET"), 3), "  4");
    EXPECT_EQ(oid.context.IERR, error_code::kMissingField);
}

TEST(ErrorCell, StopsWhenTheFieldIsMissingMistypedOrNoRecordIsLive)
{
    TestTable missing({{"OTHER", 'N', 3, 0}});
    missing.add({"1"});
    TestTable mistyped({{"O_ARTSET", 'N', 4, 1}});
    mistyped.add({"1"});
    TestTable noLiveRecord({{"O_ARTSET", 'N', 3, 0}});
    noLiveRecord.add({"1"}, true);
    // OID_ERRLOC in the constructor throws for each table. The mistyped field is numeric but has
    // one decimal.
    for (const TestTable* table : {&missing, &mistyped, &noLiveRecord})
        EXPECT_THROW(MemoryOid oid(*table), RunStop);
    // The missing field's log record names it between the two texts.
    TableContext context;
    auto memory = std::make_unique<MemoryFile>("oid.dbf", missing.bytes());
    context.table(TableId::oid).header = readTableHeader(*memory);
    context.oidChannel = std::move(memory);
    EXPECT_THROW(OID_ERRLOC(context), RunStop);
    EXPECT_EQ(context.log.written(), std::string(" ") + std::string(text::kErrorFieldWord.view()) + " O_ARTSET   " +
                                         std::string(text::kErrorFieldNotFound.view()) + "\n");
    // A stop leaves every byte of the file as it was.
    EXPECT_EQ(static_cast<MemoryFile&>(*context.oidChannel).bytes(), missing.bytes());
}

} // namespace
} // namespace netcalc
