// The pump group check and the bound of the running pumps by the installed ones, on the
// mixing-station table made from the product's template.
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/PumpGroups.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::cards {
namespace {

class PumpGroupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::CopyTemplate("ctp", dir_.path(), "s1");
        station_.setDatabaseDir(dir_.path().string() + "/");
        station_.setTableName("s1ctp");
        station_.open();
        station_.edit();
    }

    tevra::testing::TempDir dir_;
    ScriptedUiServices ui_;
    ScopedUiServices scope_{ui_};
    TableDataSet station_;
};

TEST_F(PumpGroupsTest, AnIncompleteGroupNamesItsFirstMissingValue)
{
    struct Case {
        const char* installed;
        const char* name;
        const char* g1;
        const char* h1;
        const char* g2;
        const char* h2;
        const char* message; // nullptr: complete, no box
    };
    const Case cases[] = {
        {"0", "", "", "", "", "", nullptr}, // no pumps: never incomplete
        {"", "", "", "", "", "", nullptr},  // blank count reads as 0
        {"2", "К90", "100", "50", "200", "40", nullptr},
        {"2", "", "", "50", "200", "40", "Не указана марка насоса !"}, // name and G1 missing: only the name
        {"1", "К90", "", "50", "200", "40", "Не указана левая граница рабочей области !"},
        {"1", "К90", "0", "", "200", "40", "Не указан развиваемый напор H1 !"}, // 0 is a value
        {"3", "К90", "100", "50", "", "", "Не указана правая граница рабочей области !"},
        {"3", "К90", "100", "50", "200", "", "Не указан развиваемый напор H2 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " " + c.name + " " + c.g1 + " " + c.h1 + " " + c.g2 + " " + c.h2);
        ui_.clear();
        station_.fieldByName("X2_KOL").setAsString(c.installed);
        station_.fieldByName("NAS_NAIM2").setAsString(testing::Oem(c.name));
        station_.fieldByName("X2_G1").setAsString(c.g1);
        station_.fieldByName("X2_H1").setAsString(c.h1);
        station_.fieldByName("X2_G2").setAsString(c.g2);
        station_.fieldByName("X2_H2").setAsString(c.h2);
        EXPECT_EQ(CheckPumpGroup(station_, "2"), c.message != nullptr);
        if (c.message) {
            ASSERT_EQ(ui_.shown().size(), 1u);
            EXPECT_EQ(ui_.shown()[0].caption, "2 группа насосов");
            EXPECT_EQ(ui_.shown()[0].text, c.message);
        } else {
            EXPECT_TRUE(ui_.shown().empty());
        }
    }
}

TEST_F(PumpGroupsTest, RunningPumpsFollowTheInstalledCount)
{
    Field& installed = station_.fieldByName("X1_KOL");
    Field& running = station_.fieldByName("X1_KOL_R");
    std::vector<Field*> cardFields = {&station_.fieldByName("NAS_NAIM1"), &installed, &running,
                                      &station_.fieldByName("X2_KOL_R")};
    installed.setAsFloat(3);
    running.setAsFloat(3);
    station_.post();

    // Fewer installed than running: the running count comes down to it and is posted.
    station_.edit();
    installed.setAsFloat(2);
    BoundDependentField(cardFields, installed);
    EXPECT_EQ(running.maxValue(), 2);
    EXPECT_EQ(running.asFloat(), 2);
    EXPECT_EQ(station_.state(), DataSetState::Browse);
    auto table = testing::OpenTable(dir_.path() / "s1ctp.dbf");
    EXPECT_EQ(table->top(), tevra::dbf::ErrorCode::Ok);
    EXPECT_EQ(table->field_text(table->field_index("X1_KOL_R")), " 2");
    EXPECT_EQ(table->field_text(table->field_index("X1_KOL")), " 2");

    // Within the new maximum: only the maximum changes.
    station_.edit();
    installed.setAsFloat(4);
    BoundDependentField(cardFields, installed);
    EXPECT_EQ(running.maxValue(), 4);
    EXPECT_EQ(running.asFloat(), 2);
    EXPECT_EQ(station_.state(), DataSetState::Edit);

    // Below its minimum: raised to it.
    running.setMinValue(1);
    running.setAsFloat(1);
    running.setMinValue(3);
    BoundDependentField(cardFields, installed);
    EXPECT_EQ(running.asFloat(), 3);
    // The other group's running pumps are never touched.
    EXPECT_EQ(station_.fieldByName("X2_KOL_R").maxValue(), 0);
}

} // namespace
} // namespace tevra::cards
