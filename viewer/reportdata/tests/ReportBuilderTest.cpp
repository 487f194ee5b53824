// The report builder on reports.net: title lines by kind and owner, the
// error box for a table that does not open, the way list's texts, and the
// table files left byte for byte as they were after every report is built.
#include "ReportTestSupport.h"

#include "ReportBuilder.h"
#include "WayList.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <fstream>
#include <sstream>

namespace viewer::test {
namespace {

// Each test gets the scheme from the fixture file and a scripted UI whose shown messages the tests
// inspect; SetUp stops the test if the scheme did not load.
class ReportBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(scheme.loaded); }

    // The layout is taken from the default layouts by ReportLayoutKind(kind), so every request
    // builds with the default column setup.
    ReportRequest Request(int kind, ReportOwner owner, NodeSelection nodes) const
    {
        ReportRequest r;
        r.owner = owner;
        r.kind = kind;
        r.scheme = &scheme.net;
        r.prefix = scheme.prefix;
        r.nodes = std::move(nodes);
        r.layout = DefaultReportLayouts()[ReportLayoutKind(kind)];
        return r;
    }
    // The selection's order gives the way its direction, from the source to Дом-2.
    NodeSelection Way() const { return scheme.Named({"Котельная", "ТК-1", "ТК-2", "Дом-2"}); }

    static std::vector<std::string> Utf8All(const std::vector<std::string>& texts)
    {
        std::vector<std::string> out;
        for (const std::string& t : texts)
            out.push_back(Utf8(t));
        return out;
    }

    LoadedScheme scheme{kReportsFixture};
    tevra::ScriptedUiServices ui;
    // Members are initialized in declaration order, so ui has to be declared before the scope that
    // registers it.
    tevra::ScopedUiServices scope{ui};
};

using Texts = std::vector<std::string>;

// A way-list sections report (kind 7) lists the way line and both laying lines, and the last,
// empty label carries the scheme title set here.
TEST_F(ReportBuilderTest, WaySectionsTitleFromTheTop)
{
    scheme.net.title = AnsiOf("Квартал 5, вариант 2");
    const auto report = BuildReport(Request(7, ReportOwner::WayList, Way()));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->kind, 7);
    EXPECT_EQ(report->caption, "Участки");
    EXPECT_EQ(report->fixedColumns, 2);
    EXPECT_EQ(report->columns.size(), 26u);
    EXPECT_EQ(report->columns[0].size(), 3u);
    EXPECT_EQ(Utf8All(report->titleLabels), (Texts{"Участки", "Путь ", "Основной способ прокладки по подающей - ",
                                                   "Основной способ прокладки по обратной - ", "Режим: ",
                                                   "Корректировка расходов: ", "Наружняя температура: ", ""}));
    EXPECT_EQ(Utf8All(report->titleValues), (Texts{"", "Котельная ... Дом-2", "Канальный", "Наземный", "Расчетный",
                                                   "Нет", "-10.0", "Квартал 5, вариант 2"}));
}

// Kinds 9 and 10 are built and shown as kinds 7 and 8. Only way-list reports up to kind 7 add a
// way line; every report ends with the mode, flow correction, outdoor temperature and title lines.
TEST_F(ReportBuilderTest, TitleLinesByKindAndOwner)
{
    struct Case {
        int kind;
        ReportOwner owner;
        bool wayLine;
        int shownKind;
        const char* caption;
    };
    const Case cases[] = {
        {0, ReportOwner::WayList, true, 0, "Источники теплоты"},
        {5, ReportOwner::WayList, true, 5, "Абоненты"},
        {8, ReportOwner::WayList, false, 8, "Диафрагмы"}, // only kinds up to 7 name the way
        {5, ReportOwner::SchemeWide, false, 5, "Абоненты"},
        {9, ReportOwner::SchemeWide, false, 7, "Участки"}, // no way, no laying lines
        {10, ReportOwner::SchemeWide, false, 8, "Диафрагмы"},
    };
    for (const Case& c : cases) {
        // Kinds 9 and 10 get an empty selection; the other kinds get the way for way-list requests
        // and every node for scheme-wide ones.
        const NodeSelection nodes =
            c.kind >= 9 ? NodeSelection{} : (c.owner == ReportOwner::WayList ? Way() : scheme.All());
        const auto report = BuildReport(Request(c.kind, c.owner, nodes));
        ASSERT_TRUE(report.has_value()) << c.kind;
        EXPECT_EQ(report->kind, c.shownKind);
        EXPECT_EQ(report->caption, c.caption);
        Texts labels = {c.caption};
        if (c.wayLine)
            labels.push_back("Путь ");
        for (const char* l : {"Режим: ", "Корректировка расходов: ", "Наружняя температура: ", ""})
            labels.push_back(l);
        EXPECT_EQ(Utf8All(report->titleLabels), labels) << c.kind;
        EXPECT_EQ(report->titleValues.size(), report->titleLabels.size());
        // Every column must be as long as the first one, so the report is rectangular.
        for (const auto& column : report->columns)
            EXPECT_EQ(column.size(), report->columns[0].size());
    }
    EXPECT_TRUE(ui.shown().empty());
}

// An empty selection, and a way-list source report on a way that holds no source, each give no
// report and show one message.
TEST_F(ReportBuilderTest, EmptySelectionOrNoSourceOnTheWay)
{
    EXPECT_FALSE(BuildReport(Request(3, ReportOwner::SchemeWide, {})).has_value());
    EXPECT_FALSE(BuildReport(Request(0, ReportOwner::WayList, scheme.Named({"ТК-1", "ТК-2"}))).has_value());
    ASSERT_EQ(ui.shown().size(), 2u);
    for (const auto& m : ui.shown())
        EXPECT_EQ(m.text, "Объекты данного типа отсутствуют в данном пути или схеме");
}

// The error names the table by its prefix and upper-case file name, not by the removed file's
// name.
TEST_F(ReportBuilderTest, TableThatDoesNotOpenGivesAnErrorBox)
{
    std::filesystem::remove(scheme.scratch.path() / "Rkrd.dbf");
    EXPECT_FALSE(BuildReport(Request(2, ReportOwner::SchemeWide, scheme.All())).has_value());
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, tevra::MessageKind::Error);
    EXPECT_EQ(ui.shown()[0].text, "Ошибка доступа к файлу - " + scheme.prefix + "KRD.DBF");
    // The request can be repeated once the table is back.
    tevra::fixtures::write_network(tevra::fixtures::read_network_file(kReportsFixture), scheme.prefix);
    EXPECT_TRUE(BuildReport(Request(2, ReportOwner::SchemeWide, scheme.All())).has_value());
}

// The expectations show three results: two short names joined by " ... "; a 15-character first
// name joined to the second with no separator; and an 11-character first name joined by " ..." to
// a second name cut to its first 10 characters.
TEST_F(ReportBuilderTest, WayTitleLimits)
{
    EXPECT_EQ(WayTitle("ТК-1", "Дом-2"), "ТК-1 ... Дом-2");
    EXPECT_EQ(WayTitle("1234567890", "abcdefghij"), "1234567890 ... abcdefghij");
    EXPECT_EQ(WayTitle("123456789012345", "abcdefghij"), "123456789012345abcdefghij");
    EXPECT_EQ(WayTitle("12345678901", "abcdefghijklmn"), "12345678901 ...abcdefghij");
}

std::string FileBytes(const std::filesystem::path& path)
{
    return tevra::testing::readWholeFile(path);
}

// Takes a byte snapshot of every file in the scratch directory, builds every kind twice, then
// checks that each file is unchanged and that no file was added.
TEST_F(ReportBuilderTest, EveryReportLeavesTheTableFilesAsTheyWere)
{
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(scheme.scratch.path())) {
        before[entry.path().filename().string()] = FileBytes(entry.path());
    }
    ASSERT_EQ(before.size(), 20u) << "ten tables and their indexes";
    int built = 0;
    for (int kind = 0; kind <= 10; ++kind) {
        const bool schemeWide = kind >= 9;
        // For kinds 9 and 10 the first call is a scheme-wide request with an empty selection; for
        // the other kinds it is a way-list request over all nodes.
        built += BuildReport(Request(kind, schemeWide ? ReportOwner::SchemeWide : ReportOwner::WayList,
                                     schemeWide ? NodeSelection{} : scheme.All()))
                     .has_value();
        built += BuildReport(Request(kind, ReportOwner::SchemeWide, scheme.All())).has_value();
    }
    // 11 kinds × 2 requests = 22, so every one of these builds must succeed.
    EXPECT_EQ(built, 22);
    for (const auto& [name, bytes] : before) {
        EXPECT_EQ(FileBytes(scheme.scratch.path() / name), bytes) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scheme.scratch.path()),
                            std::filesystem::directory_iterator()),
              20)
        << "no file left behind";
}

// The fixture has one way from the source, ending at Дом-2.
TEST_F(ReportBuilderTest, WayListTextsAndTheLongestWay)
{
    TCross cross;
    FindWays(scheme.net, scheme.net.FindNode(AnsiOf("Котельная")), "", cross);
    ASSERT_EQ(cross.Count(), 1u);
    EXPECT_EQ(Utf8(WayLineText(*cross.At(0))), "Котельная ; ТК-1 ; ТК-2 ; Дом-2 ; ");
    // 600 + 455 (the longer pipe) + 80.
    EXPECT_EQ(LongestWayMessage(*cross.At(0)), "Узел Дом-2 - расстояние от источника 1135 м");

    TWay a, b, c;
    for (const char* n : {"Котельная", "ТК-1"})
        a.Add(scheme.net.FindNode(AnsiOf(n)));
    for (const char* n : {"Котельная", "ТК-1", "ТК-2"})
        b.Add(scheme.net.FindNode(AnsiOf(n)));
    for (const char* n : {"ТК-1", "ТК-2", "Дом-2"})
        c.Add(scheme.net.FindNode(AnsiOf(n)));
    // Lengths 600, 1055, 535: the second wins; equal lengths keep the first.
    EXPECT_EQ(LongestWayIndex({&a, &b, &c}), 1);
    // Entries 0 and 2 are the same way, so the tie resolves to index 0.
    EXPECT_EQ(LongestWayIndex({&b, &a, &b}), 0);
    EXPECT_EQ(LongestWayIndex({}), -1);
}

} // namespace
} // namespace viewer::test

namespace viewer::test {
namespace {

// Kinds 9 and 10 select nothing here, and kind 5 selects every node of the scheme.
TEST_F(ReportBuilderTest, SchemeWideSelections)
{
    auto names = [this](int kind) {
        std::vector<std::string> out;
        for (const TNode* n : SchemeWideNodes(scheme.net, kind))
            out.push_back(Utf8(n->Name()));
        return out;
    };
    EXPECT_EQ(names(0), (Texts{"Котельная", "Резерв"}));
    EXPECT_EQ(names(1), (Texts{"Котельная", "Резерв", "СН-1", "НС-1", "НС-2"}));
    EXPECT_EQ(names(2), (Texts{"РД-1", "РД-2"}));
    EXPECT_EQ(names(3), (Texts{"ПМ-1", "ПМ-2"}));
    EXPECT_EQ(names(5).size(), scheme.net.Count());
    EXPECT_TRUE(names(9).empty());
    EXPECT_TRUE(names(10).empty());
}

} // namespace
} // namespace viewer::test
