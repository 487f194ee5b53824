// The table context of a run: each table's file is opened and read once,
// and every step's channel works on those bytes; closing a step's channel
// writes its changes to the file.
#include "engine/tables/table_context.h"

#include "engine/tables/run_errors.h"
#include "engine/tables/tests/test_dbf_builder.h"
#include "platform/bytes/AsciiCase.h"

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
    const std::filesystem::path directory = std::filesystem::path(::testing::TempDir()) / "table_context_once";
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    const std::filesystem::path path = directory / "Tpos.dbf";
    const test::TestTable layout({{"NAME", 'C', 4}, {"Q", 'N', 6, 2}});
    test::TestTable(layout).add({"A", "1.00"}).add({"B", "2.00"}).write(path);

    TableContext context;
    Table& pos = context.table(TableId::pos);
    pos.fileName = path.string();
    pos.header = readTableHeader(*openDiskFile(pos.fileName, FileAccess::ReadOnly));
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
    EXPECT_EQ(reader->readAt(offset, 6), "  7.50");
    EXPECT_FLOAT_EQ(DBF_GETR(*reader, pos.header.recordPosition(1), field), 1.0f);
    // A channel opened for reading writes nothing.
    EXPECT_THROW(reader->writeAt(offset, "x"), FatalFileError);
    EXPECT_EQ(reader->readAt(offset, 6), "  7.50");
}

} // namespace
} // namespace netcalc
