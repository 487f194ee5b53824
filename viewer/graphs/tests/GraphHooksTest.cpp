// The way list window of the viewer's shell opens graph windows through the
// graph hook: "P", "T" and "V" on a way of a table set written by the
// fixture builder give the three graph windows of that way, owned by the
// way list window.
#include "GraphForm.h"
#include "GraphHooks.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/data/Data.h"

#include "platform/codepage/CodePage.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"
#include "tools/testsupport/TestApplication.h"
#include "viewer/app/WayListWindow.h"
#include "viewer/interfaces/ViewerHooks.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(GraphHooks, WayListOpensTheThreeGraphsOfItsWay)
{
    tevra::testing::ensureApplication<QApplication>();
    tevra::testing::TempDir scratch;
    const std::string prefix = (scratch.path() / "br").string();
    tevra::fixtures::write_network(
        tevra::fixtures::read_network_file(TEVRA_SOURCE_DIR "/viewer/graphs/tests/booster_regulator.net"), prefix);
    TStructure net;
    ASSERT_TRUE(TData(prefix).LoadNetwork(net));
    net.SortByName();
    const std::string start = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Котельная");
    const std::string end = tevra::fromUtf8(tevra::CodePage::Ansi1251, "Дом-1");
    auto ways = std::make_unique<TCross>();
    FindWays(net, net.FindNode(start), end, *ways);
    ASSERT_EQ(ways->Count(), 1u);

    ViewerServices services;
    ViewerHooks hooks;
    InstallGraphHooks(hooks, services);
    ASSERT_TRUE(static_cast<bool>(hooks.openGraph));
    auto* list = new TSelectWays(nullptr, "test", prefix, net, 0, 1, std::move(ways), hooks);
    const char* captions[] = {"Пьезометрический график: Котельная ... Дом-1",
                              "График изменения температуры: Котельная ... Дом-1",
                              "График изменения скорости: Котельная ... Дом-1"};
    for (int kind = 0; kind < 3; ++kind) {
        ASSERT_TRUE(list->GraphAction(kind)->isEnabled()) << kind;
        list->GraphAction(kind)->trigger();
    }
    const QList<TGraphForm*> graphs = list->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 3);
    for (int kind = 0; kind < 3; ++kind) {
        const auto it = std::find_if(graphs.begin(), graphs.end(), [kind](TGraphForm* g) { return g->Kind() == kind; });
        ASSERT_NE(it, graphs.end()) << kind;
        EXPECT_EQ((*it)->windowTitle(), QString::fromUtf8(captions[kind]));
        EXPECT_TRUE((*it)->isWindow());
        EXPECT_TRUE((*it)->isVisible());
    }
    // Asking again shows the same window.
    list->GraphAction(0)->trigger();
    EXPECT_EQ(list->findChildren<TGraphForm*>().size(), 3);
    delete list;
}

} // namespace
} // namespace viewer
