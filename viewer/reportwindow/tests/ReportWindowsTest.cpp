// The report windows in the viewer's shell: the shell's way list window and
// object choice requests reach the report hook, a way report names its way,
// a scheme-wide one does not, the same window comes back for the same way
// and kind, and a request with nothing to show gives no window.
#include "ReportHooks.h"
#include "ReportWindows.h"
#include "tools/testsupport/TestApplication.h"

#include "platform/codepage/CodePage.h"
#include "platform/ui/ScriptedUiServices.h"
#include "tools/fixtures/network_description.h"
#include "tools/fixtures/network_writer.h"
#include "tools/testsupport/TempDir.h"
#include "viewer/app/ChoiceWindow.h"
#include "viewer/app/WayListWindow.h"
#include "viewer/data/Data.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/printing/ViewerServices.h"

#include <QApplication>
#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

namespace viewer {
namespace {

std::string WindowAnsi(const std::string& utf8)
{
    return tevra::fromUtf8(tevra::CodePage::Ansi1251, utf8);
}
std::string WindowUtf8(const std::string& ansi)
{
    return tevra::toUtf8(tevra::CodePage::Ansi1251, ansi);
}

std::vector<ReportForm*> ReportWindows()
{
    std::vector<ReportForm*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = dynamic_cast<ReportForm*>(w))
            found.push_back(form);
    }
    return found;
}

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tevra::testing::ensureApplication<QApplication>();
        prefix = (scratch.path() / "net").string();
        tevra::fixtures::write_network(tevra::fixtures::read_network_file(VIEWER_DATA_TESTS_DIR "/parallel_ring.net"),
                                       prefix);
        ASSERT_TRUE(TData(prefix).LoadNetwork(net));
        net.SortByName();
        InstallReportHooks(hooks, services);
    }
    void TearDown() override
    {
        for (ReportForm* form : ReportWindows())
            delete form;
    }

    tevra::testing::TempDir scratch;
    std::string prefix;
    TStructure net;
    ViewerServices services;
    ViewerHooks hooks;
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
};

TEST_F(ReportWindowsTest, WayListReportsNameTheirWayAndComeBackOnce)
{
    auto cross = std::make_unique<TCross>();
    TNode* start = net.FindNode(WindowAnsi("Котельная"));
    FindWays(net, start, "", *cross);
    TSelectWays ways(nullptr, "test", prefix, net, net.IndexOf(start), -1, std::move(cross), hooks);
    ASSERT_TRUE(ways.ReportAction(7)->isEnabled()) << "the hook is set";

    ways.ReportAction(7)->trigger();
    ASSERT_EQ(ReportWindows().size(), 1u);
    ReportForm* sections = ReportWindows().front();
    EXPECT_TRUE(sections->isVisible());
    EXPECT_TRUE(sections->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(sections->windowTitle().toStdString(), "Участки");
    // The ways are sorted by their end: the first runs Котельная - ТК-1 -
    // ТК-3 - ТК-4 - Дом-1.
    EXPECT_EQ(WindowUtf8(sections->Body().titleLabels[1]), "Путь ");
    EXPECT_EQ(WindowUtf8(sections->Body().titleValues[1]), "Котельная ... Дом-1");
    EXPECT_EQ(sections->Body().RowCount(), 4u);
    EXPECT_TRUE(sections->ProposedExportName().endsWith(QString::fromUtf8("Котельная ... Дом-1uch.prn")));

    // The whole window as a person sees it, left in the build tree.
    sections->setWindowState(Qt::WindowNoState);
    sections->resize(1300, 420);
    if (const char* binary = std::getenv("TEVRA_BINARY_DIR")) {
        QDir(binary).mkpath("test-output/reports");
        sections->grab().save(QString::fromUtf8(binary) + "/test-output/reports/way-sections-window.png");
    }

    ways.ReportAction(7)->trigger();
    EXPECT_EQ(ReportWindows().size(), 1u) << "the same window is shown again";
    ways.ReportAction(5)->trigger();
    EXPECT_EQ(ReportWindows().size(), 2u);

    // Nothing of the kind on the way: the reader's message, no window.
    ways.ReportAction(2)->trigger();
    EXPECT_EQ(ReportWindows().size(), 2u);
    ASSERT_FALSE(ui.shown().empty());
    EXPECT_EQ(ui.shown().back().text, "Объекты указанного типа отсутствуют в данном пути или схеме");
}

// The object choice window's "Результаты" ask for reports of the whole
// scheme: no way line even where a way report has one, and an export name
// without way ends.
TEST_F(ReportWindowsTest, ObjectChoiceReportsAreSchemeWide)
{
    auto scheme = std::make_unique<TStructure>();
    ASSERT_TRUE(TData(prefix).LoadNetwork(*scheme));
    scheme->SortByName();
    TChoiceObjects choice(nullptr, "test", prefix, std::move(scheme), hooks);
    ASSERT_TRUE(choice.ResultsAction(5)->isEnabled()) << "the hook is set";

    choice.ResultsAction(5)->trigger();
    auto* consumers = dynamic_cast<ReportForm*>(choice.ReportWindow(5));
    ASSERT_NE(consumers, nullptr);
    EXPECT_EQ(consumers->windowTitle().toStdString(), "Абоненты");
    for (const std::string& label : consumers->Body().titleLabels)
        EXPECT_NE(WindowUtf8(label), "Путь ");

    choice.ResultsAction(7)->trigger();
    auto* sections = dynamic_cast<ReportForm*>(choice.ReportWindow(7));
    ASSERT_NE(sections, nullptr);
    EXPECT_EQ(sections->ProposedExportName().toStdString(), prefix + "uch.prn");
}

TEST_F(ReportWindowsTest, SchemeWideRequestsHaveNoWayLine)
{
    QWidget* window = hooks.buildReport(nullptr, ReportScope::Scheme, 9, net, prefix, {});
    auto* form = dynamic_cast<ReportForm*>(window);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Kind(), 7);
    EXPECT_EQ(WindowUtf8(form->Body().titleLabels[0]), "Участки");
    EXPECT_EQ(WindowUtf8(form->Body().titleLabels[1]), "Режим: ");
    // All twelve sections: each has F_NUM 1 or B_NUM 1 (one only B_NUM).
    EXPECT_EQ(form->Body().RowCount(), 12u);
    EXPECT_EQ(form->ProposedExportName().toStdString(), prefix + "uch.prn");
    delete form;

    EXPECT_EQ(hooks.buildReport(nullptr, ReportScope::Scheme, 10, net, prefix, {}), nullptr)
        << "no orifices in this network";
    EXPECT_EQ(ui.shown().back().text, "Объекты данного типа отсутствуют в данном пути или схеме");
}

} // namespace
} // namespace viewer
