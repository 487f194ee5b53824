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
#include "platform/process/FileSizeSignal.h"
#include "platform/codepage/CodePage.h"
#include "viewer/graphs/GraphHooks.h"
#include "viewer/graphs/GraphWidgets.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/reportwindow/ReportForm.h"
#include "viewer/reportwindow/ReportHooks.h"
#include "gui/printing/PrintStart.h"
#include "gui/preview/PreviewForm.h"
#include "gui/preview/PreviewPrinter.h"
#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintFile.h"
#include "gui/preview/tests/GreyedButton.h"
#include "gui/printing/tests/FifoWithoutReader.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "gui/printing/tests/UnwritablePrintFiles.h"
#include "tools/testsupport/FileDialogRows.h"
#include "tools/testsupport/PdfWords.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "tools/testsupport/SettingsHome.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QStyle>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QContextMenuEvent>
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
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace viewer {
namespace {

using tevra::ScriptedUiServices;

void PrepareApplication()
{
    // As main() does first: a write past the file size limit fails and is said.
    tevra::IgnoreFileSizeSignal();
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

// The text of a PDF file's first page, as pdftotext reads it.
QString FirstPageText(const QString& pdf)
{
    return RunCommand("pdftotext", {"-f", "1", "-l", "1", pdf, "-"});
}

// Copies the settings files the build ships beside QvPv into the program
// directory of a test, so that the start itself has nothing to say.
void ShipSettings(const std::filesystem::path& programDir)
{
    const std::filesystem::path shipped = std::filesystem::path(TEVRA_BINARY_DIR) / "bin";
    for (const char* name : {"reports.ini", "QvPv.stg"})
        std::filesystem::copy_file(shipped / name, programDir / name);
}

// The action of a window, a menu or a menu bar named `text`.
QAction* NamedAction(QWidget& window, const QString& text)
{
    for (QAction* action : window.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// On the scheme's grid `first` chosen as the start and `last` as the end, then "Пути", as the
// user does it: one way list opens.
void ChooseTheWay(TChoiceObjects& choice, const char* first, const char* last)
{
    for (const auto& [name, start] : {std::pair{first, true}, std::pair{last, false}}) {
        const auto items = choice.Grid()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        choice.SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice.ChooseStart();
        else
            choice.ChooseEnd();
    }
    choice.WaysButton()->click();
    ASSERT_EQ(choice.WayWindows().size(), 1u);
}

void ChooseTheWayToHouse1(TChoiceObjects& choice)
{
    ChooseTheWay(choice, "Котельная", "Дом-1");
}

// The viewer started without a scheme on its command line, then `prefix` loaded as the open
// dialog loads it: `choice` is the scheme's window.
void LoadAfterAnEmptyStart(RunningViewer& viewer, const QString& prefix, TChoiceObjects*& choice)
{
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    choice = viewer.MainWindow().LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(choice, nullptr);
}

// The way Котельная ... Дом-1 chosen and its pressure graph opened from the way list: `graph`
// is the graph's window.
void OpenTheWayGraph(TChoiceObjects& choice, TGraphForm*& graph)
{
    ASSERT_NO_FATAL_FAILURE(ChooseTheWayToHouse1(choice));
    TSelectWays* ways = choice.WayWindows()[0];
    ways->GraphAction(0)->trigger();
    const QList<TGraphForm*> graphs = ways->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 1);
    graph = graphs[0];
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
    // The parallel ring written as the table set NET01 in the program's directory: its prefix.
    QString WriteRing() const
    {
        const QString prefix = QString::fromStdString((programDir.path() / "NET01").string());
        test::WriteTableSet(test::kParallelRing, prefix.toStdString());
        return prefix;
    }
    // The settings file with the orientation "Сохранить по умолчанию" in the
    // page set-up leaves there.
    void StoreOrientation(bool landscape) const
    {
        TKwDefault stored(SettingsPaths::ForProgram(Program().toStdString()), ScreenSize{1280, 800},
                          [](const std::string&) {});
        stored.landscape = landscape ? 1 : 0;
        stored.SetErrorBox([](const std::string&) {});
        ASSERT_TRUE(stored.Save(ReportFont{"Liberation Sans", 10, 0, 0}));
    }

    KeepCurrentDirectory keep;
    // Qt's file dialogs keep their state here, not in the user's settings.
    tevra::testing::SettingsHome settingsHome;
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
    // The dialog is made on its first use; a working directory changed
    // since the start does not move it.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(launchDir.path().string())));
    const QString expected = QString::fromStdString(std::filesystem::canonical(programDir.path()).string()) + "/";
    EXPECT_EQ(QDir(viewer.MainWindow().OpenDialog()->CurrentDirectory()).canonicalPath() + "/", expected);
    EXPECT_EQ(viewer.MainWindow().OpenDialog()->Candidates(), QStringList{"NET01"});
}

TEST_F(StartupTest, StoredLandscapePrintsTheFirstReportLandscape)
{
    InstallReportHooks(hooks, services);
    const std::string prefix = WriteRing().toStdString();
    struct Case {
        bool landscape;
        bool wide;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        ASSERT_NO_FATAL_FAILURE(StoreOrientation(c.landscape));
        RunningViewer viewer(Program(), nullptr, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
        // A start that prints nothing makes no printer and no page set-up.
        EXPECT_EQ(services.PageSetup(), nullptr) << "made at start";
        TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
        ASSERT_NE(choice, nullptr);
        choice->ResultsAction(7)->trigger(); // "Участки" of the whole scheme
        QWidget* report = choice->ReportWindow(7);
        ASSERT_NE(report, nullptr);
        // The report window lays its pages out on the printer, so the page
        // set-up, with the stored orientation, comes first.
        ASSERT_NE(services.PageSetup(), nullptr);
        EXPECT_EQ(services.PageSetup()->parentWidget(), &viewer.MainWindow());

        const QString pdf = QString::fromStdString((programDir.path() / "report.pdf").string());
        QFile::remove(pdf);
        ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
        ViewerPrinter().setOutputFileName(pdf);
        ui.answerNext(tevra::MessageAnswer::Yes);
        QAction* print = NamedAction(*report, "Печать");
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

// The printer and its page set-up are made when a window first needs them;
// a graph's "Параметры принтера" is one such first use, and its dialog must
// already show the orientation stored in the settings.
TEST_F(StartupTest, StoredLandscapeReachesTheGraphsFirstPrinterSetUp)
{
    InstallGraphHooks(hooks, services);
    const std::string prefix = WriteRing().toStdString();
    ASSERT_NO_FATAL_FAILURE(StoreOrientation(true));
    ViewerPrinter().setPageOrientation(QPageLayout::Portrait);
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({prefix, "Схема"}));
    TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
    ASSERT_NE(choice, nullptr);
    TGraphForm* graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
    EXPECT_EQ(services.PageSetup(), nullptr) << "a graph on screen needs no printer";

    std::optional<QPageLayout::Orientation> shown;
    tevra::gui::testing::ModalAnswers answers({[&shown](QWidget& modal) {
        shown = ViewerPrinter().pageLayout().orientation();
        if (auto* dialog = qobject_cast<QDialog*>(&modal))
            dialog->reject();
    }});
    graph->Item("PrinterSetup")->trigger();
    ASSERT_EQ(answers.answered(), 1u);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, QPageLayout::Landscape);
    ASSERT_NE(services.PageSetup(), nullptr);
    EXPECT_TRUE(services.PageSetup()->Landscape());
    ViewerPrinter().setPageOrientation(QPageLayout::Portrait);
}

TEST_F(StartupTest, ShippedSettingsMakeAFirstStartAndExitSilent)
{
    const std::filesystem::path shipped = std::filesystem::path(TEVRA_BINARY_DIR) / "bin";
    for (const char* name : {"reports.ini", "QvPv.stg"})
        ASSERT_TRUE(std::filesystem::exists(shipped / name)) << "the build puts " << name << " beside QvPv";
    ShipSettings(programDir.path());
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
    const QString prefix = WriteRing();
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    TChoiceObjects* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(viewer, prefix, choice));
    TMainForm& main = viewer.MainWindow();
    Activate(main);
    QMenuBar* bar = main.menuBar();
    QAction* results = choice->ResultsMenu()->menuAction();
    ASSERT_TRUE(bar->actions().contains(results));
    const QPoint resultsTitle = bar->actionGeometry(results).center();

    // A way from the boiler house and its pressure graph, opened as the user
    // opens them; the graph window becomes the active window.
    TGraphForm* graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
    Activate(*graph);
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
// emblem (the about box's picture) as its icon, not Qt's logo nor the style's computer.
TEST_F(StartupTest, EveryWindowShowsTheProgramsEmblem)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    const QString prefix = WriteRing();
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    TChoiceObjects* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(viewer, prefix, choice));
    TMainForm& main = viewer.MainWindow();
    TGraphForm* graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
    TSelectWays* ways = choice->WayWindows()[0];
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
    // The viewer's own picture, not the style's computer, which under X11 Qt looks up in the
    // installed icon themes at every start.
    EXPECT_FALSE(shows(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon)));
    for (QWidget* window : std::vector<QWidget*>{&main, choice, ways, graph, report, &about})
        EXPECT_TRUE(shows(window->window()->windowIcon())) << window->windowTitle().toStdString();
}

TEST_F(StartupTest, PrintFailedForWantOfAPrinterLeavesTheNextPrintWorking)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    const QString prefix = WriteRing();
    // A machine without a printer: Qt prints PDF, and no file is chosen yet.
    ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
    ViewerPrinter().setOutputFileName(QString());
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    TChoiceObjects* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(viewer, prefix, choice));

    // "Участки" (Ctrl+F8), its "Печать", "Да": the print cannot start, and says why.
    choice->ResultsAction(7)->trigger();
    QWidget* report = choice->ReportWindow(7);
    ASSERT_NE(report, nullptr);
    QAction* reportPrint = NamedAction(*report, "Печать");
    ASSERT_NE(reportPrint, nullptr);
    ui.answerNext(tevra::MessageAnswer::Yes);
    reportPrint->trigger();
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].text, tevra::gui::kNoPrinterMessage);
    ui.clear();

    // Then a way's pressure graph, printed into a PDF file chosen in Qt's
    // print dialog, as the user prints without a printer.
    TGraphForm* graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
    const QString pdf = QString::fromStdString((programDir.path() / "graph.pdf").string());
    int dialogs = 0;
    const auto intoFile = [&pdf, &dialogs](QWidget& modal) {
        tevra::gui::testing::ShotIfAsked(QString("viewer_graph_print_dialog_%1.png").arg(++dialogs));
        tevra::gui::testing::PrintIntoFile(modal, pdf);
    };
    tevra::gui::testing::ModalAnswers answers({intoFile, intoFile});
    graph->Item("CanPrint")->trigger();
    EXPECT_EQ(answers.answered(), 2u) << "the printer set-up, then the print dialog";
    for (const auto& message : ui.shown()) {
        EXPECT_NE(message.text, kPrintErrorMessage);
        EXPECT_EQ(message.text.find("Печать невозможна"), std::string::npos) << message.text;
    }
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunCommand("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+[1-9]"))) << info.toStdString();
    const QString text = FirstPageText(pdf);
    EXPECT_TRUE(text.contains("Пьезометрический график: Котельная ... Дом-1")) << text.toStdString();
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        RunCommand("pdftoppm", {"-r", "60", "-png", "-f", "1", "-l", "1", pdf,
                                QString::fromLocal8Bit(shots) + "/viewer_graph_printed_without_printer"});
}

// A later start's request as it arrives from the hand-off socket, its block filled from the
// start's command line.
tevra::ipc::Message OpenShared(const QString& prefix, const QString& title)
{
    tevra::ipc::HandOffBlock block;
    EXPECT_EQ(block.StoreParameters({prefix.toStdString(), title.toStdString()}), "");
    return tevra::ipc::Message{kOpenSharedMessage, 0, 0, block.Encode()};
}

// The viewer's half of a day in folders with Russian names and blanks (the editor's half leaves
// its calculated scheme in TEVRA_DAY_DIR; without it a calculated set is written here): the scheme
// from the command line and from a later start, every report of the whole scheme saved through
// Qt's own save dialog under the name it proposes and printed to PDF, its pages saved as ".EMF"
// from the preview, and a way's pressure graph printed. Each file lands under its name and is
// read back by pdfinfo, pdftotext and emf2svg-conv.
TEST_F(StartupTest, ADayInRussianFoldersLandsEveryFileUnderItsName)
{
    InstallGraphHooks(hooks, services);
    InstallReportHooks(hooks, services);
    std::filesystem::path prefix = programDir.path() / "Папка схем" / "Cхема1" / "WALK";
    if (const char* day = std::getenv("TEVRA_DAY_DIR")) {
        prefix = std::filesystem::path(day) / "Мои схемы" / "Cхема1";
    } else {
        std::filesystem::create_directories(prefix.parent_path());
        test::WriteTableSet(test::kParallelRing, prefix.string());
    }
    // The settings files the build ships beside the program, as a user's first start has them.
    ShipSettings(programDir.path());
    const QString title = QStringLiteral("Учебная сеть");
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({prefix.string(), title.toStdString()}))
        << (ui.shown().empty() ? "" : ui.shown()[0].text);
    viewer.MainWindow().HandleHandOffMessage(OpenShared(QString::fromStdString(prefix.string()), title));
    QApplication::processEvents();
    TChoiceObjects* choice = viewer.MainWindow().ActiveChoice();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->PathPrefix(), prefix.string());
    EXPECT_EQ(choice->windowTitle(), title + " - Выбор объектов");
    for (const auto& shown : ui.shown())
        ADD_FAILURE() << shown.text;
    ui.clear();

    int reports = 0;
    for (int kind = 0; kind < 9; ++kind) {
        choice->ResultsAction(kind)->trigger();
        auto* report = dynamic_cast<ReportForm*>(choice->ReportWindow(kind));
        if (report == nullptr) {
            ui.clear(); // no object of the kind in the scheme, as the box said
            continue;
        }
        ++reports;
        const QString expected = report->ProposedExportName();
        SCOPED_TRACE(expected.toStdString());
        EXPECT_TRUE(expected.startsWith(QString::fromStdString(prefix.string()))) << expected.toStdString();
        EXPECT_TRUE(expected.endsWith(".prn"));
        // "Сохранить как...": Qt's save dialog shows the proposed name, and the user saves.
        QString offered;
        {
            tevra::gui::testing::ModalAnswers save({[&offered, kind](QWidget& modal) {
                auto* dialog = qobject_cast<QFileDialog*>(&modal);
                ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
                tevra::gui::testing::ShotIfAsked(QString("viewer_save_dialog_russian_folder_%1.png").arg(kind));
                offered = dialog->selectedFiles().value(0);
                static_cast<QDialog*>(dialog)->accept(); // the dialog's own accept: its "Сохранить"
            }});
            EXPECT_TRUE(report->SaveAs());
            EXPECT_EQ(save.answered(), 1u);
        }
        EXPECT_EQ(offered, expected);
        const std::filesystem::path prn = expected.toStdString();
        ASSERT_TRUE(std::filesystem::exists(prn));
        EXPECT_EQ(tevra::testing::readWholeFile(prn).substr(0, 8), "OLDGBR\r\n");

        // Printed to PDF beside the scheme.
        const QString pdf = expected.chopped(4) + ".pdf";
        report->Printer().setOutputFormat(QPrinter::PdfFormat);
        report->Printer().setOutputFileName(pdf);
        ui.answerNext(tevra::MessageAnswer::Yes);
        report->Print();
        ASSERT_TRUE(QFile::exists(pdf)) << (ui.shown().empty() ? "" : ui.shown().back().text);
        EXPECT_TRUE(RunCommand("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+[1-9]")));
        EXPECT_TRUE(FirstPageText(pdf).contains(report->windowTitle()));

        // The preview's pages as ".EMF" files, named into the scheme's folder.
        const QString pages = expected.chopped(4) + "-страница";
        ui.typeNext(pages.toStdString());
        tevra::gui::testing::ModalAnswers preview({[](QWidget& modal) {
            for (QPushButton* button : modal.findChildren<QPushButton*>())
                if (button->toolTip() == QStringLiteral("Сохранить в формате EMF"))
                    button->click();
            modal.close();
        }});
        report->Preview();
        EXPECT_EQ(preview.answered(), 1u);
        const QString firstPage = pages + "1.EMF";
        ASSERT_TRUE(QFile::exists(firstPage)) << firstPage.toStdString();
        const QString svg = QString::fromStdString((programDir.path() / "page.svg").string());
        RunCommand("emf2svg-conv", {"-i", firstPage, "-o", svg});
        EXPECT_TRUE(QFile::exists(svg));
        QFile::remove(svg);
        for (const auto& shown : ui.shown())
            if (shown.kind == tevra::MessageKind::Error)
                ADD_FAILURE() << shown.text;
        ui.clear();
    }
    EXPECT_GE(reports, 4);

    // A way's pressure graph, printed to PDF in the scheme's folder.
    TGraphForm* graph = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
    const QString graphPdf = QString::fromStdString(prefix.string()) + " график.pdf";
    tevra::gui::testing::ModalAnswers answers(
        {[&graphPdf](QWidget& modal) { tevra::gui::testing::PrintIntoFile(modal, graphPdf); },
         [&graphPdf](QWidget& modal) { tevra::gui::testing::PrintIntoFile(modal, graphPdf); }});
    graph->Item("CanPrint")->trigger();
    ASSERT_TRUE(QFile::exists(graphPdf));
    EXPECT_TRUE(FirstPageText(graphPdf).contains("Пьезометрический график: Котельная ... Дом-1"));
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
    ASSERT_NO_FATAL_FAILURE(ChooseTheWayToHouse1(*first));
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
    const std::string prefix = WriteRing().toStdString();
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
            QAction* action = NamedAction(*report->PopupMenu(), QString::fromUtf8(item));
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

// Later starts while the running viewer, in launcher mode, has a dialog up: their schemes wait, up
// to the bound of what may wait, and every start that ends as handed over has its scheme among
// them. A start past the bound is told so: it says so in a box and ends with status 1, having
// done nothing, instead of ending as handed over while its scheme is dropped.
TEST_F(StartupTest, AStartPastTheHandOffBoundSaysSoAndFails)
{
    const std::string prefix = WriteRing().toStdString();
    const std::string missing = prefix + "X";
    const tevra::ipc::HandOffMessages messages{kRestoreAppMessage, kOpenSharedMessage};
    tevra::ipc::SingleInstance instance(Program(), kHandOffSuffix, messages);
    ASSERT_EQ(instance.HandOff({}), tevra::ipc::HandOffResult::NoRunningInstance);
    {
        RunningViewer viewer(Program(), &instance, ui, hooks, services);
        ASSERT_TRUE(viewer.OpenCommandLine({prefix}));
        TMainForm& main = viewer.MainWindow();
        ASSERT_TRUE(main.LauncherMode());
        const std::size_t bound = tevra::ipc::kMaxWaitingMessages;
        const std::size_t starts = bound + 5;
        std::vector<int> statuses;   // of each start: its exit status, -1 when it would run by itself
        ScriptedUiServices startsUi; // the later starts' boxes
        std::size_t waiting = 0;
        QDialog dialog(&main);
        QTimer::singleShot(0, &dialog, [&] {
            std::atomic<bool> done{false};
            ::testing::internal::CaptureStderr();
            std::thread later([&] {
                for (std::size_t i = 0; i < starts; ++i) {
                    tevra::ipc::SingleInstance start(Program(), kHandOffSuffix, messages);
                    const std::optional<int> status =
                        StatusAfterHandOff(start.HandOff({missing, "Нет такой"}), start, startsUi);
                    statuses.push_back(status.value_or(-1));
                }
                done = true;
            });
            QElapsedTimer clock;
            clock.start();
            while (!done && clock.elapsed() < 600000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            later.join();
            ::testing::internal::GetCapturedStderr();
            waiting = main.WaitingHandOffs();
            dialog.reject(); // the user closes the dialog
        });
        dialog.exec();

        ASSERT_EQ(statuses.size(), starts);
        const auto count = [&statuses](int status) { return std::count(statuses.begin(), statuses.end(), status); };
        EXPECT_EQ(count(0) + count(1), static_cast<std::ptrdiff_t>(starts)) << "every start handed over or failed";
        EXPECT_EQ(static_cast<std::size_t>(count(0)), waiting) << "a start ended as handed over, its scheme dropped";
        // A restore still on its way may hold the last place for a moment.
        EXPECT_GE(waiting, bound - 1);
        EXPECT_LE(waiting, bound);
        EXPECT_EQ(statuses.back(), 1) << "the start past the bound";
        ASSERT_EQ(startsUi.shown().size(), static_cast<std::size_t>(count(1)));
        for (const auto& shown : startsUi.shown()) {
            EXPECT_EQ(shown.kind, tevra::MessageKind::Error);
            EXPECT_EQ(shown.text, kHandOffBusyMessage);
        }
    }
    instance.Close();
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
    ShipSettings(programDir.path());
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

// A scheme whose object table is missing opens from the tables that are
// there, and one message names the missing table; a scheme without its
// sections table still opens nothing.
TEST_F(StartupTest, AMissingObjectTableIsNamedAndTheRestOpens)
{
    ShipSettings(programDir.path());
    const std::string prefix = WriteRing().toStdString();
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
    const std::string prefix = WriteRing().toStdString();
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

    ASSERT_NO_FATAL_FAILURE(ChooseTheWayToHouse1(*choice));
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

// "&Помощь" / "&О программе" on the main window shows the about box, modal,
// with the program's emblem.
TEST_F(StartupTest, TheHelpMenuShowsTheAboutBox)
{
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    ASSERT_TRUE(viewer.OpenCommandLine({}));
    TMainForm& main = viewer.MainWindow();
    QAction* helpTitle = NamedAction(*main.menuBar(), "&Помощь");
    ASSERT_NE(helpTitle, nullptr);
    QMenu* help = helpTitle->menu();
    ASSERT_NE(help, nullptr);
    QAction* about = NamedAction(*help, "&О программе");
    ASSERT_NE(about, nullptr);
    bool shown = false;
    bool hasEmblem = false;
    QTimer::singleShot(0, [&] {
        auto* box = dynamic_cast<TAboutBox*>(QApplication::activeModalWidget());
        shown = box != nullptr;
        if (box != nullptr) {
            const auto* picture = box->findChild<QLabel*>("picture");
            hasEmblem = picture != nullptr && !picture->pixmap().isNull();
            box->reject();
        }
    });
    about->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hasEmblem);
}

TEST_F(StartupTest, ShowWaysFollowsTheSettingsAndDecidesTheWayList)
{
    // The shipped settings file holds the fonts only: "&Показать пути" takes its default, off.
    ShipSettings(programDir.path());
    const QString prefix = WriteRing();
    RunningViewer viewer(Program(), nullptr, ui, hooks, services);
    TChoiceObjects* choice = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(viewer, prefix, choice));
    QMenu& popup = *choice->PopupMenu();
    QAction* showWays = NamedAction(popup, "&Показать пути");
    QAction* deleteWay = NamedAction(popup, "&Удалить путь");
    ASSERT_NE(showWays, nullptr);
    ASSERT_NE(deleteWay, nullptr);

    // Котельная, "Начало", "Пути", then a right click on the grid.
    const auto items = choice->Grid()->findItems("Котельная", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    const int row = items[0]->row(), column = items[0]->column();
    choice->SelectCell(row, column);
    choice->ChooseStart();
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    const auto rightClickGrid = [&] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                                choice->Grid()->viewport()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(choice->Grid()->viewport(), &click);
        const bool shown = popup.isVisible();
        popup.hide();
        return shown;
    };
    ASSERT_TRUE(rightClickGrid());
    EXPECT_FALSE(showWays->isChecked()) << "off by default";
    EXPECT_FALSE(choice->WayListShown());
    EXPECT_FALSE(choice->WayList()->isVisible());
    EXPECT_FALSE(deleteWay->isVisible()) << "only with the way list";

    // Checked: the way list and "&Удалить путь" show; unchecked: both go.
    showWays->trigger();
    ASSERT_TRUE(rightClickGrid());
    EXPECT_TRUE(showWays->isChecked());
    EXPECT_TRUE(choice->WayList()->isVisible());
    EXPECT_TRUE(deleteWay->isVisible());
    tevra::gui::testing::ShotIfAsked("viewer_way_list_with_menu.png");
    showWays->trigger();
    EXPECT_FALSE(choice->WayList()->isVisible());
    EXPECT_FALSE(deleteWay->isVisible());

    // Stored checked, the first "Пути" of a scheme shows the way list.
    showWays->trigger();
    choice->SaveDefault();
    EXPECT_EQ(viewer.Settings().showWays, 1);
    QWidget* frame = choice->parentWidget();
    frame->close();
    QApplication::processEvents();
    TChoiceObjects* again = viewer.MainWindow().LoadScheme(true, prefix, prefix, prefix);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, choice);
    EXPECT_TRUE(NamedAction(*again->PopupMenu(), "&Показать пути")->isChecked());
    EXPECT_FALSE(again->WayList()->isVisible()) << "no way yet";
    again->SelectCell(row, column);
    again->ChooseStart();
    again->WaysButton()->click();
    EXPECT_TRUE(again->WayList()->isVisible());
    EXPECT_TRUE(NamedAction(*again->PopupMenu(), "&Удалить путь")->isVisible());
}

// --- printing and the preview of the windows the program opens -------------------------------

// The viewer on the parallel ring, its "Участки" of the whole scheme, and the way
// Котельная ... Дом-1 with its pressure graph.
class PrintingViewerTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The shipped settings files: a first start with nothing to say.
        ShipSettings(programDir.path());
        InstallGraphHooks(hooks, services);
        InstallReportHooks(hooks, services);
        prefix = WriteRing();
        viewer = std::make_unique<RunningViewer>(Program(), nullptr, ui, hooks, services);
        ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(*viewer, prefix, choice));
        choice->ResultsAction(7)->trigger();
        report = choice->ReportWindow(7);
        ASSERT_NE(report, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenTheWayGraph(*choice, graph));
        ways = choice->WayWindows()[0];
        ui.clear();
    }
    void TearDown() override
    {
        viewer.reset();
        ViewerPrinter().setOutputFileName(QString());
    }

    // The report's "Печать", answered "Да" to the page counts (and `replace` to a question
    // whether to replace the print file, when one is asked).
    void PrintReport(std::optional<tevra::MessageAnswer> replace = std::nullopt)
    {
        ui.answerNext(tevra::MessageAnswer::Yes);
        if (replace)
            ui.answerNext(*replace);
        NamedAction(*report, "Печать")->trigger();
    }

    QString prefix;
    std::unique_ptr<RunningViewer> viewer;
    TChoiceObjects* choice = nullptr;
    QWidget* report = nullptr;
    TSelectWays* ways = nullptr;
    TGraphForm* graph = nullptr;
};

TEST_F(PrintingViewerTest, ReportPrintAsksBeforeReplacingTheGraphPrintedBefore)
{
    // The graph printed into speed.pdf, chosen in Qt's print dialog.
    const QString pdf = QString::fromStdString((programDir.path() / "speed.pdf").string());
    {
        const auto intoFile = [&pdf](QWidget& modal) { tevra::gui::testing::PrintIntoFile(modal, pdf); };
        tevra::gui::testing::ModalAnswers answers({intoFile, intoFile});
        graph->Item("CanPrint")->trigger();
    }
    ASSERT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    const QString graphText = RunCommand("pdftotext", {pdf, "-"});
    ASSERT_TRUE(graphText.contains("Пьезометрический график")) << graphText.toStdString();

    // The report's "Печать", "Да" goes straight to the same file: it asks, and "Нет" keeps the graph.
    ViewerPrinter().setOutputFileName(pdf);
    PrintReport(tevra::MessageAnswer::No);
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].kind, tevra::MessageKind::Question);
    EXPECT_EQ(ui.shown()[1].text, tevra::gui::ReplacePrintFileQuestion(pdf));
    EXPECT_EQ(RunCommand("pdftotext", {pdf, "-"}), graphText) << "the graph's print is kept";

    // "Да" replaces it with the report.
    ui.clear();
    PrintReport(tevra::MessageAnswer::Yes);
    ASSERT_EQ(ui.shown().size(), 2u);
    const QString reportText = FirstPageText(pdf);
    EXPECT_TRUE(reportText.contains("Начало")) << reportText.toStdString();
    EXPECT_FALSE(reportText.contains("Пьезометрический график"));
}

TEST_F(PrintingViewerTest, GraphPrintedAgainIntoTheSameFileAsksOnceWhetherToReplaceIt)
{
    const QString pdf = QString::fromStdString((programDir.path() / "graph again.pdf").string());
    for (const int expected : {0, 1}) {
        SCOPED_TRACE(expected == 0 ? "the first print" : "the print again");
        int questions = 0;
        {
            const auto intoFile = [&](QWidget& modal) {
                tevra::gui::testing::PrintIntoFileAsItIs(modal, pdf, &questions);
            };
            tevra::gui::testing::ModalAnswers answers({intoFile, intoFile});
            graph->Item("CanPrint")->trigger();
            EXPECT_EQ(answers.answered(), 2u) << "the printer set-up, then the print dialog";
        }
        ASSERT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
        EXPECT_EQ(questions, expected) << "asked in the print dialog alone";
        EXPECT_TRUE(FirstPageText(pdf).contains("Пьезометрический график")) << FirstPageText(pdf).toStdString();
    }
}

TEST_F(PrintingViewerTest, PrintsIntoAFileThatTakesNothingAreSaidInTheReportAndTheGraph)
{
    for (const tevra::gui::testing::UnwritablePrintFile& target :
         tevra::gui::testing::UnwritablePrintFiles(programDir.path())) {
        SCOPED_TRACE(target.file.toStdString());
        const auto saysNotDone = [&](const tevra::ShownMessage& message) {
            EXPECT_EQ(message.kind, tevra::MessageKind::Error);
            EXPECT_TRUE(message.text.starts_with(tevra::gui::kPrintNotDoneMessage)) << message.text;
            EXPECT_NE(message.text.find(target.file.toStdString()), std::string::npos) << message.text;
        };
        // The report prints straight to the current printer.
        ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
        ViewerPrinter().setOutputFileName(target.file);
        ui.clear();
        {
            std::optional<tevra::gui::testing::FileSizeLimit> limit;
            if (target.takesNoByte)
                limit.emplace(0);
            PrintReport();
        }
        ASSERT_EQ(ui.shown().size(), 2u) << "the page counts, then the failure";
        saysNotDone(ui.shown()[1]);

        // The graph prints into the file chosen in Qt's print dialogs (which ask before they
        // replace a file that exists).
        ui.clear();
        {
            const auto intoTarget = [&](QWidget& modal) {
                tevra::gui::testing::PrintIntoFileAsItIs(modal, target.file);
            };
            tevra::gui::testing::ModalAnswers answers({intoTarget, intoTarget, intoTarget, intoTarget});
            std::optional<tevra::gui::testing::FileSizeLimit> limit;
            if (target.takesNoByte)
                limit.emplace(0);
            graph->Item("CanPrint")->trigger();
        }
        ASSERT_EQ(ui.shown().size(), 1u);
        saysNotDone(ui.shown()[0]);

        // Neither failure spoils the next print: the report and then the graph print whole into
        // a file that takes them, as pdfinfo reads them back.
        const QString good = QString::fromStdString((programDir.path() / "after-failure.pdf").string());
        ui.clear();
        ViewerPrinter().setOutputFileName(good);
        PrintReport();
        ASSERT_EQ(ui.shown().size(), 1u) << ui.shown().back().text;
        EXPECT_TRUE(RunCommand("pdfinfo", {good}).contains(QRegularExpression("Pages:\\s+[1-9]")));
        EXPECT_TRUE(FirstPageText(good).contains("Начало")) << FirstPageText(good).toStdString();
        ui.clear();
        {
            const auto intoGood = [&](QWidget& modal) { tevra::gui::testing::PrintIntoFile(modal, good); };
            tevra::gui::testing::ModalAnswers answers({intoGood, intoGood});
            graph->Item("CanPrint")->trigger();
        }
        ASSERT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
        EXPECT_TRUE(RunCommand("pdfinfo", {good}).contains(QRegularExpression("Pages:\\s+[1-9]")));
        EXPECT_TRUE(FirstPageText(good).contains("Пьезометрический график")) << FirstPageText(good).toStdString();
        QFile::remove(good);
    }
}

// "Печать в файл" into a FIFO nobody reads: the report's "Печать" refuses it at once, and the
// graph's printer set-up on its OK (Qt's own check would open it), each naming it, and nothing
// opens it (an open to write would wait for a reader for ever).
TEST_F(PrintingViewerTest, PrintsIntoAFifoAreRefusedAtOnceInTheReportAndTheGraph)
{
    const auto reportPrint = [this](const QString&) { PrintReport(); };
    const auto graphPrint = [this](const QString& target) {
        bool refusedAtOk = false;
        const auto intoFifo = [&](QWidget& modal) {
            tevra::gui::testing::PrintIntoFileAsItIs(modal, target);
            if (modal.isVisible()) {
                refusedAtOk = true;
                modal.close();
            }
        };
        tevra::gui::testing::ModalAnswers answers({intoFifo, intoFifo});
        graph->Item("CanPrint")->trigger();
        EXPECT_TRUE(refusedAtOk) << "the printer set-up took the FIFO";
    };
    const std::pair<const char*, std::function<void(const QString&)>> prints[] = {{"the report", reportPrint},
                                                                                  {"the graph", graphPrint}};
    for (const auto& [which, print] : prints) {
        SCOPED_TRACE(which);
        // A FIFO of its own each: the one a faulty print opened has no reader left.
        tevra::gui::testing::FifoWithoutReader fifo(programDir.path() / (std::string(which) + ".pdf"));
        ASSERT_TRUE(fifo.made());
        const QString target = QString::fromStdString(fifo.path().string());
        ViewerPrinter().setOutputFormat(QPrinter::PdfFormat);
        ViewerPrinter().setOutputFileName(target);
        ui.clear();
        print(target);
        ASSERT_FALSE(fifo.openedByAWriter()) << "the print opened the FIFO";
        ASSERT_FALSE(ui.shown().empty());
        EXPECT_EQ(ui.shown().back().kind, tevra::MessageKind::Error);
        EXPECT_EQ(ui.shown().back().text, tevra::gui::kFileNotWritableMessage + fifo.path().string());
    }
}

TEST_F(PrintingViewerTest, ReportPreviewProposesTheReportsNameAndGreysTheFirstPagesBack)
{
    struct Case {
        QWidget* window;
        QString proposed;
    };
    for (const Case& c : {Case{report, prefix + "uch"}}) {
        QAction* preview = NamedAction(*c.window, "Предварительный просмотр");
        ASSERT_NE(preview, nullptr);
        ui.clear();
        bool priorEnabled = true, priorGreyed = false, closeGreyed = true;
        int pages = 0;
        {
            tevra::gui::testing::ModalAnswers answers({[&](QWidget& modal) {
                auto* form = dynamic_cast<tevra::gui::TRyPreviewFrm*>(&modal);
                if (form == nullptr) {
                    modal.close();
                    return;
                }
                pages = form->Printer->PageTotal;
                priorEnabled = form->PriorBtn->isEnabled();
                priorGreyed = tevra::gui::testing::paintedGreyed(*form->PriorBtn);
                closeGreyed = tevra::gui::testing::paintedGreyed(*form->Button6);
                tevra::gui::testing::ShotIfAsked("viewer_report_preview_first_page.png");
                ui.typeNext(std::nullopt);
                form->Button3->click(); // "Сохранить", cancelled
                form->Button6->click();
            }});
            preview->trigger();
            ASSERT_EQ(answers.answered(), 1u);
        }
        EXPECT_GE(pages, 1);
        EXPECT_FALSE(priorEnabled);
        EXPECT_TRUE(priorGreyed) << "\"Назад\" looks disabled on the first page";
        EXPECT_FALSE(closeGreyed);
        ASSERT_EQ(ui.asked().size(), 1u);
        EXPECT_EQ(ui.asked()[0].caption, "Сохранить в формате EMF");
        EXPECT_EQ(QString::fromStdString(ui.asked()[0].proposed), c.proposed);
    }
}

// --- the calculated demo on paper -----------------------------------------------------------

// The demo network calculated in the program's directory and the viewer on it, printing on A4
// portrait into a PDF file.
class DemoPrintingTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ShipSettings(programDir.path());
        InstallGraphHooks(hooks, services);
        InstallReportHooks(hooks, services);
        const QString prefix = QString::fromStdString((programDir.path() / "DEMO").string());
        const QString bin = TEVRA_BINARY_DIR "/bin/";
        ASSERT_EQ(QProcess::execute(bin + "netfixture", {TEVRA_SOURCE_DIR "/product/demo/demo.net", prefix}), 0);
        QProcess netcalc;
        netcalc.setWorkingDirectory(QString::fromStdString(programDir.path().string()));
        netcalc.start(bin + "netcalc", {prefix});
        ASSERT_TRUE(netcalc.waitForFinished(-1));
        ASSERT_EQ(netcalc.exitCode(), 0);
        viewer = std::make_unique<RunningViewer>(Program(), nullptr, ui, hooks, services);
        ASSERT_NO_FATAL_FAILURE(LoadAfterAnEmptyStart(*viewer, prefix, choice));
        QPrinter& printer = ViewerPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        ui.clear();
    }
    void TearDown() override
    {
        viewer.reset();
        ViewerPrinter().setOutputFileName(QString());
    }

    // A copy of the print under test-output/viewer, and its pages as PNG there, for a person to
    // look at.
    void KeepForAPerson(const std::string& name) const
    {
        const std::filesystem::path kept = std::filesystem::path(TEVRA_BINARY_DIR) / "test-output/viewer";
        std::filesystem::create_directories(kept);
        std::filesystem::copy_file(pdf, kept / (name + ".pdf"), std::filesystem::copy_options::overwrite_existing);
        RunCommand("pdftoppm", {"-r", "100", "-png", QString::fromStdString(pdf.string()),
                                QString::fromStdString((kept / name).string())});
    }

    std::filesystem::path pdf = programDir.path() / "demo print.pdf";
    std::unique_ptr<RunningViewer> viewer;
    TChoiceObjects* choice = nullptr;
};

// Page `page` (from 1) of `pdf` rendered in grey at `dotsPerInch`.
QImage RenderedPage(const std::filesystem::path& pdf, int page, int dotsPerInch, const std::filesystem::path& stem)
{
    const QString number = QString::number(page);
    RunCommand("pdftoppm", {"-r", QString::number(dotsPerInch), "-gray", "-png", "-singlefile", "-f", number, "-l",
                            number, QString::fromStdString(pdf.string()), QString::fromStdString(stem.string())});
    return QImage(QString::fromStdString(stem.string() + ".png"));
}

// Whether `word` leaves ink on `page` (rendered at `dotsPerInch`): a dark pixel in the middle of
// its box, where the strokes of any letters cross. A word the clip hid leaves none.
bool InkUnder(const QImage& page, const tevra::testing::PdfWord& word, int dotsPerInch)
{
    const double scale = dotsPerInch / 72.0;
    const double width = word.xMax - word.xMin, height = word.yMax - word.yMin;
    const int left = static_cast<int>((word.xMin + width / 4) * scale);
    const int right = static_cast<int>((word.xMax - width / 4) * scale);
    const int top = static_cast<int>((word.yMin + height / 10) * scale);
    const int bottom = static_cast<int>((word.yMax - height / 10) * scale);
    for (int y = std::max(top, 0); y <= std::min(bottom, page.height() - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, page.width() - 1); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// "Абоненты" of the demo printed from its window: every word the PDF holds shows on its page.
// What a cell clips (a header cut at a page's edge, "ма" of "Диафрагма") is not written, where a
// search or a copy would find it.
TEST_F(DemoPrintingTest, AReportPrintHoldsNoTextItsCellsHide)
{
    choice->ResultsAction(5)->trigger();
    QWidget* report = choice->ReportWindow(5);
    ASSERT_NE(report, nullptr);
    // Papers that break the report's columns at different places, a header cell that spans
    // several columns among them.
    const std::pair<QPageSize::PageSizeId, QPageLayout::Orientation> papers[] = {
        {QPageSize::A4, QPageLayout::Portrait},     {QPageSize::A4, QPageLayout::Landscape},
        {QPageSize::A3, QPageLayout::Portrait},     {QPageSize::A5, QPageLayout::Landscape},
        {QPageSize::Letter, QPageLayout::Portrait}, {QPageSize::B5, QPageLayout::Portrait}};
    constexpr int kDotsPerInch = 150;
    for (const auto& [size, orientation] : papers) {
        const std::string paper =
            QPageSize::name(size).toStdString() + (orientation == QPageLayout::Portrait ? " portrait" : " landscape");
        SCOPED_TRACE(paper);
        ViewerPrinter().setPageSize(QPageSize(size));
        ViewerPrinter().setPageOrientation(orientation);
        ui.clear();
        ui.answerNext(tevra::MessageAnswer::Yes);
        ui.answerNext(tevra::MessageAnswer::Yes); // the earlier paper's print is replaced
        NamedAction(*report, "Печать")->trigger();
        ASSERT_FALSE(ui.shown().empty());
        ASSERT_EQ(ui.shown().back().kind, tevra::MessageKind::Question) << ui.shown().back().text;
        const std::vector<tevra::testing::PdfPageWords> pages = tevra::testing::PdfWordsByPage(pdf);
        ASSERT_GE(pages.size(), 2u) << "the report takes more than one page";
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const QImage page = RenderedPage(pdf, static_cast<int>(p) + 1, kDotsPerInch, programDir.path() / "page");
            ASSERT_FALSE(page.isNull());
            for (const tevra::testing::PdfWord& word : pages[p].words)
                EXPECT_TRUE(InkUnder(page, word, kDotsPerInch))
                    << "\"" << word.text << "\" at " << word.xMin << "-" << word.xMax << " pt is not seen";
        }
        if (size == QPageSize::A4 && orientation == QPageLayout::Portrait)
            KeepForAPerson("demo_consumers_report");
    }
}

// The node table's texts of a node: name, distance, diameters and flows (the last node has
// neither diameters nor flows).
using NodeColumn = std::vector<std::string>;

// Whether a page shows `column` whole: its texts, each one word in full, one under the other in
// one column, all within the paper.
bool ShowsWhole(const tevra::testing::PdfPageWords& page, const NodeColumn& column)
{
    const auto& words = page.words;
    for (const tevra::testing::PdfWord& name : words) {
        if (name.text != column[0])
            continue;
        double y = name.yMax;
        bool whole = name.xMin >= 0 && name.xMax <= page.width;
        for (std::size_t row = 1; row < column.size() && whole; ++row) {
            const auto below = std::find_if(words.begin(), words.end(), [&](const tevra::testing::PdfWord& w) {
                return w.text == column[row] && w.yMin >= y - 1 && std::abs(w.xMin - name.xMin) < 1.0;
            });
            whole = below != words.end() && below->xMax <= page.width;
            if (whole)
                y = below->yMax;
        }
        if (whole)
            return true;
    }
    return false;
}

// The demo's way Котельная ... Гараж, its pressure graph at "1 : 10000" printed from its window:
// every node's column of the node table is whole on some page, one the paper's edge would cut
// going whole onto the next page.
TEST_F(DemoPrintingTest, APrintedGraphShowsEveryNodesColumnWholeOnSomePage)
{
    ASSERT_NO_FATAL_FAILURE(ChooseTheWay(*choice, "Котельная", "Гараж"));
    TSelectWays* ways = choice->WayWindows()[0];
    ways->GraphAction(0)->trigger();
    const QList<TGraphForm*> graphs = ways->findChildren<TGraphForm*>();
    ASSERT_EQ(graphs.size(), 1);
    TGraphForm& graph = *graphs[0];
    QAction* scale = nullptr;
    for (QAction* action : graph.findChildren<QAction*>()) {
        if (action->text() == "1 : 10000")
            scale = action;
    }
    ASSERT_NE(scale, nullptr);
    scale->trigger();
    // The texts of each node's column, as the window's node table on the screen holds them.
    std::vector<NodeColumn> columns;
    for (std::size_t i = 1; i < graph.Painter().HeaderTexts().size(); ++i) {
        const auto& rows = graph.Painter().HeaderTexts()[i].rows;
        const bool last = i + 1 == graph.Painter().HeaderTexts().size();
        columns.push_back(last ? NodeColumn{rows[0], rows[1]} : NodeColumn(rows.begin(), rows.end()));
    }
    ASSERT_EQ(columns.size(), 6u);
    ASSERT_EQ(columns[4][0], "ТК-4");

    {
        const QString file = QString::fromStdString(pdf.string());
        const auto intoFile = [&](QWidget& modal) { tevra::gui::testing::PrintIntoFileAsItIs(modal, file); };
        tevra::gui::testing::ModalAnswers answers({intoFile, intoFile});
        graph.Item("CanPrint")->trigger();
    }
    ASSERT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    const std::vector<tevra::testing::PdfPageWords> pages = tevra::testing::PdfWordsByPage(pdf);
    ASSERT_GE(pages.size(), 2u);
    for (const NodeColumn& column : columns) {
        const bool whole = std::any_of(pages.begin(), pages.end(), [&](const tevra::testing::PdfPageWords& page) {
            return ShowsWhole(page, column);
        });
        std::string texts;
        for (const std::string& text : column)
            texts += text + " | ";
        EXPECT_TRUE(whole) << "whole on no page: " << texts;
    }
    KeepForAPerson("demo_graph_to_garage");
}

// "Параметры страницы" from the report's and the graph's menu: while it shows, the dialog belongs
// to the window that opened it (the window the window manager hands the focus back to), and
// closed with OK, "Отмена" or Esc it leaves that window active, not the main window the dialog
// lives with between uses.
// The report's file dialogs, its "Сохранить как..." and the print file's "..." of "Параметры
// принтера", show every column whole whatever state Qt restored: before each, a state of wide
// columns, as a session of any Qt program may leave it in the user's settings.
TEST_F(PrintingViewerTest, FileDialogsShowEveryColumnWholeAfterAWideRestoredState)
{
    using tevra::gui::testing::ModalAnswers;
    tevra::testing::FileDialogsMet met;
    const auto readAndClose = [&met](const char* shot) -> ModalAnswers::Answer {
        return [&met, shot](QWidget& modal) {
            met.readAndClose(modal, [shot] { tevra::gui::testing::ShotIfAsked(shot); });
        };
    };
    // Both dialogs list the scheme's folder, the report's with a report saved before.
    ViewerPrinter().setOutputFileName(prefix + ".pdf");
    std::ofstream((programDir.path() / "Квартал Заречный, котельная № 2.prn").string()) << "OLDGBR\r\n";
    const std::pair<const char*, std::vector<ModalAnswers::Answer>> cases[] = {
        {"Сохранить как...", {readAndClose("viewer_save_report_wide_state.png")}},
        {"Параметры принтера",
         {[](QWidget& modal) { tevra::gui::testing::ClickOnceAnswered(modal, QStringLiteral("fileBrowser")); },
          readAndClose("viewer_print_file_wide_state.png"), [](QWidget& modal) { modal.close(); }}},
    };
    for (const auto& [name, answers] : cases) {
        SCOPED_TRACE(name);
        tevra::testing::WriteWideFileDialogState();
        const size_t before = met.titles.size();
        {
            ModalAnswers answering(answers);
            NamedAction(*report, QString::fromUtf8(name))->trigger();
        }
        EXPECT_EQ(met.titles.size(), before + 1) << "no file dialog was shown";
    }
    for (const std::string& text : met.cut)
        ADD_FAILURE() << "not shown whole: " << text;
}

TEST_F(PrintingViewerTest, PageSetUpReturnsToTheWindowThatOpenedIt)
{
    using Close = std::function<void(QWidget&)>;
    const auto button = [](QDialogButtonBox::StandardButton which) {
        return [which](QWidget& modal) { modal.findChild<QDialogButtonBox*>()->button(which)->click(); };
    };
    const std::pair<const char*, Close> closes[] = {
        {"OK", button(QDialogButtonBox::Ok)},
        {"Отмена", button(QDialogButtonBox::Cancel)},
        {"Esc", [](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); }},
    };
    QWidget* const mainWindow = &viewer->MainWindow();
    for (QWidget* opener : {report, static_cast<QWidget*>(graph)}) {
        QWidget* const window = opener->window();
        ASSERT_NE(window, mainWindow) << "the graph and the report are windows of their own";
        for (const auto& [closeName, close] : closes) {
            SCOPED_TRACE(std::string(window->metaObject()->className()) + ", closed with " + closeName);
            window->raise();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            QAction* action = opener == report ? NamedAction(*report, "Параметры страницы") : graph->Item("PageSetup");
            ASSERT_NE(action, nullptr);
            QWidget* owner = nullptr;
            QWindow* transientParent = nullptr;
            {
                tevra::gui::testing::ModalAnswers answers({[&, close = close](QWidget& modal) {
                    owner = modal.parentWidget() != nullptr ? modal.parentWidget()->window() : nullptr;
                    transientParent = modal.windowHandle()->transientParent();
                    close(modal);
                }});
                action->trigger();
                ASSERT_EQ(answers.answered(), 1u);
                ASSERT_EQ(answers.shown()[0], "QDialog Параметры страницы");
            }
            EXPECT_EQ(owner, window);
            EXPECT_EQ(transientParent, window->windowHandle());
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 60000))
                << "active: "
                << (QApplication::activeWindow() != nullptr ? QApplication::activeWindow()->metaObject()->className()
                                                            : "none");
            ASSERT_NE(services.PageSetup(), nullptr);
            EXPECT_EQ(services.PageSetup()->parentWidget(), mainWindow) << "it lives with the main window";
        }
    }
}

} // namespace
} // namespace viewer
