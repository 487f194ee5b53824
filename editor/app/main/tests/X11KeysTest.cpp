// The editor's keys on a real X server (Xvfb), with the key presses and clicks a user makes sent
// by xdotool through the server: "Закрыть" (F8) closes a scheme opened through "Открыть" or made
// through "Создать", after the scheme menu was looked into and the canvas clicked, and "Выход"
// (F10) ends the program; after the search box or a card closes, the numeric + and − and the
// arrow keys reach the scheme window without a click; a value out of range typed into a card and
// followed by Escape gives one box, which has the keyboard, and the card stays open on the field;
// a card and "О программе" are fixed dialogs whose only title button is the close button; the heat
// source's card tells the X server one size as its least and largest (no resizing, also when it
// shows its detailed form); the program started on a scheme takes keys before any click and after
// its scheme menu was closed with Esc, and says nothing of an ambiguous shortcut. Run by
// tools/testsupport/run_under_xvfb.sh without a window manager and with openbox (TEVRA_X11_WM
// names it). Pictures of the screen go to build/test-output/app/ (and to TEVRA_SHOTS_DIR when it
// is set).
#include "X11WindowFixture.h"

#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/dialogs/SmallDialogs.h"
#include "editor/cards/dataaware/DBEdit.h"
#include "editor/cards/pos/CardPos.h"
#include "editor/cards/tk/CardTK.h"
#include "gui/ui/QtUiServices.h"

#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <thread>
#include <sstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using model::DEntity;
using testing::allowedActions;
using testing::commandOutput;
using testing::screenShot;
using testing::waitForTheWindowManager;
using tevra::testing::clickAt;
using tevra::testing::pressKeys;
using tevra::testing::xdotool;

// The X window that has the keyboard focus, as the server says.
unsigned long focusedXWindow()
{
    return std::strtoul(commandOutput("xdotool getwindowfocus 2>/dev/null").c_str(), nullptr, 10);
}

// Whether the X server gives the keyboard to a window of the process: a key pressed now goes to it.
bool processHasKeyboard(const std::string& pid)
{
    const unsigned long focused = focusedXWindow();
    std::istringstream windows(commandOutput("xdotool search --pid " + pid + " 2>/dev/null"));
    for (unsigned long window = 0; windows >> window;)
        if (window == focused)
            return true;
    return false;
}

// Whether the window tells the window manager (its _MOTIF_WM_HINTS: flags, functions,
// decorations) that it may be minimised or maximised. Openbox draws a minimise button on every
// dialog whatever it is told; other window managers follow these hints.
bool offersToMinimiseOrMaximise(const QWidget& window)
{
    const std::string hints =
        commandOutput("xprop -id " + std::to_string(window.winId()) + " -notype _MOTIF_WM_HINTS 2>/dev/null");
    const size_t equal = hints.find('=');
    if (equal == std::string::npos)
        return true;
    // xprop prints the numbers in hexadecimal or decimal, separated by commas.
    unsigned long values[3] = {0, 0, 0};
    std::istringstream list(hints.substr(equal + 1));
    std::string number;
    for (unsigned long& value : values)
        if (std::getline(list, number, ','))
            value = std::strtoul(number.c_str(), nullptr, 0);
    constexpr unsigned long kFunctionsGiven = 1, kDecorationsGiven = 2;
    constexpr unsigned long kFunctionMinimise = 8, kFunctionMaximise = 16, kFunctionAll = 1;
    constexpr unsigned long kDecorationMinimise = 32, kDecorationMaximise = 64, kDecorationAll = 1;
    const bool functions = !(values[0] & kFunctionsGiven) || (values[1] & kFunctionAll) ||
                           (values[1] & (kFunctionMinimise | kFunctionMaximise));
    const bool decorations = !(values[0] & kDecorationsGiven) || (values[2] & kDecorationAll) ||
                             (values[2] & (kDecorationMinimise | kDecorationMaximise));
    return functions || decorations;
}

// The least and largest sizes a window tells the window manager (its WM_NORMAL_HINTS as xprop
// prints them); empty sizes where it names none.
std::pair<QSize, QSize> sizeHintsOf(const QWidget& window)
{
    const std::string hints =
        commandOutput("xprop -id " + std::to_string(window.winId()) + " WM_NORMAL_HINTS 2>/dev/null");
    const auto sizeAfter = [&hints](const char* what) {
        std::smatch match;
        const std::regex pattern(std::string(what) + R"( size: (\d+) by (\d+))");
        return std::regex_search(hints, match, pattern) ? QSize(std::stoi(match[1]), std::stoi(match[2])) : QSize();
    };
    return {sizeAfter("minimum"), sizeAfter("maximum")};
}

// The message boxes on the screen.
int visibleMessageBoxes()
{
    int boxes = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible())
            ++boxes;
    return boxes;
}

class X11KeysTest : public testing::X11WindowFixture {
protected:
    // The scheme menu opened with a click on its title.
    QMenu* openSchemeMenu()
    {
        QMenuBar* bar = window->menuBar();
        QMenu* scheme = window->menu("mnScheme");
        clickAt(bar->mapToGlobal(bar->actionGeometry(scheme->menuAction()).center()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return scheme->isVisible(); }, 60000)) << "the scheme menu did not open";
        return scheme;
    }
    // A click on an item of an open menu.
    void chooseItem(QMenu& menu, QAction* item) { clickAt(menu.mapToGlobal(menu.actionGeometry(item).center())); }
    // Answers the next modal dialog of the class with `answer` once it shows.
    template <class Dialog>
    void answerNextDialog(std::function<void(Dialog&)> answer)
    {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                poll->stop();
                poll->deleteLater();
                EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, 60000)) << "the dialog did not take the keyboard";
                answer(*dialog);
            }
        });
        poll->start(50);
    }
};

TEST_F(X11KeysTest, TheCloseKeyClosesASchemeOpenedOrMadeThroughTheMenuAndTheExitKeyEndsTheProgram)
{
    QtUiServices boxes(window.get());
    ScopedUiServices real(boxes);
    SetTevraDir(dir.path().string() + "/");
    const QString demo = QString::fromStdString((demoDir() / "DEMO.wgrf").string());
    fs::create_directory(dir.path() / "nets");
    struct Way {
        const char* name;
        const char* item;
        std::function<void()> answer;
    };
    // The file and new-scheme dialogs are answered through the window's hooks; the menus, the
    // clicks and the keys are the real ones.
    window->openFileDialog = [demo](const QString&, const QString&) -> std::optional<std::string> {
        return demo.toStdString();
    };
    const std::string nets = (dir.path() / "nets").string();
    window->runDialog = [nets](QDialog& d) {
        auto* dialog = qobject_cast<TfrmNewSchemeDlg*>(&d);
        if (dialog == nullptr)
            return false;
        dialog->SetDirectory(nets);
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog->OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    const Way ways[] = {
        {"\"Открыть\"", "mnOpenScheme", [] {}},
        {"\"Создать\"", "mnNewScheme", [] {}},
    };
    // The scheme opened from the command line closes with F8.
    clickCanvas();
    pressKeys("F8");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->EditorWindows().empty(); }, 60000));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The menu looked into and left, then the command chosen in it.
        openSchemeMenu();
        pressKeys("Escape");
        QMenu* scheme = openSchemeMenu();
        way.answer();
        chooseItem(*scheme, window->menuItem(way.item));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->EditorWindows().size() == 1; }, 60000));
        clickCanvas();
        screenShot(std::string("x11_before_f8_") + way.item);
        pressKeys("F8");
        // A new scheme asks whether to save it; the answer is no.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return window->EditorWindows().empty() ||
                       qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            },
            60000))
            << "F8 neither closed the scheme nor asked";
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->EditorWindows().empty(); }, 60000)) << "F8 left it open";
        for (TfrmEdMain* left : window->EditorWindows())
            left->parentWidget()->close();
    }
    // F10 ends the program: the main window closes.
    window->OpenSchemePath((demoDir() / "DEMO").string());
    clickCanvas();
    pressKeys("F10");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 60000)) << "F10 did not close the program";
}

TEST_F(X11KeysTest, KeysReachTheSchemeWindowAfterADialogCloses)
{
    QtUiServices boxes(window.get());
    ScopedUiServices real(boxes);
    QSlider* horizontal = editor->frmPaint()->scbrHorz();
    DEntity* boiler = object("Котельная");
    ASSERT_NE(boiler, nullptr);
    clickCanvas();
    struct Step {
        const char* name;
        std::function<void()> openAndClose; // a modal dialog shows and is closed
    };
    const Step steps[] = {
        {"the search box",
         [&] {
             answerNextDialog<QInputDialog>([](QInputDialog& box) {
                 box.setTextValue(QStringLiteral("Котельная"));
                 box.accept();
             });
             editor->menuItem("mnSearchNaim")->trigger();
         }},
        {"a card closed with Escape",
         [&] {
             window->action("acCard")->trigger();
             const QPoint at = pointOn(*boiler);
             bool cardShown = false;
             auto* poll = new QTimer(window.get());
             QObject::connect(poll, &QTimer::timeout, poll, [poll, &cardShown] {
                 // Escape goes to the card once it has the keyboard.
                 if (QWidget* card = QApplication::activeModalWidget(); card != nullptr && card->isActiveWindow()) {
                     cardShown = true;
                     poll->stop();
                     poll->deleteLater();
                     pressKeys("Escape");
                 }
             });
             poll->start(100);
             clickAt(editor->frmPaint()->PaintBox()->mapToGlobal(at));
             EXPECT_TRUE(
                 QTest::qWaitFor([&] { return cardShown && QApplication::activeModalWidget() == nullptr; }, 60000))
                 << "the card did not open and close";
             window->action("acSelect")->trigger();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.openAndClose();
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
        // The keys are pressed once the scheme's window has the keyboard back.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000)) << "the window did not take the keyboard back";
        screenShot(std::string("x11_after_dialog_") + (step.name[0] == 't' ? "search" : "card"));
        const double zoom = editor->Shape().view().scale().Zoom;
        pressKeys("KP_Add");
        EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Shape().view().scale().Zoom > zoom; }, 60000))
            << "numeric + did not zoom in";
        pressKeys("KP_Subtract");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return std::abs(editor->Shape().view().scale().Zoom - zoom) < zoom * 1e-9; }, 60000))
            << "numeric - did not zoom out";
        const int position = horizontal->value();
        pressKeys("Right");
        EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal->value() != position; }, 60000))
            << "the right arrow did not scroll";
    }
}

// A value out of its range typed into the node card's elevation, then Escape without leaving the
// field, all through the X server: one range box, captioned with the field's label, with the
// keyboard (Enter closes it); then the card is still open with the focus on the field, and
// Escape closes it. The card asks for no minimise or maximise button and cannot be maximised.
TEST_F(X11KeysTest, ARefusedValueAtEscapeGivesOneBoxWithTheKeyboardAndKeepsTheCard)
{
    QtUiServices boxes(window.get());
    ScopedUiServices real(boxes);
    DEntity* node = object("ТК-3");
    ASSERT_NE(node, nullptr);
    window->action("acCard")->trigger();
    const QPoint at = editor->frmPaint()->PaintBox()->mapToGlobal(pointOn(*node));

    // The steps run from a timer: the card and the box each run a modal loop of their own.
    enum class Step { CardShown, BoxShown, BoxClosed, Done };
    Step step = Step::CardShown;
    bool busy = false;
    cards::TfrmCardTK* card = nullptr;
    int boxesShown = 0;
    QString boxCaption;
    QString boxText;
    bool boxHasKeyboard = false;
    bool cardStayed = false;
    bool fieldFocused = false;
    std::string cardActions;
    bool cardOffersMore = true;
    auto* poll = new QTimer(window.get());
    QObject::connect(poll, &QTimer::timeout, poll, [&] {
        if (busy)
            return;
        busy = true;
        QWidget* modal = QApplication::activeModalWidget();
        switch (step) {
        case Step::CardShown:
            card = qobject_cast<cards::TfrmCardTK*>(modal);
            if (card != nullptr && card->isActiveWindow()) {
                waitForTheWindowManager(*card);
                cardActions = allowedActions(*card);
                cardOffersMore = offersToMinimiseOrMaximise(*card);
                screenShot("x11_card_title");
                clickAt(card->dbeGeo_Otm->mapToGlobal(card->dbeGeo_Otm->rect().center()));
                pressKeys("ctrl+a");
                xdotool("type --delay 50 5000");
                pressKeys("Escape");
                step = Step::BoxShown;
            }
            break;
        case Step::BoxShown:
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                // A second box came when the focus the first box took wrote the typed value once
                // more: the boxes are counted once the first has taken the keyboard.
                boxHasKeyboard = QTest::qWaitFor([&] { return focusedXWindow() == box->winId(); }, 60000);
                QCoreApplication::processEvents();
                box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boxesShown = visibleMessageBoxes();
                boxCaption = box->windowTitle();
                boxText = box->text();
                screenShot("x11_card_range_box");
                pressKeys("Return");
                step = Step::BoxClosed;
            }
            break;
        case Step::BoxClosed:
            if (modal == card && visibleMessageBoxes() == 0) {
                // The card has the keyboard back before its focused field is looked at.
                static_cast<void>(QTest::qWaitFor([&] { return card->isActiveWindow(); }, 60000));
                cardStayed = card->isVisible();
                fieldFocused = QApplication::focusWidget() == card->dbeGeo_Otm;
                screenShot("x11_card_after_range_box");
                pressKeys("Escape");
                step = Step::Done;
            }
            break;
        case Step::Done:
            break;
        }
        busy = false;
    });
    poll->start(100);
    clickAt(at);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return step == Step::Done && QApplication::activeModalWidget() == nullptr; }, 60000))
        << "the card did not go through the steps (" << static_cast<int>(step) << ")";
    poll->stop();
    poll->deleteLater();
    window->action("acSelect")->trigger();

    EXPECT_EQ(boxesShown, 1);
    EXPECT_EQ(boxCaption, QStringLiteral("Геодезическая отметка"));
    EXPECT_EQ(boxText, QStringLiteral("Допустимый диапазон от -100 до 3000."));
    EXPECT_TRUE(boxHasKeyboard) << "the box has not the keyboard";
    EXPECT_TRUE(cardStayed) << "the card closed without the value";
    EXPECT_TRUE(fieldFocused) << "the field has not the focus";
    EXPECT_FALSE(cardOffersMore) << "the card asks for minimise or maximise buttons";
    EXPECT_EQ(cardActions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << cardActions;
}

// "О программе" is a fixed dialog: it asks the window manager for no minimise or maximise button,
// and it cannot be maximised.
TEST_F(X11KeysTest, TheAboutBoxOffersToCloseOnly)
{
    TfrmAbout about(window.get());
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    waitForTheWindowManager(about);
    const std::string actions = allowedActions(about);
    const bool offersMore = offersToMinimiseOrMaximise(about);
    screenShot("x11_about_title");
    about.close();
    EXPECT_FALSE(offersMore) << "the box asks for minimise or maximise buttons";
    EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(about.minimumSize(), about.maximumSize()) << "the box is not of a fixed size";
}

// The heat source's card, which used to keep its width only, tells the X server one size as its
// least and largest, in the simple and in the detailed form; a window manager offers neither
// resizing nor maximising it.
TEST_F(X11KeysTest, TheHeatSourceCardCannotBeResized)
{
    QtUiServices boxes(window.get());
    ScopedUiServices real(boxes);
    DEntity* source = object("Котельная");
    ASSERT_NE(source, nullptr);
    std::pair<QSize, QSize> simple, detailed;
    QSize simpleSize, detailedSize;
    std::string simpleActions, detailedActions;
    const testing::Shown shown = cardToolOn(*source, [&](QWidget& card) {
        auto* pos = qobject_cast<cards::TfrmCardPOS*>(&card);
        ASSERT_NE(pos, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
        waitForTheWindowManager(card);
        simple = sizeHintsOf(card);
        simpleSize = card.size();
        simpleActions = allowedActions(card);
        pos->cmbSP_INF->choose(1); // "Детал."
        // The detailed form is measured once the server holds hints other than the simple form's.
        EXPECT_TRUE(QTest::qWaitFor([&] { return sizeHintsOf(card) != simple; }, 60000))
            << "the detailed form told the server no new size";
        detailed = sizeHintsOf(card);
        detailedSize = card.size();
        detailedActions = allowedActions(card);
        screenShot("x11_heat_source_card_detailed");
        pos->cmbSP_INF->choose(0);
    });
    ASSERT_TRUE(shown.shown);
    EXPECT_EQ(simple.first, simpleSize);
    EXPECT_EQ(simple.second, simpleSize);
    EXPECT_EQ(detailed.first, detailedSize);
    EXPECT_EQ(detailed.second, detailedSize);
    EXPECT_GT(detailedSize.height(), simpleSize.height());
    for (const std::string& actions : {simpleActions, detailedActions}) {
        EXPECT_EQ(actions.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << actions;
        EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
    }
}

// The windows the X server shows of a process.
int visibleWindowsOf(const std::string& pid)
{
    std::istringstream windows(commandOutput("xdotool search --onlyvisible --pid " + pid + " 2>/dev/null"));
    int count = 0;
    for (unsigned long window = 0; windows >> window;)
        ++count;
    return count;
}

// The program started on a scheme as the user starts it (`Tevraed Project/DEMO/DEMO.wgrf`, a
// copy of the product directory), and then Ctrl+S pressed on the keyboard before any click: the
// scheme is saved. Without a window manager nobody gives a new window the keyboard; the program
// takes it itself. Then the scheme menu opened from the keyboard (Alt, Down) and closed with Esc,
// and Ctrl+S again: saved again, and the program's error output says nothing of a key that two
// of its actions answer.
TEST_F(X11KeysTest, TheProgramStartedOnASchemeTakesKeysBeforeAnyClick)
{
    const fs::path product = dir.path() / "started";
    fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", product, fs::copy_options::recursive);
    fs::copy_file(fs::path(TEVRA_BINARY_DIR) / "bin" / "Tevraed", product / "Tevraed");
    const fs::path scheme = product / "Project" / "DEMO" / "DEMO.wgrf";
    const fs::file_time_type written = fs::last_write_time(scheme);
    // Keep the pointer off the editor's windows: a key then goes where the keyboard focus is.
    xdotool("mousemove 0 0");
    QProcess editor;
    editor.setWorkingDirectory(QString::fromStdString(product.string()));
    editor.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    editor.start(QString::fromStdString((product / "Tevraed").string()), {QStringLiteral("Project/DEMO/DEMO.wgrf")});
    ASSERT_TRUE(editor.waitForStarted(20000));
    const std::string pid = std::to_string(editor.processId());
    // Its window is up once the server shows one of the process with the scheme in its title.
    const bool up = QTest::qWaitFor(
        [&] {
            return !commandOutput("xdotool search --onlyvisible --pid " + pid + " --name DEMO 2>/dev/null").empty();
        },
        60000);
    // Keys go where the server sends them: the key is pressed once the program holds the keyboard.
    const bool keyboard = up && QTest::qWaitFor([&] { return processHasKeyboard(pid); }, 60000);
    screenShot("x11_started_before_keys");
    pressKeys("ctrl+s");
    const bool saved = keyboard && QTest::qWaitFor([&] { return fs::last_write_time(scheme) != written; }, 60000);
    screenShot("x11_started_after_ctrl_s");
    const int windows = visibleWindowsOf(pid);
    pressKeys("alt Down");
    const bool menuShown = saved && QTest::qWaitFor([&] { return visibleWindowsOf(pid) > windows; }, 60000);
    screenShot("x11_started_scheme_menu");
    pressKeys("Escape");
    const bool menuClosed = menuShown && QTest::qWaitFor([&] { return visibleWindowsOf(pid) == windows; }, 60000);
    const fs::file_time_type savedBefore = fs::last_write_time(scheme);
    pressKeys("ctrl+s");
    const bool savedAfterMenu =
        menuClosed && QTest::qWaitFor([&] { return fs::last_write_time(scheme) != savedBefore; }, 60000);
    editor.terminate();
    if (!editor.waitForFinished(10000)) {
        editor.kill();
        editor.waitForFinished(10000);
    }
    const QByteArray errors = editor.readAllStandardError();
    std::fputs(errors.constData(), stderr);
    ASSERT_TRUE(up) << "the editor's window did not show";
    ASSERT_TRUE(keyboard) << "the editor's window did not take the keyboard";
    EXPECT_TRUE(saved) << "Ctrl+S before any click saved nothing";
    EXPECT_TRUE(menuShown) << "Alt and Down did not open the scheme menu";
    EXPECT_TRUE(savedAfterMenu) << "Ctrl+S after the scheme menu was closed with Esc saved nothing";
    EXPECT_FALSE(errors.contains(tevra::testing::kAmbiguousShortcutWarning))
        << "the editor said: " << errors.constData();
}

} // namespace
} // namespace tevra::app
