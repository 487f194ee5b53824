// The heat source, pump, regulator and jumper point reports on the hand-set
// fixture reports.net. Every expected cell is worked out by hand from the
// fixture's values (derivations beside the rows).
#include "ReportTestSupport.h"

#include "platform/ui/ScriptedUiServices.h"
#include "viewer/reportdata/ReportTables.h"

namespace viewer::test {
namespace {

class StationReportsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scheme.loaded); }
    ReportColumns Columns(int kind) { return ReportColumns(static_cast<std::size_t>(ReportColumnCount(kind))); }

    LoadedScheme scheme{kReportsFixture};
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    TData data{scheme.prefix};
};

TEST_F(StationReportsTest, HeatSources)
{
    ReportColumns columns = Columns(0);
    ASSERT_TRUE(ReadSourceReport(scheme.net, scheme.All(), columns).ok());
    // Lowest supply head over points, consumers and jumpers: 150 (ТК-2,
    // Дом-3, Дом-4); highest return head: 127 (Дом-3, Дом-4).
    ExpectRows(columns,
               {
                   // 160-100 = 60 m = 6.1 kgf/cm2; loss 160-150; return 120-100 = 20 m
                   // = 2.0; loss 127-120 = 7; return flow 50.5-3.25+1; make-up 3.25-1.
                   {{0, "Котельная"},
                    {1, "150-70"},
                    {2, "  60.0"},
                    {3, "   6.1"},
                    {4, "  10.0"},
                    {5, "    50.50"},
                    {6, " 117.1"},
                    {7, "  20.0"},
                    {8, "   2.0"},
                    {9, "   7.0"},
                    {10, "    48.25"},
                    {11, "  63.5"},
                    {12, "     2.25"},
                    {13, "   5.0"},
                    {14, "     2.675"}},
                   // Not a main source: no flows or make-up water. 150-102 = 48 = 4.9;
                   // a loss of 0 shows blanks only; 125-102 = 23 = 2.3; 127-125 = 2.
                   {{0, "Резерв"},
                    {1, "150-70"},
                    {2, "  48.0"},
                    {3, "   4.9"},
                    {4, "      "},
                    {6, " 110.0"},
                    {7, "  23.0"},
                    {8, "   2.3"},
                    {9, "   2.0"},
                    {11, "  60.0"},
                    {14, "     0.400"}},
               },
               "sources");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(StationReportsTest, PumpGroupsOfSourceMixingStationAndBoosters)
{
    ReportColumns columns = Columns(1);
    int rows = -1;
    ASSERT_TRUE(ReadPumpReport(data, scheme.All(), rows, columns).ok());
    EXPECT_EQ(rows, 5);
    ExpectRows(
        columns,
        {
            // Резерв stands by (SP_INF "Упрощ."): the main source is reported.
            // Group 2 has no working pump; group 3's flow counts by its size.
            {{0, "Котельная"},
             {3, "2"},
             {4, "    40.00"},
             {5, "    20.00"},
             {6, " 38.50"},
             {11, "1"},
             {12, "    10.50"},
             {13, "    10.50"},
             {14, " 12.00"},
             {15, "    50.50"}},
            {{0, "СН-1"}, {3, "1"}, {4, "     5.00"}, {5, "     5.00"}, {6, "  7.00"}, {15, "     5.00"}},
            // НС-1 pumps on the return line only: no name, groups 4 to 6.
            {{1, "ТК-1"}, {2, "обр."}, {3, "2"}, {4, "    20.50"}, {5, "    10.25"}, {6, " 15.00"}, {15, "    20.50"}},
            {{0, "НС-2"},
             {1, "ТК-1"},
             {2, "под."},
             {3, "1"},
             {4, "    12.00"},
             {5, "    12.00"},
             {6, " 10.00"},
             {15, "    12.00"}},
            // Group 5 is the return line's second group: columns 7 to 10.
            {{1, "ТК-2"}, {2, "обр."}, {7, "3"}, {8, "     9.00"}, {9, "     3.00"}, {10, "  8.00"}, {15, "     9.00"}},
        },
        "pumps");
}

TEST_F(StationReportsTest, PumpReportWithoutItsTablesKeepsTheRows)
{
    for (const char* file : {"Rpos.dbf", "Rctp.dbf", "Rnas.dbf"})
        std::filesystem::remove(scheme.scratch.path() / file);
    ReportColumns columns = Columns(1);
    int rows = 0;
    ASSERT_TRUE(ReadPumpReport(data, scheme.All(), rows, columns).ok());
    ExpectRows(columns,
               {
                   {{0, "Резерв"}, {15, "         "}}, // without POS.DBF no source is known to stand by
                   {{0, "СН-1"}, {15, "         "}},
                   {{1, "ТК-1"}, {2, "обр."}, {15, "         "}},
                   {{0, "НС-2"}, {1, "ТК-1"}, {2, "под."}, {15, "         "}},
                   {{1, "ТК-2"}, {2, "обр."}, {15, "         "}},
               },
               "pumps without tables");
}

TEST_F(StationReportsTest, RegulatorsHoldingAHead)
{
    ReportColumns columns = Columns(2);
    int rows = -1;
    ASSERT_TRUE(ReadRegulatorReport(data, scheme.All(), rows, columns).ok());
    EXPECT_EQ(rows, 2);
    ExpectRows(columns,
               {
                   // 166.3 - 105 = 61.3; |-5.55| = 5.6 (the 32-bit 5.55 lies above);
                   // the return regulator is "Не устан.": no row.
                   {{0, "РД-1"},
                    {1, "ТК-2"},
                    {2, "под."},
                    {3, "До себя"},
                    {4, "    60.0"},
                    {5, "    61.3"},
                    {6, "0.12E-01"},
                    {7, "   5.6"},
                    {8, "    20.13"}},
                   // No supply node: only the return row. 140 - 106 = 34.
                   {{0, "РД-2"},
                    {1, "ТК-1"},
                    {2, "обр."},
                    {3, "После себя"},
                    {4, "    35.5"},
                    {5, "    34.0"},
                    {6, "0.5E-02"},
                    {7, "   3.3"},
                    {8, "    12.50"}},
               },
               "regulators");
}

TEST_F(StationReportsTest, JumperPoints)
{
    ReportColumns columns = Columns(3);
    ASSERT_TRUE(ReadJumperReport(scheme.All(), columns).ok());
    // 155.5-100, 124.25-100, 155.5-124.25, 117-63; the closed jumper keeps
    // heads and geometry and shows one blank for flow, speed, loss and
    // temperature difference.
    ExpectRows(columns,
               {
                   {{0, "ПМ-1"},
                    {1, " 55.50"},
                    {2, " 24.25"},
                    {3, "  12.0"},
                    {4, "100"},
                    {5, " 3.50"},
                    {6, "    4.125"},
                    {7, "  0.5"},
                    {8, "31.25"},
                    {9, " 54.00"}},
                   {{0, "ПМ-2"},
                    {1, " 55.50"},
                    {2, " 24.25"},
                    {3, "  12.0"},
                    {4, "100"},
                    {5, " 3.50"},
                    {6, " "},
                    {7, " "},
                    {8, " "},
                    {9, " "}},
               },
               "jumpers");
}

// An empty selection: each reader's own message, once, and no rows.
TEST_F(StationReportsTest, NothingOfTheKindSelected)
{
    const NodeSelection plainPoints = scheme.Named({"ТК-1", "ТК-2"});
    struct Case {
        int kind;
        const char* message;
    };
    const Case cases[] = {
        {0, "Объекты данного типа отсутствуют в данном пути или схеме"},
        {1, "Объекты указанного типа отсутствуют в данном пути или схеме"},
        {2, "Объекты указанного типа отсутствуют в данном пути или схеме"},
        {3, "Объекты указанного типа отсутствуют в данном пути или схеме"},
    };
    for (const Case& c : cases) {
        ui.clear();
        ReportColumns columns = Columns(c.kind);
        int rows = 0;
        ReadResult result;
        if (c.kind == 0)
            result = ReadSourceReport(scheme.net, plainPoints, columns);
        if (c.kind == 1)
            result = ReadPumpReport(data, plainPoints, rows, columns);
        if (c.kind == 2)
            result = ReadRegulatorReport(data, plainPoints, rows, columns);
        if (c.kind == 3)
            result = ReadJumperReport(plainPoints, columns);
        EXPECT_EQ(result.status, ReadResult::NothingToShow) << c.kind;
        EXPECT_EQ(columns.RowCount(), 0u) << c.kind;
        ASSERT_EQ(ui.shown().size(), 1u) << c.kind;
        EXPECT_EQ(ui.shown()[0].text, c.message);
        EXPECT_EQ(ui.shown()[0].kind, tevra::MessageKind::Information);
    }
}

TEST_F(StationReportsTest, RegulatorTableThatDoesNotOpenIsNamed)
{
    ReportColumns columns = Columns(2);
    int rows = 0;
    std::filesystem::remove(scheme.scratch.path() / "Rkrd.dbf");
    const ReadResult result = ReadRegulatorReport(data, scheme.Named({"РД-1"}), rows, columns);
    EXPECT_EQ(result.status, ReadResult::TableError);
    EXPECT_EQ(result.fileName, scheme.prefix + "KRD.DBF");
    EXPECT_TRUE(ui.shown().empty()) << "the builder reports the table, not the reader";
}

} // namespace
} // namespace viewer::test
