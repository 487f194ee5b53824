// The way list window on the parallel-and-ring fixture of the network
// loader: six ways from the boiler house, sorted by their end objects, the
// longest found by its length, report windows made once per way and kind,
// graph windows through the opener, and everything closed with the list.
#include "SelectWays.h"
#include "ReportWindows.h"

#include "Data.h"
#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"

#include <QAction>
#include "TestApplication.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace viewer {
namespace {

using test::App;

// FindNode is given names in code page 1251, so the tests' UTF-8 literals are converted before
// every lookup.
std::string Ansi(const std::string& utf8) { return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8); }

class SelectWaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application must exist before any widget is built, and App() creates it only once
        // for all tests.
        App();
        prefix = (scratch.path() / "net").string();
        tevra::fixtures::write_network(
            tevra::fixtures::read_network_file(VIEWER_DATA_TESTS_DIR "/parallel_ring.net"), prefix);
        ASSERT_TRUE(TData(prefix).LoadNetwork(net));
        net.SortByName();
        // Every report window the list opens passes through this host, so tests can count windows
        // and later check through QPointer that they are gone.
        SetReportWindowHost([this](QWidget* window) { hosted.push_back(window); });
    }
    // The host lambda captures this fixture, so it is cleared here to keep a later test's windows
    // out of a destroyed vector.
    void TearDown() override { SetReportWindowHost(nullptr); }

    TSelectWays* Open(const std::string& start, const std::string& end) {
        auto cross = std::make_unique<TCross>();
        TNode* startNode = net.FindNode(Ansi(start));
        // An empty end name asks for every way from the start, and the end index is then -1.
        FindWays(net, startNode, end.empty() ? std::string() : Ansi(end), *cross);
        const int endIndex = end.empty() ? -1 : net.IndexOf(net.FindNode(Ansi(end)));
        auto* window = new TSelectWays(nullptr, QString::fromUtf8("Схема"), prefix, net, net.IndexOf(startNode),
                                       endIndex, std::move(cross));
        // Deletion on close is turned off so the test's unique_ptr stays the only owner and the
        // window is not deleted twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }

    tevra::testing::TempDir scratch;
    std::string prefix;
    TStructure net;
    std::vector<QPointer<QWidget>> hosted;
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
};

TEST_F(SelectWaysTest, WaysSortedByEndAndTheLongestOne) {
    std::unique_ptr<TSelectWays> window(Open("Котельная", ""));
    EXPECT_EQ(window->windowTitle().toStdString(), "Выбор пути - Схема");
    ASSERT_EQ(window->WayCount(), 6u);
    // Lengths 830 and 740 to Дом-1, 990 and 900 to Дом-2, 960 and 870 to
    // Дом-3 (350 + 120 + 300 + 150 + 70 = 990 by ТК-1).
    const char* lines[] = {
        "Котельная ; ТК-1 ; ТК-3 ; ТК-4 ; Дом-1 ; ",        "Котельная ; ТК-2 ; ТК-3 ; ТК-4 ; Дом-1 ; ",
        "Котельная ; ТК-1 ; ТК-3 ; ТК-4 ; ТК-5 ; Дом-2 ; ", "Котельная ; ТК-2 ; ТК-3 ; ТК-4 ; ТК-5 ; Дом-2 ; ",
        "Котельная ; ТК-1 ; ТК-3 ; ТК-4 ; ТК-5 ; Дом-3 ; ", "Котельная ; ТК-2 ; ТК-3 ; ТК-4 ; ТК-5 ; Дом-3 ; ",
    };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(window->LineText(i).toStdString(), lines[i]) << i;
    EXPECT_TRUE(window->LongestWayAction()->isVisible());
    EXPECT_EQ(window->LongestWayAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));

    // Way 4 ends at Дом-3. The longest-way action then moves the selection to way 2, whose 990 m
    // is the largest of the six lengths, and it reports that length in one message.
    window->SelectWay(4);
    EXPECT_EQ(window->EndObjectText().toStdString(), "Дом-3");
    window->LongestWayAction()->trigger();
    EXPECT_EQ(window->CurrentWay(), 2);
    EXPECT_EQ(window->EndObjectText().toStdString(), "Дом-2");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Узел Дом-2 - расстояние от источника 990 м");
}

TEST_F(SelectWaysTest, OneWayHasNoLongestWayItem) {
    std::unique_ptr<TSelectWays> window(Open("ТК-4", "Дом-1"));
    ASSERT_EQ(window->WayCount(), 1u);
    // With a single way there is nothing to compare, so the longest-way item is hidden.
    EXPECT_FALSE(window->LongestWayAction()->isVisible());
    EXPECT_EQ(window->EndObjectText().toStdString(), "Дом-1");
}

TEST_F(SelectWaysTest, ReportItemsOpenEachReportOncePerWay) {
    std::unique_ptr<TSelectWays> window(Open("Котельная", ""));
    QStringList items;
    for (QAction* a : window->PopupMenu()->actions()) {
        items << (a->isSeparator() ? "-" : a->text() + "=" + a->shortcut().toString());
    }
    EXPECT_EQ(items.join("|").toStdString(),
              "Источник теплоты=Shift+F1|Насосное оборудование=Shift+F2|Регуляторы давления=Shift+F3|"
              "Тепловые камеры=Shift+F4|Обобщенный потребитель=Shift+F5|Абоненты=Shift+F6|Подогреватели=Shift+F7|-|"
              "Участки=Shift+F8|Диафрагмы=Shift+F9|-|Найти самый длинный путь=Ctrl+F7");

    window->SelectWay(2);
    // Way 2 runs Котельная, ТК-1, ТК-3, ТК-4, ТК-5, Дом-2, which is six nodes and so five
    // sections, hence five rows.
    ReportForm* sections = window->ShowReport(7);
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->Body().RowCount(), 5u);
    EXPECT_EQ(tevra::toUtf8(tevra::CodePage::Ansi1251, sections->Body().titleValues[1]), "Котельная ... Дом-2");
    EXPECT_EQ(window->ShowReport(7), sections) << "the same window again";
    window->SelectWay(3);
    ReportForm* other = window->ShowReport(7);
    EXPECT_NE(other, sections) << "another way, another window";
    // Way 2 and way 3 each opened one window, and the repeated request for way 2 added none.
    EXPECT_EQ(hosted.size(), 2u);

    // Nothing to show: no window and no slot.
    EXPECT_EQ(window->ShowReport(2), nullptr);
    EXPECT_EQ(ui.shown().back().text, "Объекты указанного типа отсутствуют в данном пути или схеме");

    // A closed report is built anew on the next request.
    window->SelectWay(2);
    // Deleting the form stands in for closing it, so the next request must build a new window and
    // the host sees a third one.
    delete sections;
    ReportForm* again = window->ShowReport(7);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(hosted.size(), 3u);

    // Closing the list closes every window it opened.
    window.reset();
    // Each hosted QPointer turns null when its widget is destroyed, so this checks that the list's
    // destruction deleted every report window.
    for (const auto& w : hosted) EXPECT_TRUE(w.isNull());
}

TEST_F(SelectWaysTest, GraphWindowsThroughTheOpener) {
    std::unique_ptr<TSelectWays> window(Open("Котельная", "ТК-3"));
    ASSERT_EQ(window->WayCount(), 2u);
    std::vector<std::pair<WayGraph, std::size_t>> opened;
    // The opener stands in for real graph windows. It records the graph kind and the way's node
    // count, and the list then owns the bare widget it returns.
    window->graphOpener = [&](WayGraph graph, TWay& way, const TStructure&) {
        opened.emplace_back(graph, way.Count());
        return new QWidget;
    };
    QWidget* pressure = window->ShowGraph(kPressureGraphWindow);
    // A second request for the same graph kind gets the cached window back, and the opener is not
    // called again.
    EXPECT_EQ(window->ShowGraph(kPressureGraphWindow), pressure);
    QWidget* speed = window->ShowGraph(kSpeedGraphWindow);
    EXPECT_NE(speed, pressure);
    EXPECT_EQ(opened.size(), 2u);
    // Ways to ТК-3 are sorted with the ТК-1 route first, which has three nodes.
    EXPECT_EQ(opened[0].second, 3u) << "Котельная ТК-1 ТК-3";
    QPointer<QWidget> watched = pressure;
    window.reset();
    EXPECT_TRUE(watched.isNull());
}

} // namespace
} // namespace viewer
