// The head element of a source given by set heads (`WR_POSOUT`): present
// with a negative flow (reverse mode counted), and absent (the total is 0,
// never an unset flow, and nothing else changes), read back from a pos-like
// record.
#include "engine/table_io/write/write_source_results.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

struct PosRecord {
    TestTable table{
        {{"SUM_RASH", 'N', 9, 2}, {"SUM_RASH_1", 'N', 9, 2}, {"FACT_NAP_1", 'N', 7, 2}, {"MODE_1", 'N', 2, 0}}};
    TableContext context;
    std::unique_ptr<MemoryFile> file;
    TableHeader header;
    PumpOutputs outputs;
    RunStatistics statistics;
    SubschemeResults results;
    std::vector<float> H0{40};
    PosRecord()
    {
        table.add({"N", "N", "N", "N"});
        file = std::make_unique<MemoryFile>("pos.dbf", table.bytes());
        header = readTableHeader(*file);
        EXPECT_EQ(LOC_PUMPOUT(context, header, 1, 0, "SUM_RASH", outputs), 0);
        results.statistics = &statistics;
        results.pumps.H0 = H0;
    }
    float write() { return WR_POSOUT(*file, header.recordPosition(1), outputs, PumpSide{}, results); }
    std::string text(const FLD_LOC& f) { return std::string(DBF_GETC(*file, header.recordPosition(1), f)); }
};

TEST(SourceHeadElement, PresentWithReverseFlow)
{
    PosRecord pos;
    pos.results.elements = {{1, -12.5f, 0, 0, 0, 1, 0, 1, 2}, {4, 3.0f}};
    EXPECT_EQ(pos.write(), -12.5f);
    EXPECT_EQ(pos.results.cursor, 1u);
    EXPECT_EQ(pos.statistics.MODE_NAS, 1);
    EXPECT_EQ(pos.text(pos.outputs.total), "   -12.50");
    EXPECT_EQ(pos.text(pos.outputs.group[0][0]), "   -12.50");
    EXPECT_EQ(pos.text(pos.outputs.group[0][1]), "  40.00");
    EXPECT_EQ(pos.text(pos.outputs.mode[0]), " 3");
}

TEST(SourceHeadElement, AbsentElementWritesAZeroTotal)
{
    PosRecord pos;
    pos.results.elements = {{4, 3.0f}};
    EXPECT_EQ(pos.write(), 0.0f);
    EXPECT_EQ(pos.results.cursor, 0u);
    EXPECT_EQ(pos.statistics.MODE_NAS, 0);
    EXPECT_EQ(pos.text(pos.outputs.total), "     0.00");
    EXPECT_EQ(pos.text(pos.outputs.group[0][0]), "        N"); // as the record held it
    EXPECT_EQ(pos.text(pos.outputs.mode[0]), " 0");
}

} // namespace
} // namespace netcalc
