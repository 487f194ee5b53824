// The commands of the real main window and the real editor window, reached as a user reaches
// them: every action of the menu bar, the pop-up menus and the tool bars has a handler; every text
// they show is readable; the services the program installs at start answer an input box through a
// real dialog; export, fragment insertion, import's scale prompt, the database check, the colour
// change, the group text change, the work area and the error list work through the actions on a
// copy of the demo scheme. Pictures of the dialogs go to build/test-output/app/ (and, with
// TEVRA_SHOTS_DIR set, there too; under Xvfb, QT_QPA_PLATFORM=xcb, they show the whole screen).
#include "DemoWindowFixture.h"

#include "editor/app/dialogs/InsertFragmentDialog.h"
#include "editor/app/dialogs/SchemeListDialogs.h"
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/app/main/program/Startup.h"
#include "editor/app/measure/TextDialog.h"
#include "editor/app/measure/WorkAreaDialog.h"
#include "editor/data/tables/ProgramTableCache.h"
#include "editor/exchange/restext/ResTextFile.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/history/HistoryList.h"
#include "editor/model/core/EntityTables.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/texts/Text.h"
#include "gui/preview/PreviewForm.h"
#include "gui/preview/PreviewPrinter.h"
#include "gui/printing/PrintStart.h"
#include "gui/printing/PrintEnd.h"
#include "gui/printing/PrintFile.h"
#include "gui/preview/tests/GreyedButton.h"
#include "gui/printing/tests/ModalAnswers.h"
#include "gui/printing/tests/UnwritablePrintFiles.h"
#include "gui/ui/QtUiServices.h"
#include "platform/process/FileSizeSignal.h"
#include "tools/testsupport/ReadWholeFile.h"
#include "product/schemalib/schema.h"
#include "product/tablewriter/schema_table.h"
#include "tevra/dbf/table.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <fstream>
#include <set>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;
using gui::testing::paintedGreyed;
using testing::commandOutput;
using testing::DemoWindowFixture;
using testing::testOutputPath;

// Actions that have no command of their own, with the reason.
const std::map<std::string, std::string> kActionsWithoutCommand = {
    {"mnPrimitiveProp", "\"Свойства примитива\" is hidden and disabled for good; no command is given for it"},
};

// Whether anything is connected to the action's triggered signal. QObject keeps that question
// protected; a class that only widens its access names it, and the member pointer so taken is
// QObject's own, called on the action as it is (no cast to a class the action is not).
struct SignalPeek : QObject {
    using QObject::isSignalConnected;
};
// Reports whether at least one connection exists to the action's triggered signal, whatever the
// receiver is. It does not check what that receiver does, so a handler that ignores the signal
// still counts. The test below treats an action without a connection as a command with no handler.
bool hasTriggeredHandler(QAction* action)
{
    // The signal's meta-method is looked up once and then reused for every action. A
    // function-local static is initialised on the first call only.
    static const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    // A using-declaration does not move the member into SignalPeek, so the pointer taken through
    // SignalPeek has QObject's member-pointer type. That lets it be called on any QObject.
    bool (QObject::*isConnected)(const QMetaMethod&) const = &SignalPeek::isSignalConnected;
    // The call goes through a const QObject pointer, matching the const member function. The
    // action is never treated as a SignalPeek.
    return (static_cast<const QObject*>(action)->*isConnected)(triggered);
}

// Every action below `actions`, the sub-menus' and drop-down menus' actions too.
void collectActions(const QList<QAction*>& actions, std::vector<QAction*>& out, std::set<QAction*>& seen)
{
    // The walk is depth first. Each action is placed before the actions of its own sub-menu.
    for (QAction* action : actions) {
        // Null entries are skipped. An action already reached is also skipped: the set's insert
        // reports false for it. So an action shared by the menu bar and a tool bar is listed once.
        // A menu that leads back to an action already listed does not recurse again.
        if (action == nullptr || !seen.insert(action).second)
            continue;
        // The action is recorded before its menu is entered. This keeps the output in the order a
        // user meets the items.
        out.push_back(action);
        // Only actions that carry a QMenu are descended into. Plain command actions end the
        // recursion.
        if (QMenu* menu = action->menu())
            collectActions(menu->actions(), out, seen);
    }
}

// UTF-8 bytes shown as if they were CP1251 or Latin-1: encoded back, the text is valid UTF-8 again.
bool looksGarbled(const QString& text)
{
    // U+FFFD means some bytes were already lost in an earlier decoding. That counts as garbled
    // without further checks.
    if (text.contains(QChar(0xFFFD)))
        return true;
    // The text is turned into CP1251 bytes, going by the called function's name. If those bytes
    // read as UTF-8 give a different text without replacement characters, the text was UTF-8 shown
    // as CP1251. Plain ASCII encodes to itself and comes back equal, so it is never flagged here.
    const std::string ansi = fromUtf8(CodePage::Ansi1251, text.toStdString());
    const QString again = QString::fromUtf8(ansi);
    // Properly written Cyrillic mostly maps to single bytes 0xC0 to 0xFF that do not form valid
    // UTF-8. The round trip then holds U+FFFD and the text passes. Letters such as ё map into the
    // continuation range 0x80 to 0xBF. That is why a sample with ё, quotes and № is checked in the
    // test below.
    if (again != text && !again.contains(QChar(0xFFFD)))
        return true;
    // Second case: every character fits in one Latin-1 byte, and at least one of them is at 0x80
    // or above.
    bool latin = true;
    bool high = false;
    for (QChar c : text) {
        latin = latin && c.unicode() < 0x100;
        high = high || c.unicode() >= 0x80;
    }
    // Read back as UTF-8, such a text decodes cleanly only if it was UTF-8 shown as Latin-1. For
    // example, é shown as the two characters Ã and © is caught here. Pure ASCII never reaches this
    // branch because high stays false.
    if (latin && high) {
        const QString fromLatin = QString::fromUtf8(text.toLatin1());
        return !fromLatin.contains(QChar(0xFFFD));
    }
    return false;
}

// The picture of the screen (under a display server) or of the widget's window.
void takeShot(QWidget& widget, const QString& name)
{
    QCoreApplication::processEvents(); // what is still to be drawn is drawn first
    QPixmap picture;
    // On the xcb platform the root window, id 0, is grabbed. That way a modal dialog drawn by the
    // window manager shows in the picture. On other platforms only the widget's own top-level
    // window is grabbed.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        picture = QGuiApplication::primaryScreen()->grabWindow(0);
    else
        picture = widget.window()->grab();
    // Each picture is always saved to the test output path first. The environment variable only
    // adds a second copy under the same name.
    picture.save(testOutputPath(name));
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        picture.save(QString::fromUtf8(shots) + QStringLiteral("/") + name);
}

// Adds to the demo-window fixture the helpers these tests share: answering each modal window in
// turn, finding the first live entity of a layer, writing a tiny DXF drawing and installing the
// program's own UI services. The members window, editor, dir and ui come from the fixture.
class RealCommandsTest : public DemoWindowFixture {
protected:
    static void SetUpTestSuite()
    {
        // As the program does first in main: a write past the file size limit fails and is said.
        IgnoreFileSizeSignal();
        // The base set-up runs after the signal is ignored. Anything it writes is already covered
        // by that setting.
        DemoWindowFixture::SetUpTestSuite();
    }
    // Runs `step`; every modal window that shows meanwhile goes to the next of `answers`, which
    // must close it. A modal window beyond the answers fails the test and is closed.
    void whileModals(const std::function<void()>& step, std::vector<std::function<void(QWidget&)>> answers)
    {
        // Index of the next answer to use. It only grows, and it is compared with the number of
        // answers at the end.
        size_t next = 0;
        // Guarded: the next box may be made at the address of the one just answered.
        QPointer<QWidget> handled;
        // A polling timer is used because step() blocks inside each modal window's own event loop.
        // Timer events are still delivered in that nested loop, so the modal can be found and
        // answered from there.
        QTimer timer;
        // Polling every 30 ms keeps the delay before an answer short without spinning.
        timer.setInterval(30);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Nothing is done when no modal window is active, when the active one was already
            // answered and is still closing, or when it is not yet visible.
            if (modal == nullptr || modal == handled || !modal->isVisible())
                return;
            // The modal is marked before its answer runs. A later tick that still finds it active,
            // while it closes, will not answer it a second time.
            handled = modal;
            // The timer is stopped while an answer runs. Modal windows that the answer itself
            // opens, such as the preview's input boxes, are then left to the answer's own helpers.
            // They are not counted against this list.
            timer.stop();
            if (next < answers.size()) {
                // Answers are used strictly in order, one per modal window. Each answer is
                // expected to close the window it is given.
                answers[next++](*modal);
            } else {
                // A surplus modal window is reported by its title and then closed. This lets
                // step() return instead of hanging.
                ADD_FAILURE() << "unexpected modal window " << modal->windowTitle().toStdString();
                modal->close();
            }
            // Polling resumes for the next modal window once the answer has returned.
            timer.start();
        });
        timer.start();
        // step() runs on the calling thread. All the answers happen during this call.
        step();
        timer.stop();
        // Pending events, such as the closing of the last answered window, are delivered before
        // the count is checked.
        QApplication::processEvents();
        // An answer that never ran shows up here, for example when the expected box never
        // appeared.
        EXPECT_EQ(next, answers.size()) << "fewer modal windows than expected";
    }

    // Returns the first entity of the layer that is neither null nor marked removed, in the
    // layer's own order. It returns nullptr when the layer has no such entity.
    DEntity* firstOn(int layer)
    {
        for (DEntity* entity : editor->Shape().layer(layer).entities())
            if (entity != nullptr && !entity->testState(kStateRemoved))
                return entity;
        return nullptr;
    }

    // A fixed interpreter path is used for the ezdxf and dbfread checks run through the shell.
    std::string python() const { return "/usr/bin/python3"; }
    // A small DXF drawing: one line from (1, 2) to (11, 7) and a closed polyline.
    fs::path writeDxf(const std::string& name)
    {
        // The file goes into the fixture's per-test directory, so each test gets its own copy.
        const fs::path path = dir.path() / name;
        std::ofstream out(path, std::ios::binary);
        // The list holds DXF group code and value pairs, one per line. They describe a single LINE
        // on layer "0": codes 10 and 20 give its start (1, 2), codes 11 and 21 give its end (11,
        // 7). The import test later expects exactly one entity with these points.
        const char* pairs[] = {"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8", "0",      "10", "1",
                               "20", "2",       "11", "11",       "21", "7",    "0", "ENDSEC", "0",  "EOF"};
        // Every line ends in CR LF, as DXF files commonly are written.
        for (const char* line : pairs)
            out << line << "\r\n";
        return path;
    }

    // Installs the services the program installs at start, owned by the main window.
    std::unique_ptr<ScopedUiServices> programServices()
    {
        // The same services object the program installs at start-up is taken here.
        tevra::QtUiServices& services = ProgramUiServices();
        // Parenting it to the main window ties its QObject lifetime to that window.
        services.setParent(window.get());
        // Tests hold the result in a local for their whole body. The program's services then
        // answer every input box the commands raise.
        return std::make_unique<ScopedUiServices>(services);
    }
};

// --- every command has a handler, every text reads as written -------------------------------------------

TEST_F(RealCommandsTest, EveryActionOfTheMenusAndToolBarsHasAHandler)
{
    // All the actions of the menu bar, the tool bars, the editor window's menus and the named
    // pop-up menus are gathered into one list. The shared set keeps each action once.
    std::vector<QAction*> actions;
    std::set<QAction*> seen;
    collectActions(window->menuBar()->actions(), actions, seen);
    for (QToolBar* bar : window->ToolBars())
        collectActions(bar->actions(), actions, seen);
    for (QMenu* menu : editor->Menus())
        collectActions(menu->actions(), actions, seen);
    // The pop-up menus: the editor window's insertion menu at a double click and its pipes and
    // objects menus are its menu bar's; the main window's are the tool bars' drop-downs.
    // The main window's own "Настройки", which an active editor window's menus replace.
    for (const char* name : {"popImport", "popExport", "popTevraInsertFragment", "mnSettings"})
        collectActions(window->menu(name)->actions(), actions, seen);

    // Counts the actions that are not separators. A walk that found almost nothing would otherwise
    // pass for want of cases.
    size_t checked = 0;
    std::vector<std::string> without;
    for (QAction* action : actions) {
        // Separators are not commands. They are neither counted nor checked.
        if (action->isSeparator())
            continue;
        ++checked;
        const std::string name = action->objectName().toStdString();
        // An action that only opens a sub-menu needs no command of its own. Neither does one on
        // the list of known exceptions.
        if (action->menu() != nullptr || hasTriggeredHandler(action) || kActionsWithoutCommand.count(name) != 0)
            continue;
        // Unnamed actions are still reported, by their text.
        without.push_back((name.empty() ? "(unnamed)" : name) + " \"" + action->text().toStdString() + "\"");
    }
    // The lower bound of 150 shows the walk really reached the menus and tool bars.
    EXPECT_GT(checked, 150u) << "the walk reached the menus, tool bars and the library's items";
    // The failure message is built by a lambda called on the spot. It lists one action per line.
    EXPECT_TRUE(without.empty()) << [&] {
        std::string list;
        for (const std::string& item : without)
            list += item + "\n";
        return list;
    }();
}

TEST_F(RealCommandsTest, EveryTextOfTheWindowsReadsAsWritten)
{
    // Fills the layer menu's items, with the counts in brackets, before the texts are checked.
    editor->mnLayersClick(); // the layer items with their counts
    std::vector<QAction*> actions;
    std::set<QAction*> seen;
    collectActions(window->menuBar()->actions(), actions, seen);
    for (QToolBar* bar : window->ToolBars())
        collectActions(bar->actions(), actions, seen);
    for (QMenu* menu : editor->Menus())
        collectActions(menu->actions(), actions, seen);
    for (const char* name : {"popImport", "popExport", "popTevraInsertFragment"})
        collectActions(window->menu(name)->actions(), actions, seen);
    // The detector is checked first. Two correctly written Russian texts must pass and two garbled
    // samples must be flagged. A detector that flags everything, or nothing, fails here and not in
    // the loop.
    ASSERT_FALSE(looksGarbled(QStringLiteral("Графические примитивы и текст"))) << "only garbled texts are found";
    ASSERT_FALSE(looksGarbled(QStringLiteral("Сё ёж «№»")));
    EXPECT_TRUE(looksGarbled(QString::fromUtf8("Р“СЂР°С„РёС‡РµСЃРєРёРµ")));
    EXPECT_TRUE(looksGarbled(QString::fromUtf8("Ð¡Ð»Ð¾Ð¹")));
    // The text, the status tip and the tool tip of every action are all checked.
    for (QAction* action : actions) {
        for (const QString& text : {action->text(), action->statusTip(), action->toolTip()})
            EXPECT_FALSE(looksGarbled(text)) << action->objectName().toStdString() << ": " << text.toStdString();
    }
    EXPECT_EQ(editor->menuItem("mnGeoText")->text(), QStringLiteral("Графические примитивы и текст"));
    // The fourth item of the layers menu carries the same caption followed by a bracketed count.
    // So only the beginning is compared.
    EXPECT_TRUE(
        editor->menu("mnLayers")->actions()[3]->text().startsWith(QStringLiteral("Графические примитивы и текст [")));
    EXPECT_FALSE(looksGarbled(editor->windowTitle()));
}

TEST_F(RealCommandsTest, ItemsMadeFromDataCarryTheirHints)
{
    // The hint of the name search is the prefix followed by the kind's caption.
    EXPECT_EQ(editor->menuItem("mnSearchNaim")->statusTip(), QStringLiteral("Поиск: все объекты"));
    const QList<QAction*> layers = editor->menu("mnLayers")->actions();
    // The first layer item's hint is a sentence of its own rather than the item's text.
    EXPECT_EQ(layers[0]->statusTip(), QStringLiteral("Слой полигоны (геоподоснова)"));
    for (QAction* item : editor->menu("mnPipes")->actions())
        EXPECT_TRUE(item->statusTip().startsWith(QStringLiteral("Участок"))) << item->statusTip().toStdString();
    // Each object item's hint equals its text. Separators are skipped because they carry no text.
    for (QAction* item : editor->menu("mnObjects")->actions()) {
        if (!item->isSeparator()) {
            EXPECT_EQ(item->statusTip(), item->text());
        }
    }
    // A search kind's hint: the prefix and the caption from a lower-case letter.
    const QList<QAction*> kinds = editor->menu("mnSearch")->actions();
    // At least three search kinds are needed, since the third one is checked.
    ASSERT_GT(kinds.size(), 2);
    QString caption = kinds[2]->text();
    // Only the first character is lowered. A caption "Все объекты" would give the hint "Поиск: все
    // объекты", as the name search's hint above shows.
    caption[0] = caption[0].toLower();
    EXPECT_EQ(kinds[2]->statusTip(), QStringLiteral("Поиск: ") + caption);
}

// --- the program's own services answer an input box ---------------------------------------------------

TEST_F(RealCommandsTest, SearchAsksThroughTheProgramsInputBox)
{
    // The program's own services are kept for the whole test. The search's input box is then a
    // real QInputDialog.
    const auto services = programServices();
    // The first live object supplies a name that the search must find.
    DEntity* wanted = firstOn(kLayerObjects);
    ASSERT_NE(wanted, nullptr);
    const std::string* name = wanted->GetName(editor->Shape());
    ASSERT_NE(name, nullptr);
    // The stored name is trimmed of blanks and converted from code page 866 to UTF-8. That is the
    // form a user would type it in.
    const QString typed = QString::fromStdString(toUtf8(CodePage::Oem866, storage::TrimBlanks(*name)));
    QString caption;
    QString prompt;
    // Exactly one modal window is expected: the search's input box. It is given the name and then
    // accepted.
    whileModals([&] { editor->menuItem("mnSearchNaim")->trigger(); }, {[&](QWidget& modal) {
                    auto* box = qobject_cast<QInputDialog*>(&modal);
                    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
                    caption = box->windowTitle();
                    prompt = box->labelText();
                    box->setTextValue(typed);
                    takeShot(modal, QStringLiteral("real_search_box.png"));
                    box->accept();
                }});
    EXPECT_EQ(caption, QStringLiteral("Поиск - Все объекты"));
    EXPECT_EQ(prompt, QStringLiteral("Наименование"));
    // The search marks the entity it finds as selected. This is how the result is observed.
    EXPECT_TRUE(wanted->testState(kStateSelected)) << "the object named was found and selected";
}

TEST_F(RealCommandsTest, PreviewButtonsAskThroughTheProgramsInputBox)
{
    const auto services = programServices();
    const fs::path printed = dir.path() / "printed.pdf";
    // The printer writes a PDF to a file in the test directory, so a page print leaves something
    // to check.
    window->Printer().setOutputFormat(QPrinter::PdfFormat);
    window->Printer().setOutputFileName(QString::fromStdString(printed.string()));
    QString pageCaption;
    QString proposed;
    // click() below opens the input box modally and does not return until it closes. The answer is
    // therefore scheduled 100 ms ahead and runs inside the box's own event loop. If no input box
    // is active by then, the answer is dropped.
    const auto answerNextBox = [](const std::function<void(QInputDialog&)>& answer) {
        QTimer::singleShot(100, [answer] {
            if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                answer(*box);
        });
    };
    whileModals([&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                    auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                    ASSERT_NE(form, nullptr) << modal.metaObject()->className();
                    // The page print's box is given page 1 and accepted. Its title is recorded.
                    answerNextBox([&](QInputDialog& box) {
                        pageCaption = box.windowTitle();
                        box.setTextValue(QStringLiteral("1"));
                        box.accept();
                    });
                    form->Button1->click(); // "Печать страницы"
                    // The save button's box is read for the name it proposes and is then given
                    // "pages".
                    answerNextBox([&](QInputDialog& box) {
                        proposed = box.textValue();
                        box.setTextValue(QStringLiteral("pages"));
                        box.accept();
                    });
                    form->Button3->click(); // "Сохранить"
                    // Closes the preview, so this answer leaves no modal window open.
                    form->Button6->click();
                }});
    EXPECT_EQ(pageCaption, QStringLiteral("Печать страницы"));
    EXPECT_TRUE(fs::exists(printed)) << "the page was printed";
    // The name proposed for saving is the scheme's name.
    EXPECT_EQ(proposed, QStringLiteral("DEMO"));
    int saved = 0;
    // Every file in the demo folder whose name starts with the typed name counts as a saved page.
    for (const auto& entry : fs::directory_iterator(demoDir()))
        saved += entry.path().filename().string().starts_with("pages") ? 1 : 0;
    EXPECT_GT(saved, 0) << "the pages were saved under the name typed";
}

// Without a printer installed: the editor's printer prints PDF and no file is chosen yet.
void WithoutAPrinter(QPrinter& printer)
{
    // An empty output file name means no file has been chosen. Printing must then either fail or
    // go through the print dialog.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
}

TEST_F(RealCommandsTest, PreviewPrintOffersThePrintDialogAndAPrintThatCannotStartSaysWhy)
{
    const auto services = programServices();
    // The printer is left with PDF output and no file.
    WithoutAPrinter(window->Printer());
    const QString printed = QString::fromStdString((dir.path() / "scheme.pdf").string());
    std::vector<std::string> nested;
    QString refusal;
    whileModals([&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                    auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                    ASSERT_NE(form, nullptr) << modal.metaObject()->className();
                    // "Печать страницы" straight to the printer, of which there is none.
                    {
                        // The nested modals are answered in order: the page number box, then the
                        // message saying why printing cannot start. The message's text is kept,
                        // and the message is closed.
                        gui::testing::ModalAnswers answers({[](QWidget& box) {
                                                                if (auto* input = qobject_cast<QInputDialog*>(&box)) {
                                                                    input->setTextValue(QStringLiteral("1"));
                                                                    input->accept();
                                                                }
                                                            },
                                                            [&](QWidget& box) {
                                                                if (auto* message = qobject_cast<QMessageBox*>(&box))
                                                                    refusal = message->text();
                                                                gui::testing::ShotIfAsked(
                                                                    "editor_print_page_without_printer.png");
                                                                box.close();
                                                            }});
                        form->Button1->click();
                        // The class names of the nested modals shown are kept, in order, for the
                        // checks after the preview closes.
                        nested.insert(nested.end(), answers.shown().begin(), answers.shown().end());
                    }
                    // "&Печать...": the printer chosen in Qt's print dialog, a PDF file here.
                    {
                        // The print dialog is answered by choosing printing into the PDF file.
                        gui::testing::ModalAnswers answers({[&](QWidget& dialog) {
                            gui::testing::ShotIfAsked("editor_preview_print_dialog.png");
                            gui::testing::PrintIntoFile(dialog, printed);
                        }});
                        form->PrintBtn->click();
                        nested.insert(nested.end(), answers.shown().begin(), answers.shown().end());
                    }
                    form->Button6->click();
                }});
    // Three nested modals in all, in this order: the page box, the refusal and Qt's print dialog.
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_TRUE(nested[0].starts_with("QInputDialog")) << nested[0];
    EXPECT_TRUE(nested[1].starts_with("QMessageBox")) << nested[1];
    EXPECT_TRUE(nested[2].starts_with("QPrintDialog")) << nested[2];
    EXPECT_EQ(refusal, QString::fromUtf8(gui::kNoPrinterMessage));
    ASSERT_TRUE(fs::exists(printed.toStdString())) << "the scheme was printed into the file chosen";
    // pdfinfo prints a "Pages:" line only for a PDF it can read.
    const std::string info = commandOutput("pdfinfo '" + printed.toStdString() + "'");
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
    // pdftoppm renders the first page at 50 dpi into a PNG under the given prefix. This is done
    // only when the picture directory is set.
    if (const char* shots = std::getenv("TEVRA_SHOTS_DIR"))
        commandOutput("pdftoppm -r 50 -png -f 1 -l 1 '" + printed.toStdString() + "' '" + shots +
                      "/editor_printed_without_printer'");
    commandOutput("pdftoppm -r 50 -png -f 1 -l 1 '" + printed.toStdString() + "' '" +
                  testOutputPath(QStringLiteral("preview_printed")).toStdString() + "'");
}

TEST_F(RealCommandsTest, PreviewGreysBackOnTheFirstPageAndNextOnTheLast)
{
    // Each flag starts at the value that fails its check. An answer that never runs fails every
    // expectation instead of passing.
    bool firstPrior = true, firstNext = false, lastNext = true, lastPrior = false;
    int pages = 0;
    whileModals([&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                    auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                    if (form == nullptr) {
                        modal.close();
                        return;
                    }
                    // The page count is taken from the preview's printer.
                    pages = form->Printer->PageTotal;
                    // Painted as they are: greyed when disabled, black when live.
                    firstPrior = !paintedGreyed(*form->PriorBtn) || form->PriorBtn->isEnabled();
                    // This is true only when there is more than one page and the next button is
                    // both painted black and enabled.
                    firstNext = pages > 1 && !paintedGreyed(*form->NextBtn) && form->NextBtn->isEnabled();
                    takeShot(modal, QStringLiteral("preview_first_page.png"));
                    // Clicking next once per remaining page reaches the last page. Three pages,
                    // for example, take two clicks.
                    for (int page = 1; page < pages; ++page)
                        form->NextBtn->click();
                    lastNext = !paintedGreyed(*form->NextBtn) || form->NextBtn->isEnabled();
                    lastPrior = pages > 1 && !paintedGreyed(*form->PriorBtn) && form->PriorBtn->isEnabled();
                    form->Button6->click();
                }});
    ASSERT_GT(pages, 1) << "the demo prints on several pages";
    EXPECT_FALSE(firstPrior) << "\"Назад\" disabled and greyed on the first page";
    EXPECT_TRUE(firstNext) << "\"Далее\" live on the first page";
    EXPECT_FALSE(lastNext) << "\"Далее\" disabled and greyed on the last page";
    EXPECT_TRUE(lastPrior);
}

TEST_F(RealCommandsTest, PrintIntoAFileThatTakesNothingIsSaid)
{
    WithoutAPrinter(window->Printer());
    // Each target describes a file a print cannot be written into. For some of them a file size
    // limit of zero stands for a full disk.
    for (const gui::testing::UnwritablePrintFile& target : gui::testing::UnwritablePrintFiles(dir.path())) {
        // Messages recorded for the previous target are cleared, so the count below is per target.
        ui.clear();
        std::vector<std::string> nested;
        whileModals([&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                        auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                        ASSERT_NE(form, nullptr) << modal.metaObject()->className();
                        // "&Печать...": the file chosen in Qt's print dialog (which asks before
                        // replacing a file that exists: "/dev/full" does).
                        const auto intoTarget = [&](QWidget& dialog) {
                            gui::testing::PrintIntoFileAsItIs(dialog, target.file);
                        };
                        gui::testing::ModalAnswers answers({intoTarget, intoTarget});
                        // The limit exists only around the click. Resetting it at once keeps later
                        // writes, such as the pictures, unaffected.
                        std::optional<gui::testing::FileSizeLimit> limit;
                        if (target.takesNoByte)
                            limit.emplace(0);
                        form->PrintBtn->click();
                        limit.reset();
                        // Copied before the preview closes. The ModalAnswers object and its record
                        // live only inside this answer.
                        nested = answers.shown();
                        form->Button6->click();
                    }});
        ASSERT_FALSE(nested.empty());
        EXPECT_TRUE(nested[0].starts_with("QPrintDialog")) << nested[0];
        // Exactly one message for each target, and it names the target's file.
        ASSERT_EQ(ui.shown().size(), 1u) << target.file.toStdString();
        EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
        EXPECT_TRUE(ui.shown()[0].text.starts_with(gui::kPrintNotDoneMessage)) << ui.shown()[0].text;
        EXPECT_NE(ui.shown()[0].text.find(target.file.toStdString()), std::string::npos) << ui.shown()[0].text;
    }
}

// After a print into a file that took nothing, the preview's next print into a file that takes it
// comes out whole, through "Печать страницы" and through "&Печать..." alike (pdfinfo reads the
// pages, and the file ends as a PDF ends). The failed print is the whole scheme zoomed in, tens
// of kilobytes: a refusal that large reaches Qt's PDF engine itself, not only the file's buffer,
// and spoiled every later print of the same printer.
TEST_F(RealCommandsTest, AFailedPrintLeavesTheNextPrintOfThePreviewWhole)
{
    WithoutAPrinter(window->Printer());
    // Six zoom-ins make the printed scheme large enough that a refused write reaches Qt's PDF
    // engine itself.
    for (int zoom = 0; zoom < 6; ++zoom)
        window->action("acZoomIn")->trigger();
    // The good file's name holds a space. The shell commands below quote it.
    const QString good = QString::fromStdString((dir.path() / "after failure.pdf").string());
    // pdfinfo's error output is merged into the checked text, so a broken PDF's complaint shows in
    // the message. The end marker is looked for in the last 64 bytes: a 20000-byte file is
    // searched from offset 19936, a file of 64 bytes or fewer from the start. The size is returned
    // for the caller's own check.
    const auto expectWholePdf = [&good](const char* what) {
        const std::string info = commandOutput("pdfinfo '" + good.toStdString() + "' 2>&1");
        EXPECT_NE(info.find("Pages:"), std::string::npos) << what << ": " << info;
        const std::string bytes = tevra::testing::readWholeFile(good.toStdString());
        EXPECT_NE(bytes.find("%%EOF", bytes.size() > 64 ? bytes.size() - 64 : 0), std::string::npos) << what;
        return bytes.size();
    };
    for (const gui::testing::UnwritablePrintFile& target : gui::testing::UnwritablePrintFiles(dir.path())) {
        // Failures in the loop name the target they belong to.
        SCOPED_TRACE(target.file.toStdString());
        ui.clear();
        whileModals(
            [&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                ASSERT_NE(form, nullptr) << modal.metaObject()->className();
                // Into the target with the file size limit at 0 where it is a file on disk.
                const auto limitFor = [&](const QString& file, std::optional<gui::testing::FileSizeLimit>& limit) {
                    if (file == target.file && target.takesNoByte) {
                        QFile::remove(target.file);
                        limit.emplace(0);
                    }
                };
                // "&Печать...": the file chosen in Qt's print dialog.
                const auto printAll = [&](const QString& file) {
                    const auto intoFile = [&](QWidget& dialog) { gui::testing::PrintIntoFileAsItIs(dialog, file); };
                    gui::testing::ModalAnswers answers({intoFile});
                    std::optional<gui::testing::FileSizeLimit> limit;
                    limitFor(file, limit);
                    form->PrintBtn->click();
                };
                // "Печать страницы" 1 straight to the printer's file.
                const auto printPage = [&](const QString& file) {
                    window->Printer().setOutputFileName(file);
                    ui.typeNext("1");
                    std::optional<gui::testing::FileSizeLimit> limit;
                    limitFor(file, limit);
                    form->Button1->click();
                };
                // Exactly the one failure message is expected. It is cleared so the next step's
                // check starts empty.
                const auto saysNotDone = [&] {
                    ASSERT_EQ(ui.shown().size(), 1u) << "the failure alone";
                    EXPECT_TRUE(ui.shown()[0].text.starts_with(gui::kPrintNotDoneMessage)) << ui.shown()[0].text;
                    ui.clear();
                };
                printAll(target.file);
                saysNotDone();
                printPage(good);
                // Google Test evaluates the streamed message only when the check fails, and then
                // the list has at least one entry to show.
                EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
                expectWholePdf("\"Печать страницы\" after a failed print");
                QFile::remove(good);

                printAll(target.file);
                saysNotDone();
                printAll(good);
                EXPECT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
                // The good print must be over 16 KiB. Only then has the PDF engine's own writing
                // been exercised after the failure.
                EXPECT_GT(expectWholePdf("\"&Печать...\" after a failed print"), 16u * 1024)
                    << "large enough to reach the PDF engine's own writing";
                QFile::remove(good);
                form->Button6->click();
            }});
    }
}

TEST_F(RealCommandsTest, PagePrintAsksBeforeReplacingTheLastPrint)
{
    const QString printed = QString::fromStdString((dir.path() / "page.pdf").string());
    window->Printer().setOutputFormat(QPrinter::PdfFormat);
    window->Printer().setOutputFileName(printed);
    // One page is printed through the preview, with page 1 queued for the fixture's input box.
    const auto printPageOne = [&] {
        whileModals([&] { window->action("acPreview")->trigger(); }, {[&](QWidget& modal) {
                        auto* form = dynamic_cast<gui::TRyPreviewFrm*>(&modal);
                        ASSERT_NE(form, nullptr) << modal.metaObject()->className();
                        ui.typeNext("1");
                        form->Button1->click(); // "Печать страницы"
                        form->Button6->click();
                    }});
    };
    printPageOne();
    ASSERT_TRUE(ui.shown().empty()) << ui.shown()[0].text;
    ASSERT_TRUE(QFile::exists(printed));
    // The earlier print is marked, so that a replacement shows: "Нет" keeps it.
    std::ofstream(printed.toStdString(), std::ios::app) << "earlier print";
    const std::string kept = tevra::testing::readWholeFile(printed.toStdString());
    // No keeps the earlier print. The file must stay byte for byte what was read before.
    ui.answerNext(MessageAnswer::No);
    printPageOne();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Question);
    // The question names the file about to be replaced.
    EXPECT_EQ(ui.shown()[0].text, gui::ReplacePrintFileQuestion(printed));
    EXPECT_EQ(tevra::testing::readWholeFile(printed.toStdString()), kept);
    // "Да" replaces it with the page.
    ui.clear();
    // Yes replaces the file. The result must be a readable PDF again.
    ui.answerNext(MessageAnswer::Yes);
    printPageOne();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_NE(tevra::testing::readWholeFile(printed.toStdString()), kept);
    EXPECT_NE(commandOutput("pdfinfo '" + printed.toStdString() + "'").find("Pages:"), std::string::npos);
}

TEST_F(RealCommandsTest, PrintSetUpChoosesThePrinterInQtsPrintDialog)
{
    WithoutAPrinter(window->Printer());
    const QString chosen = QString::fromStdString((dir.path() / "chosen.pdf").string());
    QString title;
    whileModals([&] { window->action("acPrintSetup")->trigger(); }, {[&](QWidget& modal) {
                    // The class name is joined to the title, so both the dialog kind and its
                    // caption are checked.
                    title = QString::fromUtf8(modal.metaObject()->className()) + " " + modal.windowTitle();
                    gui::testing::ShotIfAsked("editor_print_setup.png");
                    gui::testing::PrintIntoFile(modal, chosen);
                }});
    EXPECT_EQ(title, QStringLiteral("QPrintDialog Параметры принтера")) << "the printer's set-up, not the page's";
    // The file chosen in the dialog becomes the printer's output file.
    EXPECT_EQ(window->Printer().outputFileName(), chosen);
}

// --- export ----------------------------------------------------------------------------------------------------------

TEST_F(RealCommandsTest, ExportWritesADxfThatEzdxfAuditsClean)
{
    // The program's own save dialog, answered as a user answers it.
    TfrmMain program(dir.path() / "second.stg");
    // A second main window is built on a path in the test directory. The demo scheme is opened in
    // it, so its export meets the program's own save dialog.
    program.show();
    program.OpenSchemePath((demoDir() / "DEMO").string());
    ASSERT_NE(program.ActiveEditorWindow(), nullptr);
    const fs::path target = dir.path() / "demo-export.dxf";
    QString title;
    QString proposed;
    // The real QFileDialog is expected. Its title and the proposed file are recorded before the
    // name is typed in.
    whileModals([&] { program.menuItem("mnExportToDXF")->trigger(); }, {[&](QWidget& modal) {
                    auto* dialog = qobject_cast<QFileDialog*>(&modal);
                    ASSERT_NE(dialog, nullptr) << modal.metaObject()->className();
                    title = dialog->windowTitle();
                    proposed = dialog->selectedFiles().value(0);
                    takeShot(modal, QStringLiteral("real_dxf_save_dialog.png"));
                    // The name typed into the dialog's name field, then "Save".
                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromStdString(target.string()));
                    // Accepting takes the typed name, as the dialog's Save button does.
                    static_cast<QDialog*>(dialog)->accept();
                }});
    EXPECT_EQ(title, QStringLiteral("Сохранить как.."));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("DEMO.dxf"))) << proposed.toStdString();
    ASSERT_TRUE(fs::exists(target));
    // The file is read with ezdxf as CP1251, audited, and the number of audit errors and of
    // modelspace entities is printed.
    const std::string audit =
        commandOutput(python() +
                      " -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1], encoding='cp1251'); a=d.audit(); "
                      "print('errors', len(a.errors)); print('entities', len(d.modelspace()))\" '" +
                      target.string() + "'");
    EXPECT_NE(audit.find("errors 0"), std::string::npos) << audit;
    // "entities 0" followed by a newline matches only an empty modelspace. A count such as 10 does
    // not contain it.
    EXPECT_EQ(audit.find("entities 0\n"), std::string::npos) << audit;

    // The tool bar's drop-down item runs the same command.
    fs::remove(target);
    int asked = 0;
    // The fixture window's save dialog is replaced by a lambda that checks the title and filter
    // and returns the target. It also counts how often it is asked.
    window->saveFileDialog = [&](const QString& t, const QString&,
                                 const QString& filter) -> std::optional<std::string> {
        ++asked;
        EXPECT_EQ(t, QStringLiteral("Сохранить как.."));
        EXPECT_TRUE(filter.contains(QStringLiteral("*.dxf")));
        return target.string();
    };
    window->menuItem("popExportDXF")->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(fs::exists(target));
}

// --- fragments ---------------------------------------------------------------------------------------------------

TEST_F(RealCommandsTest, AFragmentOfTheDemoLandsInANewSchemeWithItsTables)
{
    // The demo's objects saved as a fragment file.
    DShape& demo = editor->Shape();
    // The first three non-null objects of the demo are selected. They become the fragment's
    // content.
    int selectedObjects = 0;
    for (DEntity* entity : demo.layer(kLayerObjects).entities())
        if (entity != nullptr && selectedObjects < 3) {
            entity->SetSelected(demo, true);
            ++selectedObjects;
        }
    ASSERT_EQ(selectedObjects, 3);
    const fs::path fragmentFile = dir.path() / "part.wgrf";
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return fragmentFile.string();
    };
    // Updating the actions enables fragment saving for the new selection.
    window->UpdateActions();
    window->action("acStdSaveFragment")->trigger();
    ASSERT_TRUE(fs::exists(fragmentFile)) << firstMessage();

    // A new scheme in a folder of its own, saved as a scheme file.
    fs::create_directory(dir.path() / "new");
    // The new scheme takes the default answers. Only its file name, without extension, is set into
    // its own folder.
    exchange::TCreateStructure answers = exchange::NewSchemeDefaults();
    answers.fileName = (dir.path() / "new" / "NET").string();
    TfrmEdMain* target = TfrmEdMain::CreateScheme(*window, answers, testing::testScreen());
    ASSERT_NE(target, nullptr);
    // The new window is handed to the main window, so it becomes the active editor the insertion
    // acts on.
    window->AddEditorWindow(target);
    QApplication::processEvents();
    ui.clear();
    // Not yet saved: the insertion refuses.
    window->action("acInsertFragment")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Вставить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Вставка невозможна.\nНеобходимо сохранить текущую схему");
    window->action("acStdSave")->trigger();
    ASSERT_TRUE(fs::exists(dir.path() / "new" / "NET.wgrf"));
    ui.clear();

    QString filter;
    // The open dialog is replaced. The filter it was offered is kept and the fragment file is
    // returned.
    window->openFileDialog = [&](const QString& title, const QString& f) -> std::optional<std::string> {
        EXPECT_EQ(title, QStringLiteral("Вставить фрагмент"));
        filter = f;
        return fragmentFile.string();
    };
    window->action("acInsertFragment")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_TRUE(filter.contains(QStringLiteral("*.wgrf")) && filter.contains(QStringLiteral("*.dxf")));
    DShape& shape = target->Shape();
    // After the file is read, the fragment is the entity being created. That entity follows the
    // mouse until placed.
    auto* fragment = dynamic_cast<DInsertedFragment*>(shape.creation().entity());
    ASSERT_NE(fragment, nullptr) << "the fragment follows the mouse";
    EXPECT_EQ(window->CurrentToolNumber(), 1) << "the objects tool places it";

    // Enter drops it; a second Enter asks for its layers, and they join the scheme.
    QTest::keyClick(target->frmPaint()->PaintBox(), Qt::Key_Return);
    ASSERT_EQ(shape.creation().entity(), nullptr);
    ASSERT_EQ(shape.SelectedCount(), 1);
    std::string layerDialog;
    // The lambda that answers the dialog is queued before exec(), so it runs in the dialog's own
    // event loop. If the layer button does not close the dialog, the test fails and the dialog is
    // rejected, so exec() still returns.
    window->runDialog = [&](QDialog& dialog) {
        layerDialog = dialog.metaObject()->className();
        QTimer::singleShot(0, [&dialog] {
            takeShot(dialog, QStringLiteral("real_fragment_layers.png"));
            if (auto* layers = qobject_cast<TfrmInsertFragment*>(&dialog))
                layers->BitBtn1()->click();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the layer choice refused: ";
                dialog.reject();
            }
        });
        return dialog.exec() == QDialog::Accepted;
    };
    QTest::keyClick(target->frmPaint()->PaintBox(), Qt::Key_Return);
    // The hook captures this test's locals by reference. It is removed as soon as the dialog is
    // done.
    window->runDialog = nullptr;
    EXPECT_EQ(layerDialog, "tevra::app::TfrmInsertFragment");
    // The merged entities are drawn at once, under their selection, as "Обновить" (F4) draws them,
    // and the select tool is the current tool.
    QApplication::processEvents();
    QWidget* box = target->frmPaint()->PaintBox();
    // The box is grabbed before and after a refresh. Equal pictures show the merged entities were
    // already drawn without waiting for a repaint.
    const QImage afterMerge = box->grab().toImage();
    takeShot(*target, QStringLiteral("real_fragment_merged.png"));
    target->menuItem("mnRefresh")->trigger();
    EXPECT_TRUE(afterMerge == box->grab().toImage()) << "the merged fragment waited for a repaint";
    EXPECT_EQ(window->CurrentTool(), window->action("acSelect"));
    EXPECT_GT(shape.SelectedCount(), 0);
    // The layer menu counts what the scheme holds: the inserted fragment is gone from its layer.
    QMenu* layers = target->menu("mnLayers");
    layers->popup(QPoint(0, 0));
    QApplication::processEvents();
    for (QAction* item : layers->actions()) {
        // The insertion layer's item must show a count of 0 and be disabled. The fragment entity
        // no longer lies on that layer.
        if (item->data().toInt() == kLayerInsertions && !item->isSeparator()) {
            EXPECT_TRUE(item->text().endsWith(QStringLiteral("[0]"))) << item->text().toStdString();
            EXPECT_FALSE(item->isEnabled());
        }
    }
    layers->hide();
    int merged = 0;
    std::vector<int64_t> ids;
    // Live objects are counted and their ids collected. The count must equal the three objects
    // saved into the fragment.
    for (DEntity* entity : shape.layer(kLayerObjects).entities())
        if (entity != nullptr && !entity->testState(kStateRemoved)) {
            ++merged;
            ids.push_back(entity->params().EntityID);
        }
    EXPECT_EQ(merged, selectedObjects);

    // Saved, the new scheme's entity table holds a record for each merged object (python3-dbfread).
    window->action("acStdSave")->trigger();
    // dbfread reads the saved entity table as code page 866 and prints every ENTITYID, separated
    // by spaces.
    const std::string listed = commandOutput(python() +
                                             " -c \"import dbfread,sys; print(' '.join(r['ENTITYID'].strip() for r in "
                                             "dbfread.DBF(sys.argv[1], encoding='cp866')))\" '" +
                                             (dir.path() / "new" / "NET.dbf").string() + "'");
    // Each merged object's id must occur in that list.
    for (int64_t id : ids)
        EXPECT_NE(listed.find(std::to_string(id)), std::string::npos) << id << " not in " << listed;
}

TEST_F(RealCommandsTest, ImportDropDownAsksTheScaleFactorThroughTheProgramsInputBox)
{
    const auto services = programServices();
    const fs::path drawing = writeDxf("lines.dxf");
    // The import dialog is filled with the drawing and the library and then counts as accepted.
    // Any other dialog counts as refused.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmImportDlg*>(&d);
        if (dialog == nullptr)
            return false;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Импорт DXF"));
        dialog->edImportFileName()->setText(QString::fromStdString(drawing.string()));
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        return true;
    };
    // The number of editor windows is taken before, to show that the import adds exactly one.
    const size_t before = window->EditorWindows().size();
    QString caption;
    whileModals([&] { window->menuItem("popImportDXF")->trigger(); }, {[&](QWidget& modal) {
                    auto* box = qobject_cast<QInputDialog*>(&modal);
                    ASSERT_NE(box, nullptr) << modal.metaObject()->className();
                    caption = box->windowTitle();
                    // A factor of 2 is typed into the scale prompt before it is accepted.
                    box->setTextValue(QStringLiteral("2"));
                    takeShot(modal, QStringLiteral("real_scale_prompt.png"));
                    box->accept();
                }});
    window->runDialog = nullptr;
    EXPECT_EQ(caption, QStringLiteral("Масштабный множитель"));
    ASSERT_EQ(window->EditorWindows().size(), before + 1);
    TfrmEdMain* imported = window->ActiveEditorWindow();
    EXPECT_EQ(imported->windowTitle().toStdString(), drawing.string()) << "captioned with the drawing";
    const std::vector<DEntity*> all = imported->Shape().allEntities();
    ASSERT_EQ(all.size(), 1u);
    // Every coordinate is doubled: (1, 2) becomes (2, 4) and (11, 7) becomes (22, 14).
    EXPECT_EQ(all[0]->vertices(), (PointArray{{2, 4}, {22, 14}})) << "every coordinate times 2";
    // The imported scheme counts as changed and not yet saved.
    EXPECT_EQ(imported->Changed, 1);
}

// The demo exported again over its earlier export while the disk refuses the new one part-way (a
// file size limit below the drawing's size, as a full disk refuses it): the failure is said and
// the earlier drawing stays byte for byte, with no piece of the new one beside it.
TEST_F(RealCommandsTest, AnExportTheDiskRefusesLeavesTheEarlierExportAsItWas)
{
    const fs::path target = dir.path() / "DEMO.dxf";
    // Every save dialog answers with the same target, so the second export goes over the first
    // one.
    window->saveFileDialog = [&](const QString&, const QString&, const QString&) -> std::optional<std::string> {
        return target.string();
    };
    window->menuItem("mnExportToDXF")->trigger();
    ASSERT_TRUE(ui.shown().empty()) << firstMessage();
    const std::string before = tevra::testing::readWholeFile(target);
    // The first export is over 16 KiB. The 16 KiB limit below therefore stops the second export
    // part-way.
    ASSERT_GT(before.size(), 16u * 1024) << "the demo's drawing";
    // Entries of the test directory are counted. Any file left beside the target would raise the
    // count.
    const auto entries = [&] { return std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()); };
    const auto entriesBefore = entries();

    {
        // The limit holds only for this block. It is lifted before the checks read the files.
        const gui::testing::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.active());
        window->menuItem("mnExportToDXF")->trigger();
    }
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    // The message names the target file in full.
    EXPECT_EQ(ui.shown()[0].text, "Произошла ошибка в процессе экспорта схемы в файл " + target.string());
    const std::string after = tevra::testing::readWholeFile(target);
    EXPECT_TRUE(after == before) << "the earlier drawing, " << before.size() << " bytes, is now " << after.size();
    EXPECT_EQ(entries(), entriesBefore) << "no temporary left beside it";
}

// The demo exported under the name the dialog proposes, <scheme>.dxf beside the scheme, then
// imported: the import asks before it takes the name of the scheme that is there and goes to the
// first free name; neither the import nor Ctrl+S touches a byte of the scheme beside it. Refused,
// the import makes nothing.
TEST_F(RealCommandsTest, ADrawingImportedBesideItsSchemeLeavesTheSchemeAsItWas)
{
    fs::path proposed;
    // The lambda keeps the name the dialog proposes and accepts it unchanged.
    window->saveFileDialog = [&](const QString&, const QString& fileName,
                                 const QString&) -> std::optional<std::string> {
        proposed = fileName.toStdString();
        return proposed.string();
    };
    window->menuItem("mnExportToDXF")->trigger();
    ASSERT_EQ(proposed, demoDir() / "DEMO.dxf");
    ASSERT_TRUE(fs::exists(proposed));
    // The demo is closed, so the import that follows cannot act on its open window.
    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->EditorWindows().empty()) << firstMessage();

    // Every file of the scheme as it lies on the disk.
    auto schemeFiles = [&] {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(demoDir()))
            if (entry.path().filename().string().starts_with("DEMO") && entry.path().extension() != ".dxf") {
                std::ifstream file(entry.path(), std::ios::binary);
                files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(file), {}};
            }
        return files;
    };
    const std::map<std::string, std::string> before = schemeFiles();
    ASSERT_TRUE(before.count("DEMO.wgrf") && before.count("DEMOoid.dbf") && before.count("DEMObui.dbf"));

    const auto services = programServices();
    // The import dialog is filled with the exported drawing and the library. Any other dialog is
    // refused.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmImportDlg*>(&d);
        if (dialog == nullptr)
            return false;
        dialog->edImportFileName()->setText(QString::fromStdString(proposed.string()));
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        return true;
    };
    QString question;
    // Builds an answer that clicks the given button of a message box and keeps its text. A picture
    // is taken only when the answer is Yes.
    auto answerQuestion = [&](QMessageBox::StandardButton button) {
        return [&question, button](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            ASSERT_NE(box, nullptr) << modal.metaObject()->className();
            question = box->text();
            if (button == QMessageBox::Yes)
                takeShot(modal, QStringLiteral("real_dxf_import_beside_scheme.png"));
            box->button(button)->click();
        };
    };
    // Scale 1 keeps the drawing's coordinates as they are.
    auto scalePrompt = [](QWidget& modal) {
        auto* box = qobject_cast<QInputDialog*>(&modal);
        ASSERT_NE(box, nullptr) << modal.metaObject()->className();
        box->setTextValue(QStringLiteral("1"));
        box->accept();
    };

    // Refused: no window, nothing written.
    whileModals([&] { window->menuItem("mnImportDXF")->trigger(); }, {answerQuestion(QMessageBox::No)});
    EXPECT_TRUE(window->EditorWindows().empty());
    const std::string asked = question.toStdString();
    // The question names both the existing scheme and the first free name it offers instead.
    EXPECT_NE(asked.find("Схема " + (demoDir() / "DEMO").string() + ".wgrf уже существует."), std::string::npos)
        << asked;
    EXPECT_NE(asked.find("Импортировать чертеж в новую схему " + (demoDir() / "DEMO1").string() + ".wgrf?"),
              std::string::npos)
        << asked;

    // Agreed: a scheme of its own, saved with Ctrl+S beside the demo.
    whileModals([&] { window->menuItem("mnImportDXF")->trigger(); }, {answerQuestion(QMessageBox::Yes), scalePrompt});
    window->runDialog = nullptr;
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    TfrmEdMain* imported = window->ActiveEditorWindow();
    // The scheme takes the free name, without extension.
    EXPECT_EQ(imported->FileName, (demoDir() / "DEMO1").string());
    EXPECT_FALSE(imported->Shape().allEntities().empty());
    // The title names the scheme the user agreed to, before and after the save, never the demo.
    const std::string importedTitle = (demoDir() / "DEMO1.wgrf").string();
    EXPECT_EQ(imported->windowTitle().toStdString(), importedTitle);
    window->action("acStdSave")->trigger(); // Ctrl+S
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(demoDir() / "DEMO1.wgrf"));
    EXPECT_TRUE(fs::exists(demoDir() / "DEMO1oid.dbf"));
    // After the save the scheme counts as unchanged, and its title still names the new scheme.
    EXPECT_EQ(imported->Changed, 0) << "saved";
    EXPECT_EQ(imported->windowTitle().toStdString(), importedTitle);

    const std::map<std::string, std::string> after = schemeFiles();
    // Every file the demo had before the import must still exist with the same bytes.
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
}

TEST_F(RealCommandsTest, ImportDropDownDosItemOpensTheDosFileDialog)
{
    QString title;
    // Returning no file stands for a cancelled dialog. Only the title is checked.
    window->openFileDialog = [&](const QString& t, const QString&) -> std::optional<std::string> {
        title = t;
        return std::nullopt;
    };
    window->menuItem("popImportDOS")->trigger();
    EXPECT_EQ(title, QStringLiteral("Импорт"));
}

TEST_F(RealCommandsTest, AnUnreadableLibraryMakesNoWindowFromADrawing)
{
    {
        // The stream is closed at the end of the block, so the file is complete before the import
        // reads it.
        std::ofstream(dir.path() / "BROKEN.CML", std::ios::binary) << "not a library";
    }
    const fs::path drawing = writeDxf("lines.dxf");
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmImportDlg*>(&d);
        if (dialog == nullptr)
            return false;
        dialog->edImportFileName()->setText(QString::fromStdString(drawing.string()));
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("BROKEN.CML"));
        // The lambda reports acceptance only if the combo box took the broken library's name.
        return dialog->cmbCmlName()->currentText() == QStringLiteral("BROKEN.CML");
    };
    const size_t before = window->EditorWindows().size();
    window->menuItem("mnImportDXF")->trigger();
    window->runDialog = nullptr;
    // The window count is unchanged: no window is made from the drawing.
    EXPECT_EQ(window->EditorWindows().size(), before);
    ASSERT_FALSE(ui.shown().empty()) << "the library reader says why";
    // No scale prompt is asked either, since the drawing gets no window.
    EXPECT_TRUE(ui.asked().empty()) << "nothing is asked for a drawing that gets no window";
}

TEST_F(RealCommandsTest, ControlledInsertionOfADrawingPlacesIt)
{
    // The main window is put in controlled mode before the DXF insertion is triggered.
    window->SetControlledMode();
    const fs::path drawing = writeDxf("lines.dxf");
    // The insertion offers only DXF files, under the fragment insertion title.
    window->openFileDialog = [&](const QString& title, const QString& filter) -> std::optional<std::string> {
        EXPECT_EQ(title, QStringLiteral("Вставить фрагмент"));
        EXPECT_EQ(filter, QStringLiteral("Autocad DXF (*.dxf)"));
        return drawing.string();
    };
    // Factor 1 is queued for the fixture's scale prompt.
    ui.typeNext("1");
    window->menuItem("popTevraInsertDXF")->trigger();
    EXPECT_NE(dynamic_cast<DInsertedFragment*>(editor->Shape().creation().entity()), nullptr);
    // The scale is the one thing asked.
    ASSERT_EQ(ui.asked().size(), 1u);
    EXPECT_EQ(ui.asked()[0].caption, "Масштабный множитель");
}

TEST_F(RealCommandsTest, ControlledInsertionOfAListedSchemePlacesItOrAsksForItsConversion)
{
    // The product's scheme list: the demo, and a scheme never converted to a scheme file.
    SetTevraDir(dir.path().string() + "/");
    {
        // A table with the built-in layout named "objects" is made, with two rows: the demo and a
        // scheme named OLD. The table is released at the end of the block.
        const schema::Table& layout = *schema::Schema::builtin().find("objects");
        auto table = product::create_table(layout, (dir.path() / "objects").string(), false);
        for (const std::string code : {"DEMO", "OLD"})
            product::append_record(*table, layout, {{"FILENAME", code}, {"COMMENT", "Схема " + code}}, false, "row");
    }
    window->SetControlledMode();
    // The lambda selects this row of the scheme list and accepts. The row is changed between the
    // two insertions.
    int row = 0;
    std::vector<std::string> titles;
    window->runDialog = [&](QDialog& d) {
        titles.push_back(d.windowTitle().toStdString());
        auto* list = qobject_cast<TfrmOpen_Scheme*>(&d);
        if (list == nullptr)
            return false;
        list->DBGrid()->selectRow(row);
        return true;
    };
    // Row 0 is the demo. It is inserted without any message and follows the mouse.
    window->menuItem("mnTevraInsertWGRF")->trigger();
    EXPECT_TRUE(ui.shown().empty()) << firstMessage();
    EXPECT_NE(dynamic_cast<DInsertedFragment*>(editor->Shape().creation().entity()), nullptr)
        << "the demo follows the mouse";
    // Row 1 has no scheme file. The insertion refuses and asks for its conversion.
    row = 1;
    window->menuItem("popTevraInsertWGRF")->trigger();
    window->runDialog = nullptr;
    // Both triggers show the same list dialog under the same title.
    EXPECT_EQ(titles, (std::vector<std::string>{"Вставить фрагмент", "Вставить фрагмент"}));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Вставить фрагмент");
    EXPECT_EQ(ui.shown()[0].text, "Вставка невозможна.\nНеобходимо конвертировать схему <OLD> в формат WGRF");
}

// --- the database check --------------------------------------------------------------------------------------

TEST_F(RealCommandsTest, DatabaseCheckPutsBackARemovedEntityRecord)
{
    // The demo closed, one record of its entity table removed for good, the demo opened again.
    window->menuItem("mnCloseScheme")->trigger();
    // The demo's window is gone before its table is changed on disk.
    ASSERT_TRUE(window->EditorWindows().empty());
    // The program's table cache keeps a closed scheme's tables open; the pack below, standing for
    // another program removing the record, needs the table to itself.
    storage::ProgramTableCache().FreeTableCache();
    std::string removedId;
    {
        // The demo's entity table is opened and moved to record 1. The id found there is kept,
        // trimmed of blanks.
        auto table = dbf::Table::open((demoDir() / "DEMO.dbf").string());
        ASSERT_NE(table, nullptr);
        const int field = table->field_index("EntityID");
        ASSERT_GE(field, 0);
        ASSERT_EQ(table->go(1), dbf::ErrorCode::Ok);
        removedId = storage::TrimBlanks(table->field_text(field));
        // The record is marked deleted and the table packed, so it is really gone from the file.
        ASSERT_EQ(table->set_deleted(true), dbf::ErrorCode::Ok);
        ASSERT_EQ(table->pack(), dbf::ErrorCode::Ok);
    }
    // dbfread counts the records that have the removed id and a status of 0 or 1. A count of 1
    // means the check put the record back.
    const auto count = [&] {
        return commandOutput(python() +
                             " -c \"import dbfread,sys; print(sum(1 for r in dbfread.DBF(sys.argv[1]) if "
                             "r['ENTITYID'].strip()==sys.argv[2] and r['STATUS'] in (0,1)))\" '" +
                             (demoDir() / "DEMO.dbf").string() + "' " + removedId);
    };
    ASSERT_EQ(count(), "0\n");
    // The demo is opened again. The fixture's editor is pointed at the new window because the old
    // one is closed.
    window->OpenSchemePath((demoDir() / "DEMO").string());
    editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr);

    const auto services = programServices();
    std::vector<QString> boxes;
    // Two message boxes are expected in order: the warning that the check cannot be undone,
    // answered Yes, and the check's report, answered Ok.
    whileModals([&] { editor->menuItem("mnDatabaseValidation")->trigger(); },
                {[&](QWidget& modal) {
                     auto* box = qobject_cast<QMessageBox*>(&modal);
                     ASSERT_NE(box, nullptr);
                     boxes.push_back(box->windowTitle() + QStringLiteral(": ") + box->text());
                     takeShot(modal, QStringLiteral("real_database_check_question.png"));
                     box->button(QMessageBox::Yes)->click();
                 },
                 [&](QWidget& modal) {
                     auto* box = qobject_cast<QMessageBox*>(&modal);
                     ASSERT_NE(box, nullptr);
                     boxes.push_back(box->windowTitle() + QStringLiteral(": ") + box->text());
                     box->button(QMessageBox::Ok)->click();
                 }});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], QStringLiteral("Проверка баз данных: Откат назад будет невозможен.\r\nПродолжить?"));
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("Проверка: "))) << boxes[1].toStdString();
    // The check's result reaches the table only once the scheme is saved.
    window->action("acStdSave")->trigger();
    EXPECT_EQ(count(), "1\n") << "the record of the entity is back";
}

// --- colour, texts, work area ------------------------------------------------------------------------------

TEST_F(RealCommandsTest, ChangeColourIsUndoneAndRedoneAndAsksBeforeClosing)
{
    DEntity* pipe = firstOn(kLayerPipes);
    ASSERT_NE(pipe, nullptr);
    // The chosen colour always differs from the pipe's colour: a pipe already at 0x0000FF gets
    // 0x00FF00, any other pipe gets 0x0000FF.
    const Colour before = pipe->params().penColour;
    const Colour chosen = before == 0x0000FF ? 0x00FF00 : 0x0000FF;
    pipe->SetSelected(editor->Shape(), true);
    window->SetCurrentColor(static_cast<int32_t>(chosen));
    // The colour command is enabled only after the actions are updated for the selection.
    window->UpdateActions();
    ASSERT_TRUE(window->action("acChangeColor")->isEnabled());
    window->action("acChangeColor")->trigger();
    EXPECT_EQ(pipe->params().penColour, chosen);

    // Closing a window whose only change is the colour asks; Cancel keeps it open.
    ui.answerNext(MessageAnswer::Cancel);
    window->menuItem("mnCloseScheme")->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    // The close question offers Yes, No and Cancel.
    EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(window->EditorWindows().size(), 1u);

    // Undo and redo become enabled only after each update. Both must restore the colour.
    window->UpdateActions();
    ASSERT_TRUE(window->action("acUndo")->isEnabled());
    window->action("acUndo")->trigger();
    EXPECT_EQ(pipe->params().penColour, before);
    window->UpdateActions();
    ASSERT_TRUE(window->action("acRedo")->isEnabled());
    window->action("acRedo")->trigger();
    EXPECT_EQ(pipe->params().penColour, chosen);
    // The editor window's own item does the same.
    pipe->SetSelected(editor->Shape(), true);
    // The editor window's own item is given the original colour. Undoing it brings back the colour
    // set by the redo.
    window->SetCurrentColor(static_cast<int32_t>(before));
    window->UpdateActions(); // as the main window's timer does
    editor->menuItem("mnChangeColor")->trigger();
    EXPECT_EQ(pipe->params().penColour, before);
    window->UpdateActions();
    window->action("acUndo")->trigger();
    EXPECT_EQ(pipe->params().penColour, chosen);
}

TEST_F(RealCommandsTest, CaptionTextsChangeTogetherAfterTheWarning)
{
    std::vector<DText*> captions;
    // Text entities are gathered from layers 8 to 11.
    for (int layer : {8, 9, 10, 11})
        for (DEntity* entity : editor->Shape().layer(layer).entities())
            if (auto* text = dynamic_cast<DText*>(entity))
                captions.push_back(text);
    // More than two texts are needed, so that a change applied to all of them is shown.
    ASSERT_GT(captions.size(), 2u);
    std::vector<int16_t> heights;
    std::vector<uint8_t> anchors;
    // Heights and anchors are recorded beforehand. The height must change for every text, and each
    // anchor must stay.
    for (DText* text : captions) {
        heights.push_back(text->textParams().height);
        anchors.push_back(text->textParams().anchor);
    }
    int shown = 0;
    bool readOnly = false;
    // The lambda answers the text dialog. It notes whether the sample is read-only, sets height 31
    // and confirms. Any other dialog fails the test.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmTextParams*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return false;
        ++shown;
        readOnly = dialog->memoText()->isReadOnly();
        dialog->seHeight()->setValue(31);
        dialog->BitBtn1()->click();
        return true;
    };
    // No to the warning changes nothing.
    ui.answerNext(MessageAnswer::No);
    editor->menuItem("mnObjText")->trigger();
    EXPECT_EQ(captions[0]->textParams().height, heights[0]);
    EXPECT_EQ(editor->Changed, 0);
    ui.answerNext(MessageAnswer::Yes);
    editor->menuItem("mnObjText")->trigger();
    window->runDialog = nullptr;
    // The dialog ran once per trigger, two in all, and each trigger asked one question.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(readOnly) << "the sample line is not edited";
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].caption, "Изменение параметров текста");
    EXPECT_EQ(ui.shown()[1].buttons, MessageButtons::YesNo);
    // Every text now has height 31, while keeping its own anchor.
    for (size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(captions[i]->textParams().height, 31);
        EXPECT_EQ(captions[i]->textParams().anchor, anchors[i]) << "the anchor stays each text's own";
    }
    EXPECT_EQ(editor->Changed, 1);
    // The scheme is changed, yet the group change leaves nothing to undo in the history.
    EXPECT_FALSE(editor->History().CanUndo());
}

TEST_F(RealCommandsTest, GroupTextChangeWithoutTextsShowsNothing)
{
    // The demo has no texts of its own on the primitives layer: nothing is asked.
    bool any = false;
    // The case rests on layer 3 holding no text entity. Otherwise the premise fails.
    for (DEntity* entity : editor->Shape().layer(3).entities())
        any = any || dynamic_cast<DText*>(entity) != nullptr;
    ASSERT_FALSE(any) << "the demo has texts on layer 3: the case needs a scheme without";
    // Any dialog fails the test. The command must neither show a dialog nor ask a question.
    window->runDialog = [&](QDialog&) {
        ADD_FAILURE() << "no dialog expected";
        return false;
    };
    editor->menuItem("mnGeoText")->trigger();
    window->runDialog = nullptr;
    EXPECT_TRUE(ui.shown().empty());
}

TEST_F(RealCommandsTest, WorkAreaMovesATrackbarOutsideItsNewRangeToTheMiddle)
{
    QSlider* horz = editor->frmPaint()->scbrHorz();
    QSlider* vert = editor->frmPaint()->scbrVert();
    // The view at the left end of the range; the new range ends at the drawing's left edge.
    horz->setValue(horz->minimum());
    const int keptVertical = vert->value();
    WorkAreaBounds content{};
    // The dialog's extent sliders are moved to the drawing's own left and right, as a user drags
    // them.
    window->runDialog = [&](QDialog& d) {
        auto* dialog = dynamic_cast<TfrmShapeExtent*>(&d);
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr)
            return false;
        content = dialog->Content;
        // The trackbars of the dialog moved as the user moves them.
        dialog->scbrHorzMin()->setValue(content.left);
        dialog->scbrHorzMax()->setValue(content.right);
        return true;
    };
    window->action("acShapeExtent")->trigger();
    window->runDialog = nullptr;
    // The editor's sliders use 1000 steps for each unit of the dialog's extent.
    ASSERT_GT(content.left * 1000, -400000) << "the demo's drawing does not reach the old left end";
    EXPECT_EQ(horz->minimum(), content.left * 1000);
    EXPECT_EQ(horz->maximum(), content.right * 1000);
    // The new value is the range's middle, with integer division. A left of 10 and a right of 50
    // give 10000 + 40000 / 2 = 30000.
    EXPECT_EQ(horz->value(), content.left * 1000 + (content.right - content.left) * 1000 / 2) << "moved to the middle";
    EXPECT_EQ(vert->value(), keptVertical) << "a position inside its range stays";
}

// --- the error list ------------------------------------------------------------------------------------------------

TEST_F(RealCommandsTest, CaptionExpressionErrorsShowInTheErrorWindowAtTheFirstPaint)
{
    // The caption descriptions are copied and given one expression that cannot be evaluated. They
    // are then written back under the demo's name.
    exchange::ResTextDescriptions file = editor->Session().Captions();
    ASSERT_NE(file.SectionTextDescription, nullptr);
    file.SectionTextDescription->expressions = {"F_NO_SUCH+"};
    ASSERT_TRUE(exchange::WriteResTextFile(file, (demoDir() / "DEMO").string()));
    // The demo is closed, so reopening it reads the changed descriptions.
    window->menuItem("mnCloseScheme")->trigger();
    ASSERT_TRUE(window->EditorWindows().empty());

    QString title;
    QString text;
    // Opening the scheme must show no plain message box. The error window is made with the editor
    // window but shown later.
    whileModals(
        [&] {
            window->OpenSchemePath((demoDir() / "DEMO").string());
            EXPECT_TRUE(ui.shown().empty()) << "no plain box while the window is made: " << firstMessage();
            ASSERT_NE(window->ActiveEditorWindow(), nullptr);
            EXPECT_NE(window->ActiveEditorWindow()->ErrorWindow(), nullptr) << "made with the window, shown later";
            // The error window shows at the window's first paint, which a busy machine brings late.
            static_cast<void>(QTest::qWaitFor([&] { return !title.isEmpty(); }, 120000));
        },
        {[&](QWidget& modal) {
            // The answer records the window's title and, when it is the error window, the error
            // text.
            title = modal.windowTitle();
            if (auto* errors = qobject_cast<TfrmErrMessages*>(&modal))
                text = errors->memoErrors()->toPlainText();
            takeShot(modal, QStringLiteral("real_error_window.png"));
            modal.close();
        }});
    EXPECT_EQ(title, QStringLiteral("Ошибки"));
    EXPECT_EQ(text, QStringLiteral("Ошибка в выражении для надписи над участком: F_NO_SUCH+"));
    // Once shown and closed, the error window is no longer held by the editor window.
    EXPECT_EQ(window->ActiveEditorWindow()->ErrorWindow(), nullptr) << "freed once shown";
}

} // namespace
} // namespace tevra::app
