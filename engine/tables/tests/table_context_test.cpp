// The table context of a run: each table's file is opened and read once,
// and every step's channel works on those bytes; closing a step's channel
// writes its changes to the file.
#include "engine/tables/table_context.h"

#include "engine/tables/run_errors.h"
#include "engine/tables/tests/test_dbf_builder.h"
#include "platform/bytes/AsciiCase.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace netcalc {
namespace {

TEST(TableContext, EveryTableIsLoggedByItsSuffixInCapitals)
{
    for (int k = 1; k <= kTableCount; ++k) {
        const auto id = static_cast<TableId>(k);
        EXPECT_EQ(tableLogName(id), tevra::asciiToUpper(tableSuffix(id))) << k;
    }
}

TEST(TableContext, EveryChannelOfARunWorksOnTheFileReadOnce)
{
    const tevra::testing::TempDir directory;
    const std::filesystem::path path = directory.path() / "Tpos.dbf";
    const test::TestTable layout({{"NAME", 'C', 4}, {"Q", 'N', 6, 2}});
    test::TestTable(layout).add({"A", "1.00"}).add({"B", "2.00"}).write(path);

    TableContext context;
    Table& pos = context.table(TableId::pos);
    pos.fileName = path.string();
    pos.header = readTableHeader(*openDiskTableFile(pos.fileName, FileAccess::ReadOnly));
    const FLD_DESCR& q = *pos.header.findField(blankFilledName("Q"));
    const FLD_LOC field{q.OFFSET, q.WIDTH, FieldFormat::Fixed, q.DEC, 'F'};
    const int64_t offset = layout.fileOffset(2, "Q");
    {
        const auto writer = context.openTable(TableId::pos, FileAccess::ReadWrite);
        DBF_PUTR(*writer, 7.5f, pos.header.recordPosition(2), field);
        EXPECT_EQ(tevra::testing::readWholeFile(path).substr(static_cast<size_t>(offset), 6), "  2.00"); // not yet
    }
    // Closing the step's channel wrote the record.
    EXPECT_EQ(tevra::testing::readWholeFile(path).substr(static_cast<size_t>(offset), 6), "  7.50");

    // The file stays open for the run: a later step reads the same bytes
    // even when the name has gone meanwhile.
    std::filesystem::remove(path);
    const auto reader = context.openTable(TableId::pos, FileAccess::ReadOnly);
    EXPECT_EQ(reader->viewAt(offset, 6), "  7.50");
    EXPECT_FLOAT_EQ(DBF_GETR(*reader, pos.header.recordPosition(1), field), 1.0f);
    // A channel opened for reading writes nothing.
    EXPECT_THROW(reader->writeAt(offset, "x"), FatalFileError);
    EXPECT_EQ(reader->viewAt(offset, 6), "  7.50");
}

// The working directory of a test, restored afterwards.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& path) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(path);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// A table whose name is in another letter case is found in the directory the prefix names, and
// its name keeps the prefix's own form of that directory (the bare name in the working directory).
TEST(TableContext, TableFilesAreFoundInTheirDirectoryWhateverTheLetterCase)
{
    tevra::testing::TempDir temp;
    const std::string root = temp.path().string();
    std::filesystem::create_directory(temp.path() / "sub");
    for (const char* name : {"STK.DBF", "sub/STK.DBF", "sub/spos.dbf"})
        temp.write(name, "x");
    const InDirectory working(temp.path());
    const std::pair<std::string, std::string> cases[] = {
        {"s", "STK.DBF"},
        {"./s", "./STK.DBF"},
        {"sub/s", "sub/STK.DBF"},
        {"sub//s", "sub/STK.DBF"},
        {"sub/./s", "sub/./STK.DBF"},
        {"sub/../s", "sub/../STK.DBF"},
        {root + "//sub/s", root + "//sub/STK.DBF"},
        {"q", "qtk.dbf"},                 // nothing of that name in any case: the plain name
        {"nowhere/s", "nowhere/stk.dbf"}, // no such directory: the plain name
    };
    for (const auto& [prefix, expected] : cases)
        EXPECT_EQ(findTableFile(prefix, TableId::tk), expected) << prefix;
    EXPECT_EQ(findTableFile(std::string("sub/s"), TableId::pos), "sub/spos.dbf"); // the exact name
}

} // namespace
} // namespace netcalc
