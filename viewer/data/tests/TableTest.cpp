// Read-only table access: texts trimmed and converted to code page 1251,
// numbers in single precision, engine leftovers read as 0, letter case of
// file names, and re-activation keeping the record position.
#include "Table.h"
#include "TableSetWriter.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace viewer {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch directory holding s1tk.dbf with three records. Fields left out of
// a row stay blank, as record 2's ADRESS and record 3's ADRESS and PRIZN_F do.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The values test the reader's edge cases: leading blanks and a tab before the text, a
        // trailing control byte, "NNNNNN" and "******" that fill the six-byte PRESS_F exactly, and
        // an all-blank NAIM. "123456.78" is nine bytes and is padded to GEO_OTM's ten.
        test::WriteTable(dir / "s1tk.dbf",
                         {"NAIM C 10", "ADRESS C 20", "GEO_OTM N 10 2", "PRIZN_F N 2", "PRESS_F N 6 1"},
                         {
                             {{"NAIM", "  Узел 1"},
                              {"ADRESS", "\t ул. Мира\x01"},
                              {"GEO_OTM", "0.10"},
                              {"PRIZN_F", "0"},
                              {"PRESS_F", "NNNNNN"}},
                             {{"NAIM", "          "}, {"GEO_OTM", "-12.25"}, {"PRIZN_F", "9"}, {"PRESS_F", "******"}},
                             {{"NAIM", "K3"}, {"GEO_OTM", "123456.78"}, {"PRESS_F", "  12.6"}},
                         });
    }
    // scratch must stay declared before dir: dir is a reference to scratch's path, and members are
    // initialised in declaration order.
    tevra::testing::TempDir scratch;
    const fs::path& dir = scratch.path();
};

TEST_F(TableTest, ReadsFieldsAsTheViewerNeedsThem)
{
    TTable table;
    // The name is given in upper case while the file was written in lower case, so opening must
    // not depend on letter case.
    table.fileName = (dir / "S1TK.DBF").string(); // the file is lower case
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), 3);

    // The expected text is built in code page 1251 so that it compares byte for byte with what
    // AsString returns.
    const std::string name = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Узел 1");
    EXPECT_EQ(table.Field("naim").AsString(), name) << "OEM text arrives in code page 1251, trimmed";
    EXPECT_EQ(table.Field("ADRESS").AsString(), tevra::fromUtf8(tevra::CodePage::Ansi1251, "ул. Мира"));
    EXPECT_EQ(table.Field("GEO_OTM").AsFloat(), 0.1f);
    // 0.1f widened to double is not 0.1, so this passes only if the value was kept as a float.
    EXPECT_NE(static_cast<double>(table.Field("GEO_OTM").AsFloat()), 0.1) << "single precision only";
    EXPECT_EQ(table.Field("PRIZN_F").AsInteger(), 0);
    EXPECT_EQ(table.Field("PRESS_F").AsFloat(), 0.0f) << "a cleared output reads as 0";
    EXPECT_EQ(table.Field("PRESS_F").AsString(), "NNNNNN");
    // An unknown field name reads as empty text and as 0 instead of failing.
    EXPECT_EQ(table.Field("NO_SUCH").AsString(), "");
    EXPECT_EQ(table.Field("NO_SUCH").AsInteger(), 0);

    table.Next();
    EXPECT_EQ(table.Field("NAIM").AsString(), "") << "all blanks read as empty";
    EXPECT_EQ(table.Field("GEO_OTM").AsFloat(), -12.25f);
    EXPECT_EQ(table.Field("PRIZN_F").AsInteger(), 9);
    EXPECT_EQ(table.Field("PRESS_F").AsFloat(), 0.0f) << "asterisks read as 0";

    // Activating again does not reopen: the position stays on record 2.
    table.SetActive(true);
    // Still 9 only if the second SetActive(true) left the cursor on record 2.
    EXPECT_EQ(table.Field("PRIZN_F").AsInteger(), 9);
    table.Skip(1);
    EXPECT_EQ(table.Field("NAIM").AsString(), "K3");
    EXPECT_EQ(table.Field("PRESS_F").AsFloat(), 12.6f);
    // Record 3 never set PRIZN_F, so its bytes are blanks.
    EXPECT_EQ(table.Field("PRIZN_F").AsInteger(), 0) << "a blank number reads as 0";
    table.First();
    EXPECT_EQ(table.Field("NAIM").AsString(), name);

    table.SetActive(false);
    EXPECT_FALSE(table.Active());
    // An inactive table reads every field as empty.
    EXPECT_EQ(table.Field("NAIM").AsString(), "");
}

// Next reads ahead a block of records; a move of another kind starts from the record Next reached,
// the end included.
TEST_F(TableTest, MovesAfterNextStartFromTheRecordNextReached)
{
    TTable table;
    table.fileName = (dir / "s1tk.dbf").string();
    table.SetActive(true);
    // Two Nexts from record 1 land on record 3, the last one.
    table.Next();
    table.Next();
    EXPECT_EQ(table.Field("NAIM").AsString(), "K3");
    // Skip(-1) must go back from the record Next reached (3) to record 2, not from wherever the
    // read-ahead block stands.
    table.Skip(-1);
    EXPECT_EQ(table.Field("GEO_OTM").AsFloat(), -12.25f);
    table.Next();
    table.Next();
    // From record 2, one Next reaches record 3 and the second goes past the end, where numbers
    // read as 0.
    EXPECT_EQ(table.Field("GEO_OTM").AsFloat(), 0.0f) << "past the last record";
    table.Next();
    // A Next past the end stays there, and Skip(-1) from the end lands on the last record.
    table.Skip(-1);
    EXPECT_EQ(table.Field("NAIM").AsString(), "K3");
    EXPECT_FALSE(table.ReadFailed());
}

TEST_F(TableTest, MissingOrDamagedTableLeavesItInactive)
{
    TTable table;
    // S1POS.DBF was never written, so opening fails and the count stays 0.
    table.fileName = (dir / "S1POS.DBF").string();
    table.SetActive(true);
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.RecordCount(), 0);

    // Four bytes are far shorter than any table header, so this file stands for a damaged table.
    std::ofstream(dir / "s1uch.dbf", std::ios::binary) << std::string("\x03\x7a\x01\x01", 4);
    table.fileName = (dir / "s1uch.dbf").string();
    table.SetActive(true);
    EXPECT_FALSE(table.Active());
}

TEST_F(TableTest, ViewerLeavesTheFileAsItWas)
{
    const auto before = fs::last_write_time(dir / "s1tk.dbf");
    const auto size = fs::file_size(dir / "s1tk.dbf");
    {
        TTable table;
        table.fileName = (dir / "s1tk.dbf").string();
        table.SetActive(true);
        // Each pass reads NAIM of the current record, then Next moves on, covering all three
        // records.
        for (int i = 0; i < 3; ++i, table.Next())
            table.Field("NAIM").AsString();
    }
    EXPECT_EQ(fs::last_write_time(dir / "s1tk.dbf"), before);
    EXPECT_EQ(fs::file_size(dir / "s1tk.dbf"), size);
    // Reading must not create an index file next to the table.
    EXPECT_FALSE(fs::exists(dir / "s1tk.cdx"));
}

TEST(NumberFromText, ReadsTableNumbers)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks around a number are accepted. Empty, all-blank, marker-only, comma-decimal and
    // trailing-letter texts all give 0.
    const Case cases[] = {{"12.6", 12.6}, {"  -3.5 ", -3.5}, {"", 0},    {"   ", 0},
                          {"NNNN", 0},    {"****", 0},       {"1,5", 0}, {"12a", 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NumberFromText(c.text), c.value) << c.text;
}

} // namespace
} // namespace viewer
