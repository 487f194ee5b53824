// The viewer as main() starts it (RunningViewer): the open dialog starts in
// the program's directory, the page set-up exists from the start so that a
// stored landscape orientation prints the first report landscape, the
// shipped settings files make a first start and exit silent, Qt's own
// texts are Russian, every window shows the program's emblem, a scheme
// without one of its object tables opens with a message naming it, and a
// section's flows have one sign in the graph and the reports.
#include "AboutBox.h"
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "viewer/graphs/GraphForm.h"
#include "viewer/settings/KwDefault.h"
#include "OpenProject.h"
#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "viewer/printing/ViewerServices.h"
#include "ViewerMessages.h"
#include "ViewerStart.h"
#include "WayListWindow.h"
#include "viewer/controls/TabbedListBox.h"
#include "platform/ipc/HandOff.h"
#include "platform/codepage/CodePage.h"
#include "viewer/graphs/GraphHooks.h"
#include "viewer/graphs/GraphWidgets.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/reportwindow/ReportForm.h"
#include "viewer/reportwindow/ReportHooks.h"
#include "gui/printing/PrintStart.h"
#include "gui/printing/tests/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

namespace viewer {
namespace {

using tevra::ScriptedUiServices;

void PrepareApplication()
{
    test::EnsureApplication();
    PrepareViewerApplication(*qApp);
}

// Runs a command and returns what it printed.
QString RunCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(300000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The working directory of the test, put back at the end.
struct KeepCurrentDirectory {
    QString saved = QDir::currentPath();
    ~KeepCurrentDirectory() { QDir::setCurrent(saved); }
};

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { PrepareApplication(); }
    QString Program() const { return QString::fromStdString((programDir.path() / "QvPv").string()); }

    KeepCurrentDirectory keep;
    tevra::testing::TempDir programDir;
    ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    // What main() hands to the shell; each test plugs in what it needs.
    ViewerServices services;
    ViewerHooks hooks;
};

TEST_F(StartupTest, OpenDialogStartsInTheProgramsDirectory)
{
    test::WriteTableSet(test::kParallelRing, (programDir.path() / "NET01").string());
    tevra::testing::TempDir launchDir;
    test::WriteTableSet(test::kParallelRing, (launchDir.path() / "ELSE1").string());
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(launchDir.path().string())));

    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    const QString expected = QString::fromStdString(std::filesystem::canonical(programDir.path()).string()) + "/";
    EXPECT_EQ(QDir(viewer.MainWindow().OpenDialog()->CurrentDirectory()).canonicalPath() + "/", expected);
    EXPECT_EQ(viewer.MainWindow().OpenDialog()->Candidates(), QStringList{"NET01"});
}

TEST_F(StartupTest, StoredLandscapePrintsTheFirstReportLandscape)
{
    InstallReportHooks(hooks, services);
    const std::string prefix = (programDir.path() / "NET01").string();
    test::WriteTableSet(test::kParallelRing, prefix);
    struct Case {
        bool landscape;
        bool wide;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        {
            // The orientation as "Сохранить по умолчанию" in the page set-up
            // left it in the settings file.
            TKwDefault stored(SettingsPaths::ForProgram(Program().toStdString()), ScreenSize{1280, 800},
                              [](const std::string&) {});
            stored.landscape = c.landscape ? 1 : 0;
            stored.SetErrorBox([](const std::string&) {});
            ASSERT_TRUE(stored.Save(ReportFont{"Liberation Sans", 10, 0, 0}));
        }
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
        ASSERT_NE(services.PageSetup(), nullptr) << "the main window makes the page set-up at start";
        EXPECT_EQ(services.PageSetup(), viewer.MainWindow().PageSetup());
        TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
        ASSERT_NE(choice, nullptr);
        choice->ResultsAction(7)->trigger(); // "Участки" of the whole scheme
        QWidget* report = choice->ReportWindow(7);
        ASSERT_NE(report, nullptr);

        const QString pdf = QString::fromStdString((programDir.path() / "report.pdf").string());
        QFile::remove(pdf);
        ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
        ViewerPrinter().setOutputFileName(pdf);
        ui.answerNext(tevra::MessageAnswer::Yes);
        QAction* print = nullptr;
        for (QAction* action : report->actions()) {
            if (action->text() == "Печать")
                print = action;
        }
        ASSERT_NE(print, nullptr);
        print->trigger();
        ASSERT_TRUE(QFile::exists(pdf));
        // pdfinfo: "Page size:       841.89 x 595.28 pts (A4)".
        const QString info = RunCommand("pdfinfo", {pdf});
        const QString line = info.split('\n').filter("Page size:").value(0);
        const QStringList words = line.simplified().split(' ');
        ASSERT_GE(words.size(), 5) << info.toStdString();
        const double width = words[2].toDouble();
        const double height = words[4].toDouble();
        EXPECT_EQ(width > height, c.wide) << line.toStdString();
        ui.clear();
    }
}

TEST_F(StartupTest, ShippedSettingsMakeAFirstStartAndExitSilent)
{
    const std::filesystem::path shipped = std::filesystem::path(TEVRA_BINARY_DIR) / "bin";
    for (const char* name : {"reports.ini", "QvPv.stg"}) {
        ASSERT_TRUE(std::filesystem::exists(shipped / name)) << "the build puts " << name << " beside QvPv";
        std::filesystem::copy_file(shipped / name, programDir.path() / name);
    }
    // "reports.ini" holds a section with the three keys for each report kind
    // (read by Python's own INI parser).
    const QString sections =
        RunCommand("python3", {"-c",
                               "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.read(sys.argv[1],encoding='cp1251')\n"
                               "print(sum(1 for s in c.sections() if {'заголовок','выравнивание для столбцов',"
                               "'количество фиксированных столбцов'}<=set(c[s])))",
                               QString::fromStdString((programDir.path() / "reports.ini").string())});
    EXPECT_EQ(sections.trimmed(), "9");
    {
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({}));
        QApplication::processEvents();
        EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
        viewer.MainWindow().close();
    }
    EXPECT_TRUE(ui.shown().empty()) << "a font for every report: nothing to say on exit";
}

TEST_F(StartupTest, WithoutSettingsFilesTheFirstStartStillSaysSo)
{
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    QApplication::processEvents();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, kSettingsFileMessage);
}

// Makes `window` the active window, as a click on it would.
void Activate(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
}

TEST_F(StartupTest, ResultsMenuStaysWhereItIsWhileAGraphWindowIsActive)
{
    InstallGraphHooks(hooks, services);
    const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
    test::WriteTableSet(test::kParallelRing, prefix.toStdString());
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    TMainForm& main = viewer.MainWindow();
    TChoiceObjects* choice = main.LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(choice, nullptr);
    Activate(main);
    QMenuBar* bar = main.menuBar();
    QAction* results = choice->ResultsMenu()->menuAction();
    ASSERT_TRUE(bar->actions().contains(results));
    const QPoint resultsTitle = bar->actionGeometry(results).center();

    // A way from the boiler house and its pressure graph, opened as the user
    // opens them; the graph window becomes the active window.
    for (const auto& [name, start] : {std::pair{"Котельная", true}, std::pair{"Дом-1", false}}) {
        const auto items = choice->Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        choice->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice->ChooseStart();
        else
            choice->ChooseEnd();
    }
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    TSelectWays* ways = choice->WayWindows()[0];
    ways->GraphAction(0)->trigger();
    const QList<TGraphForm*> graphs = ways->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 1);
    Activate(*graphs[0]);
    // Then the user clicks outside the program: no window of it is active.
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();

    // A click on "Результаты" of the main window's menu bar opens that menu,
    // and not the one that would stand there without it ("&Помощь").
    QTest::mouseClick(bar, Qt::LeftButton, {}, resultsTitle);
    QWidget* opened = QApplication::activePopupWidget();
    const auto* menu = qobject_cast<QMenu*>(opened);
    EXPECT_EQ(opened, choice->ResultsMenu()) << (menu != nullptr ? menu->title().toStdString() : "no menu");
    if (opened != nullptr)
        opened->close();

    // Back in the main window the menu stands once, in the same place.
    Activate(main);
    EXPECT_EQ(bar->actions().count(results), 1);
    EXPECT_EQ(bar->actionGeometry(results).center(), resultsTitle);
}

// Every window of the viewer, a way's graph window and a report window too, shows the program's
// emblem (the about box's picture) as its icon, not Qt's logo.
TEST_F(StartupTest, EveryWindowShowsTheProgramsEmblem)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
    test::WriteTableSet(test::kParallelRing, prefix.toStdString());
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    TMainForm& main = viewer.MainWindow();
    TChoiceObjects* choice = main.LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(choice, nullptr);
    for (const auto& [name, start] : {std::pair{"Котельная", true}, std::pair{"Дом-1", false}}) {
        const auto items = choice->Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        choice->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice->ChooseStart();
        else
            choice->ChooseEnd();
    }
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    TSelectWays* ways = choice->WayWindows()[0];
    ways->GraphAction(0)->trigger();
    const QList<TGraphForm*> graphs = ways->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 1);
    choice->ResultsAction(7)->trigger();
    QWidget* report = choice->ReportWindow(7);
    ASSERT_NE(report, nullptr);

    TAboutBox about(&main);
    const auto* picture = about.findChild<QLabel*>("picture");
    ASSERT_NE(picture, nullptr);
    const QImage emblem = picture->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(emblem.isNull());
    const auto shows = [&emblem](const QIcon& icon) {
        return !icon.isNull() && icon.pixmap(emblem.size()).toImage().convertToFormat(QImage::Format_ARGB32) == emblem;
    };
    EXPECT_TRUE(shows(QApplication::windowIcon()));
    for (QWidget* window : std::vector<QWidget*>{&main, choice, ways, graphs[0], report, &about})
        EXPECT_TRUE(shows(window->window()->windowIcon())) << window->windowTitle().toStdString();
}

TEST_F(StartupTest, PrintFailedForWantOfAPrinterLeavesTheNextPrintWorking)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
    test::WriteTableSet(test::kParallelRing, prefix.toStdString());
    // A machine without a printer: Qt prints PDF, and no file is chosen yet.
    ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
    ViewerPrinter().setOutputFileName(QString());
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    TChoiceObjects* choice = viewer.MainWindow().LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(choice, nullptr);

    // "Участки" (Ctrl+F8), its "Печать", "Да": the print cannot start, and says why.
    choice->ResultsAction(7)->trigger();
    QWidget* report = choice->ReportWindow(7);
    ASSERT_NE(report, nullptr);
    QAction* reportPrint = nullptr;
    for (QAction* action : report->actions()) {
        if (action->text() == "Печать")
            reportPrint = action;
    }
    ASSERT_NE(reportPrint, nullptr);
    ui.answerNext(tevra::MessageAnswer::Yes);
    reportPrint->trigger();
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].text, tevra::gui::kNoPrinterMessage);
    ui.clear();

    // Then a way's pressure graph, printed into a PDF file chosen in Qt's
    // print dialog, as the user prints without a printer.
    for (const auto& [name, start] : {std::pair{"Котельная", true}, std::pair{"Дом-1", false}}) {
        const auto items = choice->Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        choice->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice->ChooseStart();
        else
            choice->ChooseEnd();
    }
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    choice->WayWindows()[0]->GraphAction(0)->trigger();
    const QList<TGraphForm*> graphs = choice->WayWindows()[0]->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 1);
    const QString pdf = QString::fromStdString((programDir.path() / "graph.pdf").string());
    int dialogs = 0;
    const auto intoFile = [&pdf, &dialogs](QWidget& modal) {
        tevra::gui::testing::ShotIfAsked(QString("viewer_graph_print_dialog_%1.png").arg(++dialogs));
        tevra::gui::testing::PrintIntoFile(modal, pdf);
    };
    tevra::gui::testing::ModalAnswers answers({intoFile, intoFile});
    graphs[0]->Item("CanPrint")->trigger();
    EXPECT_EQ(answers.answered(), 2u) << "the printer set-up, then the print dialog";
    for (const auto& message : ui.shown()) {
        EXPECT_NE(message.text, kPrintErrorMessage);
        EXPECT_EQ(message.text.find("Печать невозможна"), std::string::npos) << message.text;
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunCommand("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+[1-9]"))) << info.toStdString();
    const QString text = RunCommand("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
    EXPECT_TRUE(text.contains("Пьезометрический график: Котельная ... Дом-1")) << text.toStdString();
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        RunCommand("pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", pdf,
                                QString::fromLocal8Bit(shots) + "/viewer_graph_printed_without_printer"});
}

// A later start's request as it arrives from the hand-off socket.
tevra::ipc::Message OpenShared(const QString& prefix, const QString& title)
{
    tevra::ipc::HandOffBlock block;
    block.prefix = prefix.toStdString();
    block.title = title.toStdString();
    return tevra::ipc::Message{kOpenSharedMessage, 0, 0, block.Encode()};
}

TEST_F(StartupTest, LaterStartsInNormalModeLeaveTheOtherSchemesWindowsOpen)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    QStringList prefixes;
    for (const char* name : {"NET01", "NET02", "NET03"}) {
        prefixes.append(QString::fromStdString((programDir.path() / name).string()));
        test::WriteTableSet(test::kParallelRing, prefixes.back().toStdString());
    }
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    TMainForm& main = viewer.MainWindow();
    main.HandleHandOffMessage(OpenShared(prefixes[0], "Первая"));
    TChoiceObjects* first = main.ActiveChoice();
    ASSERT_NE(first, nullptr);

    // The first scheme's way list with a graph and a report of the way, and a
    // report of the whole scheme.
    for (const auto& [name, start] : {std::pair{"Котельная", true}, std::pair{"Дом-1", false}}) {
        const auto items = first->Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        first->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            first->ChooseStart();
        else
            first->ChooseEnd();
    }
    first->WaysButton()->click();
    ASSERT_EQ(first->WayWindows().size(), 1u);
    TSelectWays* ways = first->WayWindows()[0];
    ways->GraphAction(0)->trigger();
    ways->ReportAction(7)->trigger();
    first->ResultsAction(7)->trigger();
    QApplication::processEvents();
    std::vector<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            windows.emplace_back(window);
    }
    ASSERT_GE(windows.size(), 5u) << "main, way list, graph and two reports";

    // Several later starts: new schemes, the first one again, a second again.
    for (const QString& prefix : {prefixes[1], prefixes[2], prefixes[0], prefixes[1]}) {
        main.HandleHandOffMessage(tevra::ipc::Message{kRestoreAppMessage, 0, 0, {}});
        main.HandleHandOffMessage(OpenShared(prefix, "Следующая"));
        QApplication::processEvents();
        EXPECT_EQ(QString::fromStdString(main.ActiveChoice()->PathPrefix()), prefix);
        for (const QPointer<QWidget>& window : windows) {
            ASSERT_FALSE(window.isNull()) << "a window closed after the hand-off of " << prefix.toStdString();
            EXPECT_TRUE(window->isVisible()) << window->windowTitle().toStdString();
        }
    }
    EXPECT_EQ(main.ChoiceWindows().size(), 3u);
    EXPECT_EQ(main.ChoiceWindows()[0], first);
    EXPECT_FALSE(main.LauncherMode());
}

// The first visible report window.
ReportForm* VisibleReport()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* report = dynamic_cast<ReportForm*>(widget); report != nullptr && report->isVisible())
            return report;
    }
    return nullptr;
}

// A later start of the same scheme (the real program, handing its prefix over and ending) while
// the running viewer, in launcher mode, has one of a report's modal dialogs up: the report and its
// dialog stay until the user closes the dialog, and the scheme is opened afresh then.
TEST_F(StartupTest, LaterStartWaitsUntilTheReportsModalDialogIsClosed)
{
    InstallReportHooks(hooks, services);
    std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "bin" / "QvPv", programDir.path() / "QvPv");
    const std::string prefix = (programDir.path() / "NET01").string();
    test::WriteTableSet(test::kParallelRing, prefix);
    const tevra::ipc::HandOffMessages messages{kRestoreAppMessage, kOpenSharedMessage};
    for (const char* item : {"Изменить шрифт", "Найти объект"}) {
        SCOPED_TRACE(item);
        tevra::ipc::SingleInstance instance(Program(), kHandOffSuffix, messages);
        ASSERT_EQ(instance.HandOff({}), tevra::ipc::HandOffResult::NoRunningInstance);
        {
            RunningViewer viewer(Program(), &instance, ui, hooks, services);
            ASSERT_TRUE(viewer.OpenCommandLine({prefix}));
            TMainForm& main = viewer.MainWindow();
            ASSERT_TRUE(main.LauncherMode());
            QPointer<TChoiceObjects> first = main.ActiveChoice();
            ASSERT_FALSE(first.isNull());
            first->ResultsAction(7)->trigger();
            QApplication::processEvents();
            QPointer<ReportForm> report = VisibleReport();
            ASSERT_FALSE(report.isNull());
            QAction* action = nullptr;
            for (QAction* candidate : report->PopupMenu()->actions()) {
                if (candidate->text() == QString::fromUtf8(item))
                    action = candidate;
            }
            ASSERT_NE(action, nullptr);

            QString dialogClass;
            int laterStatus = -1;
            std::size_t waitingWhileUp = 0;
            bool reportKept = false;
            bool schemeKept = false;
            QTimer answer;
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog == nullptr)
                    return;
                answer.stop();
                QPointer<QDialog> up(dialog);
                dialogClass = dialog->metaObject()->className();
                QProcess later;
                later.start(Program(), {QString::fromStdString(prefix)});
                QElapsedTimer clock;
                clock.start();
                while (later.state() != QProcess::NotRunning && clock.elapsed() < 60000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                laterStatus = later.exitStatus() == QProcess::NormalExit ? later.exitCode() : -2;
                // The running viewer takes the message under the dialog's own event loop.
                clock.restart();
                while (main.WaitingHandOffs() == 0 && !first.isNull() && clock.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                waitingWhileUp = main.WaitingHandOffs();
                tevra::gui::testing::ShotIfAsked(QString("viewer_handoff_waits_under_%1.png").arg(dialogClass));
                reportKept = !report.isNull();
                schemeKept = !first.isNull();
                if (!up.isNull())
                    up->reject(); // the user closes the dialog
            });
            answer.start();
            action->trigger();
            ASSERT_FALSE(dialogClass.isEmpty()) << "the dialog came up";
            EXPECT_EQ(laterStatus, 0) << "the later start handed off and ended";
            EXPECT_EQ(waitingWhileUp, 1u) << "the scheme waited for the dialog";
            EXPECT_TRUE(reportKept);
            EXPECT_TRUE(schemeKept);

            // Once the dialog is closed, the scheme is opened afresh.
            QElapsedTimer clock;
            clock.start();
            while (!first.isNull() && clock.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_TRUE(first.isNull()) << "the scheme's window was replaced";
            ASSERT_NE(main.ActiveChoice(), nullptr);
            EXPECT_EQ(main.ActiveChoice()->PathPrefix(), prefix);
            EXPECT_EQ(main.WaitingHandOffs(), 0u);
            EXPECT_TRUE(report.isNull()) << "the report went with its scheme";
            tevra::gui::testing::ShotIfAsked(QString("viewer_handoff_opened_after_%1.png").arg(dialogClass));
        }
        instance.Close();
    }
}

// Message boxes that stay up a while, as a modal box does while the user reads it: later starts
// arrive meanwhile.
class LingeringBoxes : public ScriptedUiServices {
public:
    tevra::MessageAnswer showMessage(tevra::MessageKind kind, std::string_view caption, std::string_view text,
                                     tevra::MessageButtons buttons) override
    {
        ++up;
        mostUp = std::max(mostUp, up);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        --up;
        return ScriptedUiServices::showMessage(kind, caption, text, buttons);
    }
    int up = 0;
    int mostUp = 0;
};

// Several later starts, each for a scheme that cannot be opened, while the running viewer shows the
// first one's box: every start is handed off, and the viewer shows their boxes one after another.
TEST_F(StartupTest, LaterStartsThatFailShowTheirBoxesOneAtATime)
{
    // The shipped settings: the first start has nothing to say of its own.
    const std::filesystem::path shipped = std::filesystem::path(TEVRA_BINARY_DIR) / "bin";
    for (const char* name : {"reports.ini", "QvPv.stg"})
        std::filesystem::copy_file(shipped / name, programDir.path() / name);
    LingeringBoxes boxes;
    tevra::ScopedUiServices boxScope{boxes};
    const tevra::ipc::HandOffMessages messages{kRestoreAppMessage, kOpenSharedMessage};
    tevra::ipc::SingleInstance instance(Program(), kHandOffSuffix, messages);
    ASSERT_EQ(instance.HandOff({}), tevra::ipc::HandOffResult::NoRunningInstance);
    {
        RunningViewer viewer(Program(), &instance, boxes, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({}));
        QApplication::processEvents();
        ASSERT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
        constexpr int kStarts = 3;
        std::atomic<int> results[kStarts];
        for (auto& result : results)
            result = -1;
        std::vector<std::thread> starts;
        for (int i = 0; i < kStarts; ++i) {
            const std::string missing = (programDir.path() / ("MISSING" + std::to_string(i))).string();
            starts.emplace_back([this, &results, &messages, i, missing] {
                tevra::ipc::SingleInstance later(Program(), kHandOffSuffix, messages);
                results[i] = static_cast<int>(later.HandOff({missing}));
            });
        }
        QElapsedTimer clock;
        clock.start();
        auto done = [&] {
            for (const auto& result : results)
                if (result == -1)
                    return false;
            return boxes.shown().size() == kStarts;
        };
        while (!done() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (std::thread& start : starts)
            start.join();
        for (const auto& result : results)
            EXPECT_EQ(result, static_cast<int>(tevra::ipc::HandOffResult::HandedOff));
        ASSERT_EQ(boxes.shown().size(), static_cast<size_t>(kStarts));
        for (const auto& shown : boxes.shown())
            EXPECT_EQ(shown.text, "Ошибка доступа к данным или неправильное имя проекта");
        EXPECT_EQ(boxes.mostUp, 1) << "a box was shown on top of another";
    }
    instance.Close();
}

TEST(StartupTranslations, QtsOwnButtonsAndFileDialogSpeakRussian)
{
    PrepareApplication();
    QMessageBox question(QMessageBox::Question, "", "Печатать?", QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(question.button(QMessageBox::Yes)->text().remove('&'), "Да");
    EXPECT_EQ(question.button(QMessageBox::No)->text().remove('&'), "Нет");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:"), "&Имя файла:");
}

} // namespace
} // namespace viewer

namespace viewer {
namespace {

// Copies the settings files the build ships beside QvPv into the program
// directory of a test, so that the start itself has nothing to say.
void ShipSettings(const std::filesystem::path& programDir)
{
    const std::filesystem::path shipped = std::filesystem::path(TEVRA_BINARY_DIR) / "bin";
    for (const char* name : {"reports.ini", "QvPv.stg"})
        std::filesystem::copy_file(shipped / name, programDir / name);
}

// A scheme whose object table is missing opens from the tables that are
// there, and one message names the missing table; a scheme without its
// sections table still opens nothing.
TEST_F(StartupTest, AMissingObjectTableIsNamedAndTheRestOpens)
{
    ShipSettings(programDir.path());
    const std::string prefix = (programDir.path() / "NET01").string();
    test::WriteTableSet(test::kParallelRing, prefix);
    std::filesystem::remove(prefix + "pot.dbf"); // the consumers
    {
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
        TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
        ASSERT_NE(choice, nullptr) << "the network of the other tables is shown";
        EXPECT_EQ(choice->Grid()->findItems("Дом-1", Qt::MatchExactly).size(), 0);
        EXPECT_EQ(choice->Grid()->findItems("ТК-1", Qt::MatchExactly).size(), 1);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text, "Таблица NET01POT.DBF не найдена: сеть показана без её объектов");
    }
    ui.clear();
    std::filesystem::remove(prefix + "zdv.dbf");
    {
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
        ASSERT_EQ(ui.shown().size(), 1u) << "one message for all missing tables";
        EXPECT_EQ(ui.shown()[0].text, "Таблицы NET01POT.DBF, NET01ZDV.DBF не найдены: сеть показана без их объектов");
    }
    ui.clear();
    std::filesystem::remove(prefix + "uch.dbf");
    {
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        EXPECT_FALSE(viewer.OpenCommandLine({prefix, "Схема"}));
        EXPECT_EQ(viewer.MainWindow().ActiveChoice(), nullptr);
        ASSERT_EQ(ui.shown().size(), 1u);
        EXPECT_EQ(ui.shown()[0].text, "Ошибка доступа к данным или неправильное имя проекта");
    }
}

// A flow text as a number; a blank is 0.
double FlowNumber(const std::string& text)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    return trimmed.isEmpty() ? 0 : trimmed.toDouble();
}

std::vector<QWidget*> NewTopLevels(const QWidgetList& before)
{
    std::vector<QWidget*> added;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!before.contains(w))
            added.push_back(w);
    }
    return added;
}

// The flows of one section read with one sign in every window that shows
// them: the graph's node table, the way's sections report and the
// scheme's. Along a way the supply flow is positive and the return flow
// negative, whichever way round the section was drawn: the two ways from
// the boiler house to Дом-1 run through sections whose records name the
// upstream end first (negative supply flow) and sections that name it
// second (positive supply flow).
TEST_F(StartupTest, ASectionsFlowsHaveOneSignInEveryWindow)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    ShipSettings(programDir.path());
    const std::string prefix = (programDir.path() / "NET01").string();
    test::WriteTableSet(test::kParallelRing, prefix);
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
    TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
    ASSERT_NE(choice, nullptr);

    // The scheme's sections report: (start, end) -> supply and return flow.
    QWidgetList before = QApplication::topLevelWidgets();
    choice->ResultsAction(7)->trigger();
    auto* scheme = dynamic_cast<ReportForm*>(choice->ReportWindow(7));
    ASSERT_NE(scheme, nullptr);
    std::map<std::pair<std::string, std::string>, std::pair<double, double>> schemeFlows;
    for (std::size_t r = 0; r < scheme->Body().RowCount(); ++r) {
        schemeFlows[{scheme->Body().Text(r, 0), scheme->Body().Text(r, 1)}] = {FlowNumber(scheme->Body().Text(r, 10)),
                                                                               FlowNumber(scheme->Body().Text(r, 18))};
    }

    for (const auto& [name, start] : {std::pair{"Котельная", true}, std::pair{"Дом-1", false}}) {
        const auto items = choice->Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        choice->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice->ChooseStart();
        else
            choice->ChooseEnd();
    }
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    TSelectWays* ways = choice->WayWindows()[0];
    ASSERT_EQ(ways->Ways().Count(), 2u);
    int againstRecord = 0;
    for (int w = 0; w < 2; ++w) {
        ways->List()->setCurrentRow(w);
        const TWay& way = *ways->Ways().At(static_cast<std::size_t>(w));
        const QList<TGraphForm*> graphsBefore = ways->findChildren<TGraphForm*>();
        ways->GraphAction(0)->trigger();
        TGraphForm* graph = nullptr;
        for (TGraphForm* g : ways->findChildren<TGraphForm*>())
            if (!graphsBefore.contains(g))
                graph = g;
        ASSERT_NE(graph, nullptr) << w;
        before = QApplication::topLevelWidgets();
        ways->ReportAction(7)->trigger();
        ReportForm* report = nullptr;
        for (QWidget* added : NewTopLevels(before))
            if (auto* form = dynamic_cast<ReportForm*>(added))
                report = form;
        ASSERT_NE(report, nullptr) << w;
        ASSERT_EQ(report->Body().RowCount() + 1, way.Count()) << w;

        const std::vector<NodeTableTexts>& table = graph->Header()->Texts();
        ASSERT_EQ(table.size(), way.Count() + 1) << w;
        for (std::size_t i = 0; i + 1 < way.Count(); ++i) {
            const std::string from = way.At(i)->Name(), to = way.At(i + 1)->Name();
            SCOPED_TRACE(tevra::toUtf8(tevra::CodePage::Ansi1251, from + " - " + to));
            const QStringList graphFlows = QString::fromStdString(table[i + 1].rows[3]).split('/');
            ASSERT_EQ(graphFlows.size(), 2);
            const double graphSupply = graphFlows[0].toDouble(), graphReturn = graphFlows[1].toDouble();
            const double wayReportSupply = FlowNumber(report->Body().Text(i, 10));
            const double wayReportReturn = FlowNumber(report->Body().Text(i, 18));
            const auto found = schemeFlows.find({from, to});
            ASSERT_NE(found, schemeFlows.end());
            // The graph shows one decimal, the reports two.
            EXPECT_NEAR(graphSupply, wayReportSupply, 0.051);
            EXPECT_NEAR(graphReturn, wayReportReturn, 0.051);
            EXPECT_DOUBLE_EQ(wayReportSupply, found->second.first);
            EXPECT_DOUBLE_EQ(wayReportReturn, found->second.second);
            EXPECT_GE(wayReportSupply, 0) << "the supply water runs along the way";
            EXPECT_LE(wayReportReturn, 0) << "the return water runs against it";
            if (way.At(i)->BranchTo(way.At(i + 1))->section.supplyFlow > 0)
                ++againstRecord;
        }
    }
    EXPECT_GT(againstRecord, 0) << "a section drawn against the flow is on the ways";
}

} // namespace
} // namespace viewer
