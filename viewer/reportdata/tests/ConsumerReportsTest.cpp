// The consumer, generalised consumer and heater reports on reports.net.
// Outdoor -10 C, design -26 C: a consumer at 18 C takes (18+10)/(18+26) =
// 28/44 of its design heating load; Дом-3's indoor temperature equals the
// design outdoor one, so its load cannot be scaled and shows a blank.
#include "ReportTestSupport.h"

#include "platform/ui/ScriptedUiServices.h"
#include "viewer/reportdata/ReportTables.h"

#include <fstream>

namespace viewer::test {
namespace {

class ConsumerReportsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scheme.loaded); }
    ReportColumns Columns(int kind) { return ReportColumns(static_cast<std::size_t>(ReportColumnCount(kind))); }

    LoadedScheme scheme{kReportsFixture};
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    TData data{scheme.prefix};
};

TEST_F(ConsumerReportsTest, ConsumersOneRowPerLoad)
{
    ReportColumns columns = Columns(5);
    ASSERT_TRUE(ReadSubscriberReport(data, scheme.net, scheme.All(), columns).ok());
    ExpectRows(columns,
               {
                   // Дом-1: heads 152-102, 125-102, 152-125. Heating 0.45 x 28/44 =
                   // 0.2864 through elevator 3 with two orifices; no section to it is
                   // calculated, so no pipe diameter.
                   {{0, "Дом-1"},      {1, "ул. Мира 1,Жилой дом"},
                    {2, "27"},         {3, "  50.0"},
                    {4, "  23.0"},     {5, "  27.0"},
                    {6, " 110.0"},     {7, "  60.0"},
                    {8, "Отоп."},      {9, "Элеватор."},
                    {10, " "},         {11, "   0.2864"},
                    {12, "   0.3000"}, {13, "   9.00"},
                    {14, "   8.50"},   {15, " "},
                    {18, "   2"},      {19, "  8.3"},
                    {20, "  4.5"},     {21, "  3"},
                    {22, "  7.5"},     {23, " 12.3"},
                    {24, "  12.70"}},
                   // Open hot water in a row of its own: 0.2/2.5, circulation 3.2 x 10%.
                   {{8, "ГВС"}, {9, "Открыт."}, {10, "Смеш."}, {11, "   0.0800"}, {13, "   3.20"}, {15, "   0.32"}},
                   // Дом-2: hot water only, in the first row; the section ТК-2 - Дом-2
                   // gives the pipe diameter 108.
                   {{0, "Дом-2"},
                    {2, "15"},
                    {3, "  48.0"},
                    {4, "  23.0"},
                    {5, "  25.0"},
                    {6, " 115.0"},
                    {7, "  62.0"},
                    {8, "ГВС"},
                    {9, "Смешан."},
                    {11, "   0.1500"},
                    {13, "   4.00"},
                    {17, "   108"},
                    {18, "   1"},
                    {19, "  5.2"},
                    {20, "  3.1"},
                    {24, "   4.00"}},
                   // Дом-3: T_VN = R_T_NV leaves the scaled loads blank.
                   {{0, "Дом-3"},
                    {2, "12"},
                    {3, "  46.0"},
                    {4, "  23.0"},
                    {5, "  23.0"},
                    {6, " 114.0"},
                    {7, "  61.0"},
                    {8, "Отоп."},
                    {9, "Независ."},
                    {10, " "},
                    {11, " "},
                    {12, "   0.4000"},
                    {13, "   8.00"},
                    {14, "   7.50"},
                    {15, " "},
                    {24, "   9.00"}},
                   {{8, "Вент."},
                    {9, " "},
                    {10, " "},
                    {11, " "},
                    {12, "   0.0900"},
                    {13, "   1.50"},
                    {14, " "},
                    {15, " "},
                    {18, "   1"},
                    {19, "  6.4"},
                    {20, "  2.0"}},
                   {{8, "ГВС"}, {9, "Парал."}, {11, "   0.1000"}, {13, "   2.00"}},
                   // Дом-4: no design flow (one blank), no hot-water flow.
                   {{0, "Дом-4"},
                    {2, "9"},
                    {3, "  46.0"},
                    {4, "  23.0"},
                    {5, "  23.0"},
                    {6, " 114.0"},
                    {7, "  61.0"},
                    {8, "ГВС"},
                    {9, "Смешан."},
                    {11, "   0.1000"},
                    {13, "   0.00"},
                    {24, " "}},
               },
               "consumers");
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(ConsumerReportsTest, GeneralisedConsumer)
{
    ReportColumns columns = Columns(4);
    ASSERT_TRUE(ReadGeneralConsumerReport(data, scheme.net, scheme.All(), columns).ok());
    ExpectRows(columns,
               {
                   // Design loads, not scaled; circulation 8 x 15%.
                   {{0, "Обл-1"},
                    {1, "Квартал 5"},
                    {2, "20"},
                    {3, "  51.0"},
                    {4, "  26.0"},
                    {5, "  25.0"},
                    {6, " 115.0"},
                    {7, "  62.0"},
                    {8, "Отоп."},
                    {11, "    1.250"},
                    {12, "   40.5"},
                    {13, " "},
                    {14, " "},
                    {16, "   1"},
                    {17, " 20.2"},
                    {18, "  6.0"},
                    {19, "   48.5"}},
                   {{8, "ГВС"}, {10, " "}, {11, "    0.300"}, {12, "    8.0"}, {13, "   1.2"}},
               },
               "generalised consumers");
}

TEST_F(ConsumerReportsTest, Heaters)
{
    ReportColumns columns = Columns(6);
    ASSERT_TRUE(ReadHeaterReport(data, scheme.net, scheme.All(), columns).ok());
    ExpectRows(
        columns,
        {
            // Дом-1: open hot water and an elevator: no heater. Дом-2: two
            // stages; stage II has no heating-water flow.
            {{0, "Дом-2"},        {1, "Смешан."}, {2, "  0.1500"}, {3, "  0.1000"}, {4, "I"},
             {5, "ПВ-1"},         {6, " 0.85"},   {7, " 1.00"},    {8, "   1"},     {9, "   4"},
             {10, "     0.1000"}, {11, "  2.50"}, {12, " 0.40"},   {13, "  1.25"},  {14, "   63.0"},
             {15, "  30.0"},      {16, "  3.00"}, {17, " 0.50"},   {18, "  0.75"},  {19, "    5.0"},
             {20, "  35.0"}},
            {{0, " "},       {1, " "},        {2, " "},        {3, " "},       {4, "II"},           {5, "ПВ-2"},
             {6, " 0.80"},   {7, " 2.00"},    {8, "   2"},     {9, "   6"},    {10, "     0.0000"}, {11, " "},
             {12, " "},      {13, " "},       {14, "  110.0"}, {15, "  70.0"}, {16, "  3.00"},      {17, " 0.50"},
             {18, "  0.60"}, {19, "   35.0"}, {20, "  60.0"}},
            // Heating is on but Дом-2 has no independent heating heater: only
            // the outlet flow and temperature.
            {{0, " "},  {1, " "},       {2, " "},  {3, " "},  {4, " "},       {5, " "},  {6, " "},
             {7, " "},  {8, " "},       {9, " "},  {10, " "}, {11, "  0.00"}, {12, " "}, {13, " "},
             {14, " "}, {15, "   0.0"}, {16, " "}, {17, " "}, {18, " "},      {19, " "}, {20, " "}},
            // Дом-3: the parallel scheme's heater from the stage-2 fields.
            {{0, "Дом-3"},        {1, "Парал."},  {2, "  0.1000"}, {3, "  0.1000"}, {4, " "},
             {5, "Ст-2"},         {6, " 0.75"},   {7, " 1.00"},    {8, "   1"},     {9, "   5"},
             {10, "     0.1000"}, {11, "  1.00"}, {12, " 0.20"},   {13, "  0.30"},  {14, "  114.0"},
             {15, "  40.0"},      {16, "  2.00"}, {17, " 0.30"},   {18, "  0.40"},  {19, "    5.0"},
             {20, "  60.0"}},
            // Its independent heating heater; the load cannot be scaled.
            {{0, " "},
             {1, "Независ."},
             {2, " "},
             {3, "  0.3100"},
             {4, "O"},
             {5, "ПВ-0"},
             {6, " 0.90"},
             {7, "  1.5"},
             {8, "    3"},
             {9, "   8"},
             {10, "     0.3100"},
             {11, "  6.50"},
             {12, " 0.70"},
             {13, "  2.50"},
             {14, "  114.0"},
             {15, "  70.0"},
             {16, " 10.00"},
             {17, " 0.90"},
             {18, "  1.75"},
             {19, "   70.0"},
             {20, "  95.0"}},
            // Дом-4's inlet is closed: nothing.
        },
        "heaters");
}

TEST_F(ConsumerReportsTest, HeaterReportWithoutHeatersShowsTheMessage)
{
    ReportColumns columns = Columns(6);
    const ReadResult result = ReadHeaterReport(data, scheme.net, scheme.Named({"Дом-1", "Дом-4"}), columns);
    EXPECT_EQ(result.status, ReadResult::NothingToShow);
    EXPECT_EQ(columns.RowCount(), 0u);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Объекты указанного типа отсутствуют в данном пути или схеме");
}

TEST_F(ConsumerReportsTest, ConsumerTableThatDoesNotOpenIsNamed)
{
    std::filesystem::remove(scheme.scratch.path() / "Rpot.dbf");
    ReportColumns columns = Columns(5);
    const ReadResult result = ReadSubscriberReport(data, scheme.net, scheme.All(), columns);
    EXPECT_EQ(result.status, ReadResult::TableError);
    EXPECT_EQ(result.fileName, scheme.prefix + "POT.DBF");
}

} // namespace
} // namespace viewer::test

namespace viewer::test {
namespace {

// A hot-water flow without an unevenness factor: the design load
// MAX_N_GVS / KOEF_NERAV cannot be worked out and shows a blank, while the
// rest of the row stands.
TEST(ConsumerReportsEdgeTest, HotWaterWithoutUnevennessFactor)
{
    tevra::testing::TempDir dir;
    const auto description = dir.path() / "gvs.net";
    std::ofstream(description) << "common T_NV=-10 R_T_NV=-26\n"
                                  "consumer Дом-9 PRIZN_F=0 PRIZN_B=0 POLOG_ZADV=Открыта T_VN=20 MAX_N_GVS=0.2 "
                                  "KOEF_NERAV=0 RASH_GVS=2.5 R_GVS=2.5 SHEMA_GVS=Смешан. TYP_VVP1=кожухотруб. "
                                  "TYP_VVP2=кожухотруб.\n"
                                  "general Обл-9 PRIZN_F=0 PRIZN_B=0 MAX_N_GVS=0.2 KOEF_NERAV=0 RASH_GVS=3 R_GVS=3\n";
    LoadedScheme scheme(description.string());
    ASSERT_TRUE(scheme.loaded);
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    TData data(scheme.prefix);

    ReportColumns consumers(25);
    ASSERT_TRUE(ReadSubscriberReport(data, scheme.net, scheme.All(), consumers).ok());
    ASSERT_EQ(consumers.RowCount(), 1u);
    EXPECT_EQ(Utf8(consumers.Cell(0, 8)), "ГВС");
    EXPECT_EQ(consumers.Cell(0, 11), " ");
    EXPECT_EQ(consumers.Cell(0, 13), "   2.50");

    ReportColumns general(22);
    ASSERT_TRUE(ReadGeneralConsumerReport(data, scheme.net, scheme.All(), general).ok());
    ASSERT_EQ(general.RowCount(), 1u);
    EXPECT_EQ(general.Cell(0, 11), " ");
    EXPECT_EQ(general.Cell(0, 12), "    3.0");

    // A product of 0 lists no hot-water heater either.
    ReportColumns heaters(21);
    EXPECT_EQ(ReadHeaterReport(data, scheme.net, scheme.All(), heaters).status, ReadResult::NothingToShow);
}

} // namespace
} // namespace viewer::test
