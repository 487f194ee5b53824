// Output clearing, live lists, the consumer counts and the common data,
// on table sets written by the independent generator make_table_set.py.
#include "engine/table_io/clear/oid_outputs.h"
#include "engine/table_io/clear/output_clearing.h"
#include "engine/table_io/read/table_readers.h"
#include "engine/tables/engine_messages.h"
#include "engine/tables/field_locators.h"
#include "engine/tables/tests/test_dbf_builder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace netcalc {
namespace {

namespace fs = std::filesystem;

class ClearingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = fs::temp_directory_path() / ("netcalc_clearing_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }

    // Builds the table set and reads its headers like the driver does.
    void build(const std::string& options = "")
    {
        const std::string command =
            std::string("/usr/bin/python3 ") + NETCALC_TABLE_SET_SCRIPT + " " + directory_.string() + "/ s " + options;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        DBF_HEADERS(context_, directory_.string() + "/s");
        context_.oidChannel = context_.openTable(TableId::oid, FileAccess::ReadWrite);
    }
    std::string file(const std::string& table) { return test::readFile(directory_ / ("s" + table + ".dbf")); }

    fs::path directory_;
    TableContext context_;
};

// From the header check to the end of the run every table of the set is held with an exclusive
// advisory lock, by which a reader tells a set being calculated; the run's end releases it.
TEST_F(ClearingTest, TheRunHoldsEveryTableOfTheSet)
{
    const std::string command =
        std::string("/usr/bin/python3 ") + NETCALC_TABLE_SET_SCRIPT + " " + directory_.string() + "/ s";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto heldByAnother = [&](const char* table) {
        const int fd = ::open((directory_ / ("s" + std::string(table) + ".dbf")).c_str(), O_RDONLY);
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    };
    {
        TableContext run;
        DBF_HEADERS(run, directory_.string() + "/s");
        for (const char* table : {"oid", "pos", "ctp", "zdv", "tk", "pot", "nas", "krd", "uch", "obp"})
            EXPECT_TRUE(heldByAnother(table)) << table;
    }
    EXPECT_FALSE(heldByAnother("uch"));
}

TEST_F(ClearingTest, LiveListsSkipDeletedRecords)
{
    build("--records tk=2:1");
    ASSERT_EQ(CLEAR_TK(context_), 0);
    // Records: live, deleted, live.
    EXPECT_EQ(context_.table(TableId::tk).live.records, (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(context_.table(TableId::tk).live.record(2), 3);
}

TEST_F(ClearingTest, CountsConsumersByTheirSchemes)
{
    // Records 1, 3, 5 are live; the generator's SHEMA_GVS cycle gives them Открытая, Открытая,
    // Закрытая (the deleted records 2 and 4 hold Закрытая and Открытая and are not counted).
    build("--records pot=3:2 --records obp=3:2");
    ConsumerCounts counts;
    ASSERT_EQ(CLEAR_POT(context_, counts), 0);
    EXPECT_EQ(counts.hotWaterOpen, 2);
    EXPECT_EQ(counts.hotWaterOther, 1);
    // SHEMA_OTOP of the live records: Независим., Элеватор, Непосред.
    EXPECT_EQ(counts.independentHeating, 1);
    int32_t openObp = -1;
    ASSERT_EQ(CLEAR_OBP(context_, openObp), 0);
    EXPECT_EQ(openObp, 2);
    EXPECT_TRUE(context_.consumerCells.located);
}

TEST_F(ClearingTest, EmptyTableNeedsNoFieldsAndMissingFieldGivesCode3)
{
    build("--records krd=0:0 --omit krd.SOST_P2_B --omit tk.B_SCKIP");
    ASSERT_EQ(CLEAR_OID(context_), 0);
    EXPECT_EQ(CLEAR_KRD(context_), 0);
    EXPECT_EQ(context_.IERR, 0);
    const std::string before = file("tk");
    EXPECT_EQ(CLEAR_TK(context_), 1);
    EXPECT_EQ(context_.IERR, error_code::kMissingField);
    EXPECT_EQ(file("tk"), before); // locating comes before clearing
    // The code is already in oid, right-justified.
    EXPECT_EQ(context_.oidChannel->viewAt(context_.errorCell.bytePosition - 1, 3), "  3");
}

TEST_F(ClearingTest, MissingRegulatorStateFieldFailsEvenThoughItIsNotCleared)
{
    build("--records krd=1:0 --omit krd.SOST_P2_B");
    ASSERT_EQ(CLEAR_OID(context_), 0);
    EXPECT_EQ(CLEAR_KRD(context_), 1);
    EXPECT_EQ(context_.IERR, error_code::kMissingField);
}

TEST_F(ClearingTest, ReadsCommonData)
{
    build("--first-oid-deleted --records oid=1:1");
    ASSERT_EQ(CLEAR_OID(context_), 0);
    CommonData data;
    ASSERT_EQ(READ_OID(context_, data), 0);
    EXPECT_FLOAT_EQ(data.T_NV, -5.5f);
    EXPECT_FLOAT_EQ(data.PROC_NORM, 160.0f);
    EXPECT_EQ(data.GOD_RAC, 2024);
    EXPECT_EQ(data.modeCode, kModeDesign);
    EXPECT_EQ(data.flowCorrection, 0);
    EXPECT_EQ(data.elevatorRule, text_code::kOpenLetter.view()[0]);
}

struct ModeCase {
    const char* rezim;
    const char* sposRas;
    int16_t mode;
    int8_t correction;
};

TEST_F(ClearingTest, TurnsTextSettingsIntoCodes)
{
    const ModeCase cases[] = {
        {"Расчетный", "Да", kModeDesign, 1},
        {"Эксплуат.", "Нет", kModeOperation, 0},
        {"расчетный", "", kModeOther, 0}, // lower case is another word
        {"", "да", kModeOther, 0},
    };
    build();
    ASSERT_EQ(CLEAR_OID(context_), 0);
    const TableHeader& header = context_.table(TableId::oid).header;
    for (const auto& c : cases) {
        FLD_LOC rezim, sposRas;
        ASSERT_EQ(DBF_LOCIN(context_, "REZIM", FieldKind::C, header, rezim), 0);
        ASSERT_EQ(DBF_LOCIN(context_, "SPOS_RAS", FieldKind::C, header, sposRas), 0);
        // The test texts are UTF-8; the table holds code page 866.
        const auto cp866 = [](const std::string& utf8) {
            std::string out;
            FILE* pipe = popen(("printf '%s' '" + utf8 + "' | iconv -f UTF-8 -t CP866").c_str(), "r");
            char buffer[64];
            size_t got;
            while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
                out.append(buffer, got);
            pclose(pipe);
            return out;
        };
        DBF_PUTC(*context_.oidChannel, cp866(c.rezim), header.recordPosition(1), rezim);
        DBF_PUTC(*context_.oidChannel, cp866(c.sposRas), header.recordPosition(1), sposRas);
        CommonData data;
        ASSERT_EQ(READ_OID(context_, data), 0);
        EXPECT_EQ(data.modeCode, c.mode) << c.rezim;
        EXPECT_EQ(data.flowCorrection, c.correction) << c.sposRas;
    }
}

TEST_F(ClearingTest, ReadsPlainNodesIntoObjectsAndNodePairs)
{
    build("--records tk=3:1");
    ASSERT_EQ(CLEAR_TK(context_), 0);
    std::vector<std::string> romc(8, std::string(10, ' '));
    std::vector<float> levels(8, 0.0f);
    int16_t nextObject = 4, nextNode = 7; // two sources and a mixing station came first
    ASSERT_EQ(READ_TK(context_, romc, nextObject, nextNode, levels), 0);
    EXPECT_EQ(nextObject, 7);
    EXPECT_EQ(nextNode, 13);
    // NAIM is 12 characters wide: the object is known by its first 10.
    EXPECT_EQ(romc[3], "TK1       ");
    EXPECT_EQ(romc[4], "TK3       ");
    EXPECT_EQ(romc[5], "TK4       ");
    EXPECT_FLOAT_EQ(levels[4], 12.25f);
}

TEST_F(ClearingTest, FindsTablesWhateverTheLetterCaseOfTheirNames)
{
    build();
    fs::rename(directory_ / "stk.dbf", directory_ / "STK.DBF");
    const std::string prefix = directory_.string() + "/s";
    EXPECT_EQ(findTableFile(prefix, TableId::tk), (directory_ / "STK.DBF").string());
    EXPECT_EQ(findTableFile(prefix, TableId::oid), prefix + "oid.dbf");
    fs::remove(directory_ / "such.dbf");
    EXPECT_EQ(findTableFile(prefix, TableId::uch), prefix + "uch.dbf"); // missing: the plain name
}

TEST(TableNames, PrefixIsNeverCutAndSuffixesHaveNoBlank)
{
    const std::string longPrefix = "/home/engineer/projects/district_heating/north_quarter/2026/SCH01";
    ASSERT_GT(longPrefix.size(), 56u);
    EXPECT_EQ(tableFileName(longPrefix, TableId::tk), longPrefix + "tk.dbf");
    EXPECT_EQ(tableFileName(std::nullopt, TableId::oid), "oid.dbf");
    EXPECT_EQ(tableFileName(std::string(), TableId::obp), "obp.dbf");
    EXPECT_EQ(tableLogName(TableId::tk), "TK.DBF");
}

} // namespace
} // namespace netcalc
