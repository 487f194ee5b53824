// Heater results written into a pot record: which stages a scheme writes,
// heat in Gcal/h and flows times the parallel groups, a stage without heat
// (only its heat field), and the swapped heated-water temperatures of the
// heating heater.
#include "engine/table_io/write/heater_outputs.h"
#include "engine/table_io/clear/output_clearing.h"
#include "engine/tables/cp866_literal.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

namespace netcalc {
namespace {

using test::TestTable;

// Stage fields come in the order '1', '2', '0', eleven stems each, numeric 9.3, then the two
// outlet fields at 7.2: 35 fields in all, which is why the record below is filled with 35 values.
std::vector<test::TestField> heaterFields()
{
    std::vector<test::TestField> fields;
    const char* stems[] = {"Q_",       "T_SV_IN_",  "T_SV_OUT_", "RASH_SV_", "SKOR_SV_", "POT_SV_",
                           "T_VV_IN_", "T_VV_OUT_", "RASH_VV_",  "SKOR_VV_", "POT_VV_"};
    for (char stage : {'1', '2', '0'})
        for (const char* stem : stems)
            fields.push_back({std::string(stem) + stage, 'N', 9, 3});
    fields.push_back({"T_OUT_OV", 'N', 7, 2});
    fields.push_back({"R_OUT_OV", 'N', 7, 2});
    return fields;
}

// One pot record whose every field holds the text N, so a field the writer leaves alone still
// reads back as that marker, right-aligned in its width; the constructor locates the heater cells
// and expects LOC_PODOG to return 0.
struct HeaterRecord {
    TestTable table{heaterFields()};
    TableContext context;
    std::unique_ptr<MemoryFile> file;
    TableHeader header;
    HeaterCells cells{};
    HeaterRecord()
    {
        table.add(std::vector<std::string>(35, "N"));
        file = std::make_unique<MemoryFile>("pot.dbf", table.bytes());
        header = readTableHeader(*file);
        EXPECT_EQ(LOC_PODOG(context, header, cells), 0);
    }
    // Reads a field of record 1 as a number; text reads the same field as raw characters, which is
    // how untouched fields are told apart.
    float value(const std::string& name)
    {
        FLD_LOC f;
        EXPECT_EQ(DBF_LOCIN(context, name, FieldKind::R, header, f), 0);
        return DBF_GETR(*file, header.recordPosition(1), f);
    }
    std::string text(const std::string& name)
    {
        FLD_LOC f;
        EXPECT_EQ(DBF_LOCIN(context, name, FieldKind::R, header, f), 0);
        return std::string(DBF_GETC(*file, header.recordPosition(1), f));
    }
};

HotWaterHeaterResults twoStages()
{
    HotWaterHeaterResults h;
    h.stageOne = {100, 70, 40, 3.33f, 0.8f, 1.2f, 5, 35, 3.33f, 0.5f, 0.9f};
    h.stageTwo = {0};
    h.passingTemperature = 42;
    h.passingFlow = 4;
    h.groupsOne = 2;
    h.groupsTwo = 1;
    return h;
}

TEST(HeaterOutputs, SequentialSchemeWritesStageOneTimesTheGroups)
{
    HeaterRecord pot;
    const std::string code(Cp866Literal{u8"По"}.view());
    WR_PODOG12(code, *pot.file, pot.header.recordPosition(1), pot.cells, twoStages());
    EXPECT_FLOAT_EQ(pot.value("Q_1"), 0.2f); // 2 x 100 Mcal/h
    EXPECT_FLOAT_EQ(pot.value("T_SV_IN_1"), 70);
    EXPECT_FLOAT_EQ(pot.value("RASH_SV_1"), 6.66f);
    EXPECT_FLOAT_EQ(pot.value("T_VV_IN_1"), 5);
    EXPECT_FLOAT_EQ(pot.value("T_VV_OUT_1"), 35);
    EXPECT_FLOAT_EQ(pot.value("RASH_VV_1"), 6.66f);
    EXPECT_FLOAT_EQ(pot.value("R_OUT_OV"), 8);
    EXPECT_FLOAT_EQ(pot.value("T_OUT_OV"), 42);
    // Stage II without heat: its heat 0, the rest untouched.
    EXPECT_FLOAT_EQ(pot.value("Q_2"), 0);
    EXPECT_EQ(pot.text("T_SV_IN_2"), "        N");
}

TEST(HeaterOutputs, ParallelSchemeWritesOnlyStageTwo)
{
    HeaterRecord pot;
    HotWaterHeaterResults h = twoStages();
    h.stageTwo = h.stageOne;
    const std::string code(Cp866Literal{u8"Па"}.view());
    WR_PODOG12(code, *pot.file, pot.header.recordPosition(1), pot.cells, h);
    EXPECT_EQ(pot.text("Q_1"), "        N");
    EXPECT_EQ(pot.text("T_OUT_OV"), "      N");
    EXPECT_FLOAT_EQ(pot.value("Q_2"), 0.1f);
    EXPECT_FLOAT_EQ(pot.value("RASH_SV_2"), 3.33f);
}

TEST(HeaterOutputs, HeatingHeaterSwapsTheHeatedWaterTemperatures)
{
    HeaterRecord pot;
    const HeaterStageValues stage = {300, 130, 75, 5, 0.9f, 2.1f, 90, 65, 12, 0.7f, 1.4f};
    // The heating heater is written with 3 groups: heat 300 x 3 / 1000 = 0.9, flows 5 x 3 = 15 and
    // 12 x 3 = 36; the stage lists the heated water as 90 then 65, and the writer puts 90 into
    // T_VV_OUT_0 and 65 into T_VV_IN_0.
    WR_PODOG0(*pot.file, pot.header.recordPosition(1), pot.cells, stage, 3);
    EXPECT_FLOAT_EQ(pot.value("Q_0"), 0.9f);
    EXPECT_FLOAT_EQ(pot.value("T_VV_OUT_0"), 90);
    EXPECT_FLOAT_EQ(pot.value("T_VV_IN_0"), 65);
    EXPECT_FLOAT_EQ(pot.value("RASH_SV_0"), 15);
    EXPECT_FLOAT_EQ(pot.value("RASH_VV_0"), 36);
    EXPECT_EQ(pot.text("T_OUT_OV"), "      N");
}

} // namespace
} // namespace netcalc
