// The section and orifice reports on reports.net, along the way Котельная -
// ТК-1 - ТК-2 - Дом-2 and over the whole scheme. Orifice diameters by
// d = 10 (G^2/dH)^(1/4): 20.25 t/h at 6 m gives 28.75 mm (speed 10000 x
// 20.25 / (28.26 x 28.75^2) = 8.7 m/s); 9.5 t/h at 2.5 m gives 24.5 mm
// (5.6 m/s); the given 15.5 mm at 20.25 t/h runs at 29.8 m/s. Equivalent
// roughness 0.5 + (2026 - year) x 0.01: 0.8 (1996), 0.7 (2006), 0.6 (2016).
#include "ReportTestSupport.h"

#include "Laying.h"
#include "platform/ui/ScriptedUiServices.h"
#include "viewer/reportdata/ReportTables.h"

namespace viewer::test {
namespace {

class SectionReportsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scheme.loaded); }
    ReportColumns Columns(int kind) { return ReportColumns(static_cast<std::size_t>(ReportColumnCount(kind))); }
    NodeSelection Way() const { return scheme.Named({"Котельная", "ТК-1", "ТК-2", "Дом-2"}); }

    LoadedScheme scheme{kReportsFixture};
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    TData data{scheme.prefix};
};

// WaySectionsInTheWaysDirection: Way() has four nodes, so there are three consecutive pairs and
// three rows, each pair in the way's order. The reader also fills `supply` and `ret` with each
// line's main laying method.
TEST_F(SectionReportsTest, WaySectionsInTheWaysDirection)
{
    // Kind 7 is the way section report, as the table-error test at the end pairs it with
    // ReadWaySections.
    ReportColumns columns = Columns(7);
    std::string supply, ret;
    // ASSERT stops the test on a failed read, so ExpectRows never compares a table the reader left
    // partly filled.
    ASSERT_TRUE(ReadWaySections(data, scheme.net, Way(), columns, supply, ret).ok());
    ExpectRows(columns,
               {
                   // The record names Котельная first: its flows are negated.
                   {{0, "Котельная"}, {1, "ТК-1"},    {2, "600.0"},   {3, "273"},     {4, "6.50"},   {5, " 0.8"},
                    {6, "600.0"},     {7, "273"},     {8, "6.50"},    {9, " 0.8"},    {10, "50.50"}, {11, "0.360"},
                    {12, " 60.00"},   {13, " 57.00"}, {14, "0.458"},  {15, "0.650"},  {16, "0.120"}, {17, "0.50"},
                    {18, "-50.50"},   {19, "0.360"},  {20, " 20.00"}, {21, " 21.00"}, {22, "0.452"}, {23, "0.640"},
                    {24, "0.110"},    {25, "0.20"}},
                   // Recorded as ТК-2 - ТК-1: shown as it stands.
                   {{0, "ТК-1"},
                    {1, "ТК-2"},
                    {2, "450.0"},
                    {3, "219"},
                    {4, "4.00"},
                    {5, " 0.7"},
                    {6, "455.0"},
                    {7, "219"},
                    {8, "4.00"},
                    {9, " 0.7"},
                    {10, "20.25"},
                    {11, "0.200"},
                    {12, " 57.00"},
                    {13, " 47.00"},
                    {18, "-20.25"},
                    {19, "0.200"},
                    {20, " 21.00"},
                    {21, " 23.00"}},
                   {{0, "ТК-2"},
                    {1, "Дом-2"},
                    {2, "80.0"},
                    {3, "108"},
                    {4, "2.00"},
                    {5, " 0.6"},
                    {6, "80.0"},
                    {7, "108"},
                    {8, "2.00"},
                    {9, " 0.6"},
                    {10, "     "},
                    {12, " 47.00"},
                    {13, " 48.00"},
                    {18, "     "},
                    {20, " 23.00"},
                    {21, " 23.00"}},
               },
               "way sections");
    // Supply: channel, channelless, channel. Return: channelless and twice
    // above ground (Latin H).
    EXPECT_EQ(Utf8(supply), "Канальный");
    // There is one channelless and two above-ground return sections, so above ground wins, as in
    // the MainLayingMethod case with two "Надземный" and one "Бесканальный". The supply's two
    // channel sections likewise outweigh its one channelless section.
    EXPECT_EQ(Utf8(ret), "Наземный");
}

// LayingCount tallies laying names and MainMethod names the method of the largest tally. The cases
// pin the empty result, how ties fall and which names count toward which method.
TEST_F(SectionReportsTest, MainLayingMethod)
{
    struct Case {
        std::vector<const char*> layings;
        const char* method;
    };
    // No layings give an empty method. "Не определен" and "Прочее" count toward no method, yet the
    // result is channelless, because a zero tally still passes the >= comparison. One channel and
    // one above ground tie, and the later name wins.
    const Case cases[] = {
        {{}, ""},
        {{"Канальный", "Канальный"}, "Канальный"},
        {{"Не определен", "Прочее"}, "Беcканальный"}, // 0 >= 0 twice
        {{"Канальный", "Hадземный"}, "Наземный"},     // ties go to the later name
        {{"Канальный", "Надземный", "Бесканальный"}, "Беcканальный"},
        {{"Канальный", "Канальный", "Бесканальный"}, "Канальный"},
        {{"Надземный", "Надземный", "Бесканальный"}, "Наземный"},
        {{"Не определен", "Канальный"}, "Канальный"}, // "Не..." is not above ground
    };
    // Each case gets a fresh LayingCount, so tallies never carry from one case into the next.
    for (const Case& c : cases) {
        LayingCount count;
        // The names go in as code page 1251 bytes through AnsiOf, the form the tables give them
        // in.
        for (const char* laying : c.layings)
            count.Add(AnsiOf(laying));
        // The failure message carries the case's laying count, which is enough to tell the cases
        // apart.
        EXPECT_EQ(count.MainMethod(), c.method) << c.layings.size();
    }
}

// Way orifices: only pairs with an orifice give a row. Котельная - ТК-1 has none (see the next
// test), so the four-node way yields two rows. The computed 28.75 mm is shown to one decimal as
// 28.8.
TEST_F(SectionReportsTest, WayOrifices)
{
    // Kind 8 is the way orifice report.
    ReportColumns columns = Columns(8);
    ASSERT_TRUE(ReadWayOrifices(data, scheme.net, Way(), columns).ok());
    ExpectRows(columns,
               {
                   {{0, "ТК-1"},
                    {1, "ТК-2"},
                    {2, " "},
                    {3, "20.000"},
                    {4, "5.90"},
                    {5, "15.5"},
                    {6, " "},
                    {7, " "},
                    {8, "28.8"},
                    {9, "   20.25"},
                    {10, "  8.7"},
                    {11, "  6.00"},
                    {12, "15.5"},
                    {13, "   20.25"},
                    {14, "    29.8"},
                    {15, "  3.00"}},
                   // No flow through the supply orifice: its diameter and speed stay
                   // blank, the report stands.
                   {{0, "ТК-2"},
                    {1, "Дом-2"},
                    {2, " "},
                    {8, " "},
                    {9, "    0.00"},
                    {10, " "},
                    {11, "  4.00"},
                    {5, " "},
                    {6, " "},
                    {7, " "},
                    {12, " "},
                    {13, " "},
                    {14, " "},
                    {15, " "}},
               },
               "way orifices");
}

// Котельная - ТК-1 alone holds no orifice. The reader returns NothingToShow and shows its own
// information message exactly once, through the scripted services.
TEST_F(SectionReportsTest, WayWithoutOrificesShowsTheMessage)
{
    ReportColumns columns = Columns(8);
    const ReadResult result = ReadWayOrifices(data, scheme.net, scheme.Named({"Котельная", "ТК-1"}), columns);
    EXPECT_EQ(result.status, ReadResult::NothingToShow);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Объекты данного типа отсутствуют в данном пути или схеме");
}

// Scheme sections: every section of the scheme, with no selection. The values match the way report
// but use this report's own widths and decimals: 0.360 shows as "  0.4", 6.50 as "  6.5", and
// roughness 0.8 as "0.80".
TEST_F(SectionReportsTest, SchemeSectionsInNameOrder)
{
    ReportColumns columns = Columns(9);
    ASSERT_TRUE(ReadSchemeSections(data, scheme.net, columns).ok());
    // This is the six-character zero of the loss columns 14-16 and 22-24; the narrower "0.00" of
    // columns 17 and 25 is written out separately.
    const std::string zero = "  0.00";
    ExpectRows(
        columns,
        {
            // Negative supply flow: NAIM1 first, flows shown positive on the
            // supply line and negated on the return line. The return pipe
            // equals the supply pipe: blanks.
            {{0, "Котельная"},  {1, "ТК-1"},    {2, " 600.0"},  {3, " 273"},    {4, "  6.5"},      {5, "0.80"},
             {6, " "},          {7, " "},       {8, " "},       {9, " "},       {10, "    50.50"}, {11, "  0.4"},
             {12, " 60.00"},    {13, " 57.00"}, {14, "  0.46"}, {15, "  0.65"}, {16, "  0.12"},    {17, "0.50"},
             {18, "   -50.50"}, {19, "  0.4"},  {20, " 20.00"}, {21, " 21.00"}, {22, "  0.45"},    {23, "  0.64"},
             {24, "  0.11"},    {25, "0.20"}},
            // Supply pipe not calculated: its columns are blanks.
            {{0, "Дом-1"},   {1, "ТК-1"}, {2, "  60.0"}, {3, "  89"}, {4, "  2.0"},      {5, "0.60"},   {6, " "},
             {7, " "},       {8, " "},    {9, " "},      {10, " "},   {11, " "},         {12, " "},     {13, " "},
             {14, " "},      {15, " "},   {16, " "},     {17, " "},   {18, "     9.50"}, {19, "  0.0"}, {20, " 23.00"},
             {21, " 21.00"}, {22, zero},  {23, zero},    {24, zero},  {25, "0.00"}},
            {{0, "Дом-2"},      {1, "ТК-2"},    {2, "  80.0"},  {3, " 108"},    {4, "  2.0"},      {5, "0.60"},
             {6, " "},          {7, " "},       {8, " "},       {9, " "},       {10, "     0.00"}, {11, "  0.0"},
             {12, " 48.00"},    {13, " 47.00"}, {14, zero},     {15, zero},     {16, zero},        {17, "0.00"},
             {18, "     0.00"}, {19, "  0.0"},  {20, " 23.00"}, {21, " 23.00"}, {22, zero},        {23, zero},
             {24, zero},        {25, "0.00"}},
            // A return pipe 5 m longer shows its length, the rest repeats.
            {{0, "ТК-1"},       {1, "ТК-2"},    {2, " 450.0"},  {3, " 219"},    {4, "  4.0"},      {5, "0.70"},
             {6, " 455.0"},     {7, " "},       {8, " "},       {9, " "},       {10, "    20.25"}, {11, "  0.2"},
             {12, " 57.00"},    {13, " 47.00"}, {14, zero},     {15, zero},     {16, zero},        {17, "0.00"},
             {18, "   -20.25"}, {19, "  0.2"},  {20, " 21.00"}, {21, " 23.00"}, {22, zero},        {23, zero},
             {24, zero},        {25, "0.00"}},
        },
        "scheme sections");
}

// Scheme orifices: one row per section holding an orifice on either line. Дом-1 - ТК-1 has only a
// return orifice, Дом-2 - ТК-2 only a supply one, and ТК-1 - ТК-2 both.
TEST_F(SectionReportsTest, SchemeOrificesInTheOrderOfTheirFlowDirection)
{
    ReportColumns columns = Columns(10);
    ASSERT_TRUE(ReadSchemeOrifices(data, scheme.net, columns).ok());
    // These are the single-blank cells of one line's half when that line has no orifice. They are
    // merged into the rows below rather than repeated.
    const ReportRow supplyBlank = {{2, " "}, {3, " "}, {4, " "}, {8, " "}, {9, " "}, {10, " "}, {11, " "}};
    const ReportRow returnBlank = {{5, " "}, {6, " "}, {7, " "}, {12, " "}, {13, " "}, {14, " "}, {15, " "}};
    ReportRow first = {{0, "Дом-1"}, {1, "ТК-1"},      {5, " "},      {6, "9.000"},  {7, "2.40"},
                       {12, "24.5"}, {13, "    9.50"}, {14, "  5.6"}, {15, "  2.50"}};
    // std::map::insert keeps keys already present, so a row's own cells win over the blanks. The
    // keys here do not overlap anyway.
    first.insert(supplyBlank.begin(), supplyBlank.end());
    ReportRow second = {{0, "Дом-2"}, {1, "ТК-2"}, {2, " "}, {8, " "}, {9, "    0.00"}, {10, " "}, {11, "  4.00"}};
    second.insert(returnBlank.begin(), returnBlank.end());
    ExpectRows(columns,
               {
                   first,
                   second,
                   {{0, "ТК-1"},
                    {1, "ТК-2"},
                    {2, " "},
                    {3, "20.000"},
                    {4, "5.90"},
                    {5, "15.5"},
                    {6, " "},
                    {7, " "},
                    {8, "28.8"},
                    {9, "   20.25"},
                    {10, "  8.7"},
                    {11, "  6.00"},
                    {12, "15.5"},
                    {13, "   20.25"},
                    {14, " 29.8"},
                    {15, "  3.00"}},
               },
               "scheme orifices");
}

// With the sections table gone, all four section and orifice readers fail with TableError. Each
// names the table by the scheme prefix plus "UCH.DBF", even though the file removed on disk is
// "Ruch.dbf".
TEST_F(SectionReportsTest, SectionsTableThatDoesNotOpenIsNamed)
{
    std::filesystem::remove(scheme.scratch.path() / "Ruch.dbf");
    // One table of kind 9's width serves all four calls, since only the status and the file name
    // are checked.
    ReportColumns columns = Columns(9);
    std::string supply, ret;
    for (int kind : {7, 8, 9, 10}) {
        // A fresh result on each pass keeps a kind's check from seeing the previous kind's result.
        ReadResult result;
        if (kind == 7)
            result = ReadWaySections(data, scheme.net, Way(), columns, supply, ret);
        if (kind == 8)
            result = ReadWayOrifices(data, scheme.net, Way(), columns);
        if (kind == 9)
            result = ReadSchemeSections(data, scheme.net, columns);
        if (kind == 10)
            result = ReadSchemeOrifices(data, scheme.net, columns);
        EXPECT_EQ(result.status, ReadResult::TableError) << kind;
        EXPECT_EQ(result.fileName, scheme.prefix + "UCH.DBF") << kind;
    }
    // A table error shows no message here; the caller is left to report it.
    EXPECT_TRUE(ui.shown().empty());
}

} // namespace
} // namespace viewer::test
