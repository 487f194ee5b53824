// The head element of a source given by set heads: present with a negative
// flow (reverse mode counted), and absent (the total is 0, nothing else
// changes), read back from a pos-like record.
#include "field_locators.h"
#include "source_head_element.h"
#include "test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

struct PosRecord {
    TestTable table{{{"SUM_RASH", 'N', 9, 2}, {"SUM_RASH_1", 'N', 9, 2}, {"FACT_NAP_1", 'N', 7, 2}, {"MODE_1", 'N', 2, 0}}};
    TableContext context;
    std::unique_ptr<MemoryFile> file;
    TableHeader header;
    PumpOutputs outputs;
    PosRecord()
    {
        table.add({"N", "N", "N", "N"});
        file = std::make_unique<MemoryFile>("pos.dbf", table.bytes());
        header = readTableHeader(*file);
        EXPECT_EQ(LOC_PUMPOUT(context, header, 1, 0, "SUM_RASH", outputs), 0);
    }
    std::string text(const FLD_LOC& f) { return DBF_GETC(*file, header.recordPosition(1), f); }
};

TEST(SourceHeadElement, PresentWithReverseFlow)
{
    PosRecord pos;
    const int16_t numbers[] = {1, 4};
    const float flows[] = {-12.5f, 3};
    int16_t cursor = 1, modeNas = 0;
    const float G = WR_POSOUT(*pos.file, pos.header.recordPosition(1), pos.outputs, {numbers, flows}, cursor, 0, 40,
                              modeNas);
    EXPECT_EQ(G, -12.5f);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(modeNas, 1);
    EXPECT_EQ(pos.text(pos.outputs.total), "   -12.50");
    EXPECT_EQ(pos.text(pos.outputs.group[0][0]), "   -12.50");
    EXPECT_EQ(pos.text(pos.outputs.group[0][1]), "  40.00");
    EXPECT_EQ(pos.text(pos.outputs.mode[0]), " 3");
}

TEST(SourceHeadElement, AbsentElementWritesAZeroTotal)
{
    PosRecord pos;
    const int16_t numbers[] = {4};
    const float flows[] = {3};
    int16_t cursor = 1, modeNas = 0;
    const float G = WR_POSOUT(*pos.file, pos.header.recordPosition(1), pos.outputs, {numbers, flows}, cursor, 0, 40,
                              modeNas);
    EXPECT_EQ(G, 0.0f);
    EXPECT_EQ(cursor, 1);
    EXPECT_EQ(modeNas, 0);
    EXPECT_EQ(pos.text(pos.outputs.total), "     0.00");
    EXPECT_EQ(pos.text(pos.outputs.group[0][0]), "        N"); // as the record held it
    EXPECT_EQ(pos.text(pos.outputs.mode[0]), " 0");
}

} // namespace
} // namespace netcalc
