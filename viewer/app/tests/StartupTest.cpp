// The viewer as main() starts it (RunningViewer): the open dialog starts in
// the program's directory, the page set-up exists from the start so that a
// stored landscape orientation prints the first report landscape, the
// shipped settings files make a first start and exit silent, and Qt's own
// texts are Russian.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "viewer/graphs/GraphForm.h"
#include "viewer/settings/KwDefault.h"
#include "OpenProject.h"
#include "viewer/printing/PageSetup.h"
#include "viewer/printing/ViewerPrinter.h"
#include "ViewerMessages.h"
#include "ViewerStart.h"
#include "WayListWindow.h"
#include "platform/ipc/HandOff.h"
#include "viewer/graphs/GraphHooks.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/reportwindow/ReportHooks.h"
#include "gui/printing/PrintStart.h"
#include "gui/printing/tests/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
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

#include <algorithm>
#include <atomic>
#include <filesystem>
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
    process.waitForFinished(30000);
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
    ViewerHooks hooks;
};

TEST_F(StartupTest, OpenDialogStartsInTheProgramsDirectory)
{
    test::WriteTableSet(test::kParallelRing, (programDir.path() / "NET01").string());
    tevra::testing::TempDir launchDir;
    test::WriteTableSet(test::kParallelRing, (launchDir.path() / "ELSE1").string());
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(launchDir.path().string())));

    RunningViewer viewer(Program(), nullptr, ui, hooks);
    const QString expected = QString::fromStdString(std::filesystem::canonical(programDir.path()).string()) + "/";
    EXPECT_EQ(QDir(viewer.MainWindow().OpenDialog()->CurrentDirectory()).canonicalPath() + "/", expected);
    EXPECT_EQ(viewer.MainWindow().OpenDialog()->Candidates(), QStringList{"NET01"});
}

TEST_F(StartupTest, StoredLandscapePrintsTheFirstReportLandscape)
{
    InstallReportHooks(hooks);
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
        RunningViewer viewer(Program(), nullptr, ui, hooks);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
        ASSERT_NE(PageSetupInstance(), nullptr) << "the main window makes the page set-up at start";
        EXPECT_EQ(PageSetupInstance(), viewer.MainWindow().PageSetup());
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
        RunningViewer viewer(Program(), nullptr, ui, hooks);
        ASSERT_TRUE(viewer.OpenCommandLine({}));
        QApplication::processEvents();
        EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
        viewer.MainWindow().close();
    }
    EXPECT_TRUE(ui.shown().empty()) << "a font for every report: nothing to say on exit";
}

TEST_F(StartupTest, WithoutSettingsFilesTheFirstStartStillSaysSo)
{
    RunningViewer viewer(Program(), nullptr, ui, hooks);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    QApplication::processEvents();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, kSettingsFileMessage);
}

// Makes `window` the active window, as a click on it would.
void Activate(QWidget& window)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
}

TEST_F(StartupTest, ResultsMenuStaysWhereItIsWhileAGraphWindowIsActive)
{
    InstallGraphHooks(hooks);
    const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
    test::WriteTableSet(test::kParallelRing, prefix.toStdString());
    RunningViewer viewer(Program(), nullptr, ui, hooks);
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

TEST_F(StartupTest, PrintFailedForWantOfAPrinterLeavesTheNextPrintWorking)
{
    InstallGraphHooks(hooks);
    InstallReportHooks(hooks);
    const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
    test::WriteTableSet(test::kParallelRing, prefix.toStdString());
    // A machine without a printer: Qt prints PDF, and no file is chosen yet.
    ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
    ViewerPrinter().setOutputFileName(QString());
    RunningViewer viewer(Program(), nullptr, ui, hooks);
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
    InstallGraphHooks(hooks);
    InstallReportHooks(hooks);
    QStringList prefixes;
    for (const char* name : {"NET01", "NET02", "NET03"}) {
        prefixes.append(QString::fromStdString((programDir.path() / name).string()));
        test::WriteTableSet(test::kParallelRing, prefixes.back().toStdString());
    }
    RunningViewer viewer(Program(), nullptr, ui, hooks);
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
        RunningViewer viewer(Program(), &instance, boxes, hooks);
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
