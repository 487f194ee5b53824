// Copying a section's data between its two pipes, on the section table made from the product's
// template; what lands in the file is read back field by field.
#include "editor/cards/dataaware/TableDataSet.h"
#include "editor/cards/routines/PipeSideCopy.h"
#include "editor/cards/routines/SmallRoutines.h"
#include "editor/cards/testsupport/CardTestTables.h"
#include "tevra/dbf/field_value.h"

#include <gtest/gtest.h>

#include <map>

namespace tevra::cards {
namespace {

// The stems the copy moves straight across, written out again here from the section's fields.
const char* const kStraight[] = {
    "DLINA",    "DIAM",     "NAL",      "POLOG",    "ZADV",     "V_KOS",    "V_VERT",   "OBR_KL",   "OBR_KL_Z",
    "KRAN",     "KOMP_SAL", "KOMP_P",   "OTV_S_3D", "OTV_S_4D", "OTV_G_D",  "OTV_G_3D", "OTV_G_4D", "OTV_1_60",
    "OTV_1_45", "OTV_1_30", "OTV_2_90", "OTV_3_90", "GRIAZ",    "DOPSOPR",  "SPOSOB",   "GODZAKL",  "P_SHER",
    "KOMP_LIN", "KOMP_SIL", "P_TEPLO",  "D_DIAF",   "DIAF_RAS", "DIAF_POT", "KOMP_S_2", "KOMP_L_R", "FILTR_M",
    "VODOM",    "NAIM_D",   "D_N",      "STENKA",   "IZOL_OSN", "IZOL_POK", "IZOL_KOR", "P_N_GAZ",  "P_P_GAZ",
    "P_N_G_V",  "P_P_G_V",  "P_N_KAN",  "P_P_KAN",  "P_N_K_D",  "P_P_K_D",  "P_N_EL",   "P_P_EL",   "P_N_VOD",
    "P_P_VOD",  "P_N_TEL",  "P_P_TEL",
};
// Target stem <- source stem.
const std::map<std::string, std::string> kCrossed = {
    {"SUGEN", "RASCH"},     {"RASCH", "SUGEN"},     {"TR_VST_V", "TR_VST"}, {"TR_VST", "TR_VST_V"},
    {"TO_PROH", "TS_PROH"}, {"TS_PROH", "TO_PROH"}, {"TO_OTVL", "TS_OTVL"}, {"TS_OTVL", "TO_OTVL"},
};

class PipeSideCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::CopyTemplate("uch", dir_.path(), "s1");
        section_.setDatabaseDir(dir_.path().string() + "/");
        section_.setTableName("s1uch");
        section_.open();
    }

    // Gives every copied field of one pipe a value of its own: texts "<prefix><n>", numbers n.
    void fill(const std::string& prefix, int base)
    {
        section_.edit();
        int n = base;
        auto put = [&](const std::string& stem) {
            Field& field = section_.fieldByName(prefix + stem);
            const dbf::FieldInfo& info = section_.structure().fields[static_cast<std::size_t>(field.index())];
            if (field.isString())
                field.setAsString((prefix + std::to_string(n)).substr(0, info.length));
            else {
                // A whole number that fits the field's integer digits.
                int digits = info.length - (info.decimals > 0 ? info.decimals + 1 : 0);
                int limit = digits >= 3 ? 997 : digits == 2 ? 97 : 9;
                field.setAsFloat(n % limit + 1);
            }
            ++n;
        };
        for (const char* stem : kStraight)
            put(stem);
        for (const auto& [target, source] : kCrossed)
            put(target);
        section_.post();
    }

    std::string stored(const std::string& field)
    {
        auto table = testing::OpenTable(dir_.path() / "s1uch.dbf");
        EXPECT_EQ(table->top(), tevra::dbf::ErrorCode::Ok);
        return table->field_text(table->field_index(field));
    }

    tevra::testing::TempDir dir_;
    TableDataSet section_;
};

TEST_F(PipeSideCopyTest, SupplyToReturnAndBack)
{
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"F_", "B_"}, {"B_", "F_"}}) {
        SCOPED_TRACE(from + " -> " + to);
        fill(from, 1);
        fill(to, 50);
        // An empty value is copied too.
        section_.edit();
        section_.fieldByName(from + "DLINA").clear();
        section_.fieldByName(from + "NAL").clear();
        section_.post();

        CopyPipeSideFields(section_, from, to);
        EXPECT_EQ(section_.state(), DataSetState::Edit); // the card posts when it closes
        section_.post();
        for (const char* stem : kStraight)
            EXPECT_EQ(stored(to + stem), stored(from + stem)) << stem;
        for (const auto& [target, source] : kCrossed)
            EXPECT_EQ(stored(to + target), stored(from + source)) << target << " <- " << source;
        EXPECT_EQ(stored(to + "DLINA").find_first_not_of(' '), std::string::npos);
        // The source pipe is as it was.
        EXPECT_EQ(stored(from + "RASCH"), stored(to + "SUGEN"));
        EXPECT_NE(stored(from + "RASCH"), stored(from + "SUGEN"));
    }
}

TEST(PosOrLengthTest, PositionOrLength)
{
    struct Case {
        const char* a;
        const char* b;
        bool position;
        int expected;
    };
    for (const Case& c :
         {Case{"ул.", "г. Город, ул. Лесная", true, 11}, Case{"x", "abc", true, 0}, Case{"b", "abc", true, 2},
          Case{"a", "abc", true, 1}, Case{"zz", "abc", false, 3}, Case{"", "", false, 0}}) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b);
        // Positions count bytes, as the tables hold single-byte text.
        std::string b = testing::Oem(c.b);
        EXPECT_EQ(PosOrLength(testing::Oem(c.a), b, c.position), c.expected);
    }
}

} // namespace
} // namespace tevra::cards
