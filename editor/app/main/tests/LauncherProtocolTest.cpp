// The editor's side of the launcher protocol, with a controller endpoint on a real local socket
// in this process: connect and its reply, copy-data only from the connected controller, the
// controlled mode an open request leaves, the scheme name and the product directory.
#include "AppTestSupport.h"

#include "editor/app/main/program/LauncherProtocol.h"
#include "gui/protocol/LauncherServer.h"
#include "gui/ui/QtUiServices.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SocketPaths.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QMenuBar>
#include <QPointer>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace tevra::app {
namespace {

using ipc::Message;
using protocol::ProtocolIds;
using testing::MainWindowFixture;

class LauncherProtocolTest : public MainWindowFixture {
protected:
    static constexpr uint32_t kEditorThread = 0x6E000001u;
    static constexpr uint32_t kEditorWindow = 0x6E000002u;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Each test process owns a block of 128 endpoint numbers, so the extra endpoints a test
        // opens (the controller's number plus a few) never meet those of a test running beside it.
        controllerNumber = 0x7D000000u + (static_cast<uint32_t>(getpid()) % 0x100000u) * 128u;
        controller = std::make_unique<ipc::MessageEndpoint>(controllerNumber);
        ASSERT_TRUE(controller->Listen());
        controller->SetHandler([this](const Message& m) {
            received.push_back(m);
            return 0u;
        });
        launcher = std::make_unique<EditorLauncher>(*window, kEditorThread, kEditorWindow);
    }

    Message copyData(uint32_t sender, uint32_t kind, const std::string& text) const
    {
        return Message{ipc::kCopyDataMessage, sender, kind, text};
    }
    uint32_t connect()
    {
        return launcher->HandleLauncherMessage(Message{ProtocolIds().connect, kEditorThread, controllerNumber, {}});
    }

    // A send as another program makes it: a frame on a socket of its own, waiting for the
    // answer with the socket's blocking calls (this runs on a thread without an event loop).
    static std::optional<uint32_t> sendFromOtherProgram(uint32_t target, const Message& message, int timeoutMs)
    {
        QLocalSocket socket;
        socket.connectToServer(ipc::EndpointSocketPath(target));
        if (!socket.waitForConnected(timeoutMs))
            return std::nullopt;
        const std::string frame = ipc::EncodeFrame(message);
        socket.write(frame.data(), static_cast<qint64>(frame.size()));
        if (!socket.waitForBytesWritten(timeoutMs))
            return std::nullopt;
        QByteArray answer;
        QElapsedTimer clock;
        clock.start();
        while (answer.size() < static_cast<qsizetype>(ipc::kAckSize) && clock.elapsed() < timeoutMs) {
            if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(100))
                answer += socket.readAll();
            else if (socket.state() != QLocalSocket::ConnectedState)
                break;
        }
        if (answer.size() < static_cast<qsizetype>(ipc::kAckSize))
            return std::nullopt;
        return ipc::DecodeAck(std::string_view(answer.constData(), ipc::kAckSize));
    }

    // Runs the event loop until `done` holds; generous, for a busy machine.
    template <typename Done>
    static bool waitFor(Done done, int timeoutMs = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    uint32_t controllerNumber = 0;
    std::unique_ptr<ipc::MessageEndpoint> controller;
    std::vector<Message> received;
    std::unique_ptr<EditorLauncher> launcher;
};

TEST_F(LauncherProtocolTest, ConnectIsAnsweredWithTheEditorsWindowOnlyForItsThreadId)
{
    for (uint32_t wparam : {kEditorThread + 1, kEditorThread | 0x80000000u, 0u}) {
        EXPECT_EQ(launcher->HandleLauncherMessage(Message{ProtocolIds().connect, wparam, controllerNumber, {}}), 0u);
    }
    EXPECT_TRUE(received.empty()) << "a wrong thread id gets no reply";
    EXPECT_EQ(launcher->ControllerWindow(), 0u);

    EXPECT_EQ(connect(), kMessageHandled);
    EXPECT_EQ(launcher->ControllerWindow(), controllerNumber);
    ASSERT_EQ(received.size(), 1u) << "the reply arrives before the connect is handled";
    EXPECT_EQ(received[0], (Message{ProtocolIds().connect, kEditorWindow, 0, {}}));
}

TEST_F(LauncherProtocolTest, CopyDataBeforeAConnectOrFromAnotherWindowIsIgnored)
{
    SetTevraDir("/before/");
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().setTevra, "/product/")), 0u);
    EXPECT_EQ(GetTevraDir(), "/before/");
    ASSERT_EQ(connect(), kMessageHandled);
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(controllerNumber + 1, ProtocolIds().setTevra, "/other/")), 0u);
    EXPECT_EQ(GetTevraDir(), "/before/");
    EXPECT_FALSE(window->Controlled());

    // The product directory; the text ends at its first zero byte.
    EXPECT_EQ(launcher->HandleLauncherMessage(
                  copyData(controllerNumber, ProtocolIds().setTevra, std::string("/opt/tevra/\0junk", 16))),
              kMessageHandled);
    EXPECT_EQ(GetTevraDir(), "/opt/tevra/");
    EXPECT_FALSE(window->Controlled()) << "copy-data SetTvra only hands over the directory";
}

TEST_F(LauncherProtocolTest, RestoreMaximisesAndTheOpenPathMessageDropsTheExtension)
{
    window->showMinimized();
    EXPECT_EQ(launcher->HandleLauncherMessage(Message{ProtocolIds().restore, 0, 0, {}}), kMessageHandled);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_FALSE(window->isMinimized());

    const std::string path = dir.path().string() + "/Сеть.grf";
    EXPECT_EQ(launcher->HandleLauncherMessage(Message{WM_OPENSCHEMEPATH, 0, 0, path + std::string(1, '\0')}),
              kMessageHandled);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Схема " + dir.path().string() + "/Сеть.wgrf не существует");
    EXPECT_FALSE(window->Controlled()) << "opening by path keeps the mode";
}

TEST_F(LauncherProtocolTest, PlainSetTvraSwitchesToControlledMode)
{
    EXPECT_EQ(launcher->HandleLauncherMessage(Message{ProtocolIds().setTevra, 0, 0, {}}), kMessageHandled);
    EXPECT_TRUE(window->Controlled());
}

TEST_F(LauncherProtocolTest, OpenRequestLeavesTheControllerInChargeEvenForAMissingScheme)
{
    addSchemeWindow();
    window->show();
    ASSERT_EQ(connect(), kMessageHandled);
    const std::string base = dir.path().string() + "/00007";
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().openScheme, base)),
              kMessageHandled);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Схема " + base + ".wgrf не существует");
    EXPECT_TRUE(window->Controlled());
    EXPECT_TRUE(window->ToolBars()[0]->isHidden());
    EXPECT_FALSE(window->ToolBars()[1]->isHidden());
    EXPECT_FALSE(window->menuItem("mnTevraChoiceScheme")->isVisible());
    EXPECT_FALSE(window->menuItem("mnCloseScheme")->isVisible());
    EXPECT_FALSE(window->action("acTevraOpen")->isEnabled());
    window->UpdateActions();
    EXPECT_FALSE(window->action("acTevraOpen")->isEnabled()) << "disabled for good";

    // The first scheme window's close box is greyed (what it does: CloseBoxOfTheControllersScheme...).
    QMdiSubWindow* first = window->mdiArea()->subWindowList(QMdiArea::CreationOrder).first();
    bool closeFound = false;
    for (QAction* item : first->systemMenu()->actions()) {
        if (item->shortcut() == QKeySequence::Close) {
            closeFound = true;
            EXPECT_FALSE(item->isEnabled());
        }
    }
    EXPECT_TRUE(closeFound);
}

TEST_F(LauncherProtocolTest, SaveItemsAndTheirToolButtonsFollowOneRuleInControlledMode)
{
    struct Case {
        const char* name;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"a plain SetTvra, no scheme window",
         [&] {
             launcher->HandleLauncherMessage(Message{ProtocolIds().setTevra, 0, 0, {}});
         }},
        {"an open request, nothing selected",
         [&] {
             addSchemeWindow();
             ASSERT_EQ(connect(), kMessageHandled);
             launcher->HandleLauncherMessage(
                 copyData(controllerNumber, ProtocolIds().openScheme, dir.path().string() + "/00007"));
         }},
    };
    const std::pair<const char*, const char*> bound[] = {{"mnSave", "acStdSave"},
                                                         {"mnTevraSaveFragment", "acTevraSaveFragment"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.reset();
        window = std::make_unique<TfrmMain>(dir.path() / "Tevraed.stg");
        window->SetStandaloneMode();
        window->show();
        launcher = std::make_unique<EditorLauncher>(*window, kEditorThread, kEditorWindow);
        c.enter();
        ui.clear();
        for (const auto& [item, action] : bound) {
            SCOPED_TRACE(item);
            QToolButton* button = nullptr;
            for (QToolBar* bar : window->ToolBars())
                if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(window->action(action))))
                    if (bar->isVisibleTo(window.get()))
                        button = b;
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(window->menuItem(item)->isVisible());
            EXPECT_EQ(window->menuItem(item)->isEnabled(), button->isEnabled());
            EXPECT_EQ(window->menuItem(item)->isEnabled(), window->action(action)->isEnabled());
        }
        // Saving a fragment needs a selection; saving needs a window.
        EXPECT_FALSE(window->menuItem("mnTevraSaveFragment")->isEnabled());
        EXPECT_EQ(window->menuItem("mnSave")->isEnabled(), !window->EditorWindows().empty());
    }
}

TEST_F(LauncherProtocolTest, TheControllersSchemeKeepsItsTitleWhenSaved)
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path scheme = dir.path() / "Project" / "DEMO" / "DEMO.wgrf";
    ASSERT_TRUE(fs::exists(scheme));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_EQ(connect(), kMessageHandled);
    launcher->HandleLauncherMessage(
        copyData(controllerNumber, ProtocolIds().openScheme, (dir.path() / "Project" / "DEMO" / "DEMO").string()));
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
    // "Сеть" in CP1251, the controller's code page.
    launcher->HandleLauncherMessage(
        copyData(controllerNumber, ProtocolIds().getName, std::string("\xD1\xE5\xF2\xFC", 4)));
    ASSERT_EQ(editor->windowTitle().toStdString(), "Сеть.wgrf");
    editor->Changed = 1;
    fs::remove(scheme);
    QTest::keyClick(editor->frmPaint()->PaintBox(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(scheme)) << "Ctrl+S saved the scheme under its own file";
    EXPECT_EQ(editor->windowTitle().toStdString(), "Сеть.wgrf");
    EXPECT_EQ(editor->FileName, scheme.string());
}

// The place of a title bar's or the maximised buttons' close button, as the window's style lays
// them out.
QRect titleBarCloseButton(QMdiSubWindow& sub)
{
    QStyleOptionTitleBar option;
    option.initFrom(&sub);
    option.titleBarFlags = sub.windowFlags();
    option.titleBarState = sub.windowState();
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, sub.width(), sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &sub));
    return sub.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, &sub);
}

QWidget* maximisedButtons(TfrmMain& main)
{
    for (QWidget* child : main.menuBar()->findChildren<QWidget*>())
        if (QByteArray(child->metaObject()->className()) == "QMdi::ControllerWidget" && child->isVisible())
            return child;
    return nullptr;
}

QRect maximisedCloseButton(QWidget& buttons, QMdiArea& area)
{
    QStyleOptionComplex option;
    option.initFrom(&buttons);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    return buttons.style()->subControlRect(QStyle::CC_MdiControls, &option, QStyle::SC_MdiCloseButton, &area);
}

TEST_F(LauncherProtocolTest, TheCloseBoxOfTheControllersSchemeIsGreyedAndClosesNothing)
{
    TfrmEdMain* editor = addSchemeWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QPointer<QMdiSubWindow> first = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isMaximized());
    QWidget* buttons = maximisedButtons(*window);
    ASSERT_NE(buttons, nullptr) << "a maximised scheme shows its buttons at the menu bar's end";
    const QRect closeAtBar = maximisedCloseButton(*buttons, *window->mdiArea());
    const QImage barBefore = buttons->grab().toImage();
    barBefore.save(testing::testOutputPath(QStringLiteral("standalone_maximised_buttons.png")));

    ASSERT_EQ(connect(), kMessageHandled);
    launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().openScheme, dir.path().string() + "/x"));
    ui.clear();
    QApplication::processEvents();

    // Maximised: the close button at the menu bar's end is drawn otherwise (greyed) and a click on
    // it closes nothing; the buttons beside it are drawn as before.
    buttons = maximisedButtons(*window);
    ASSERT_NE(buttons, nullptr);
    const QImage barAfter = buttons->grab().toImage();
    ASSERT_EQ(barAfter.size(), barBefore.size());
    EXPECT_NE(barAfter.copy(closeAtBar), barBefore.copy(closeAtBar)) << "the close button is not greyed";
    const QRect others(0, 0, closeAtBar.left(), barAfter.height());
    EXPECT_EQ(barAfter.copy(others), barBefore.copy(others));
    barAfter.save(testing::testOutputPath(QStringLiteral("controlled_maximised_buttons.png")));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, closeAtBar.center());
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(window->EditorWindows().size(), 1u);

    // Restored: the title bar's close button and Ctrl+F4 close nothing either.
    first->showNormal();
    QApplication::processEvents();
    first->grab().save(testing::testOutputPath(QStringLiteral("controlled_restored_title_bar.png")));
    QTest::mouseClick(first, Qt::LeftButton, {}, titleBarCloseButton(*first).center());
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull());
    QTest::keyClick(first, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(window->EditorWindows().size(), 1u);
    EXPECT_TRUE(first->isVisible());

    // The program's end still closes it.
    ui.answerNext(MessageAnswer::No);
    EXPECT_TRUE(window->close());
    QApplication::processEvents();
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

TEST_F(LauncherProtocolTest, SchemeNameRenamesOnlyTheActiveWindow)
{
    ASSERT_EQ(connect(), kMessageHandled);
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().getName, "Сеть")),
              kMessageHandled);
    EXPECT_TRUE(window->EditorWindows().empty());

    TfrmEdMain* first = addSchemeWindow(false);
    TfrmEdMain* second = addSchemeWindow(false);
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    // The title arrives in the ANSI code page: "Сеть" in CP1251, cut at its zero byte.
    const std::string ansi = std::string("\xD1\xE5\xF2\xFC", 4) + std::string("\0tail", 5);
    launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().getName, ansi));
    EXPECT_EQ(second->windowTitle().toStdString(), "Сеть.wgrf");
    EXPECT_EQ(first->windowTitle().toStdString(), "Новая схема");
}

TEST_F(LauncherProtocolTest, ASecondControllerTakesOverAndTheFirstIsNoLongerHeard)
{
    ASSERT_EQ(connect(), kMessageHandled);
    const uint32_t second = controllerNumber + 7;
    ipc::MessageEndpoint other(second);
    ASSERT_TRUE(other.Listen());
    std::vector<Message> otherReceived;
    other.SetHandler([&](const Message& m) {
        otherReceived.push_back(m);
        return 0u;
    });
    EXPECT_EQ(launcher->HandleLauncherMessage(Message{ProtocolIds().connect, kEditorThread, second, {}}),
              kMessageHandled);
    EXPECT_EQ(otherReceived.size(), 1u);
    EXPECT_EQ(launcher->ControllerWindow(), second);
    SetTevraDir("/kept/");
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(controllerNumber, ProtocolIds().setTevra, "/first/")), 0u);
    EXPECT_EQ(GetTevraDir(), "/kept/");
    EXPECT_EQ(launcher->HandleLauncherMessage(copyData(second, ProtocolIds().setTevra, "/second/")), kMessageHandled);
    EXPECT_EQ(GetTevraDir(), "/second/");
}

TEST_F(LauncherProtocolTest, MessagesThroughTheEditorsOwnEndpoint)
{
    // The editor's endpoint as the program opens it, reached by a send from the controller side.
    const uint32_t editorNumber = controllerNumber + 100;
    EditorLauncher served(*window, editorNumber, editorNumber);
    protocol::LauncherServer endpoint(
        editorNumber, [&served](const Message& m) { return served.HandleLauncherMessage(m); },
        [&served](const Message& m) { return served.AnswerFor(m); });
    ASSERT_TRUE(endpoint.Listen());

    EXPECT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, Message{ProtocolIds().connect, editorNumber, controllerNumber, {}}),
        std::optional<uint32_t>(kMessageHandled));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wparam, editorNumber);
    EXPECT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, copyData(controllerNumber, ProtocolIds().setTevra, "/via/socket/")),
        std::optional<uint32_t>(kMessageHandled));
    // Acted on from the event loop once the frame is answered.
    EXPECT_TRUE(waitFor([] { return GetTevraDir() == "/via/socket/"; }));
    EXPECT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, copyData(controllerNumber + 1, ProtocolIds().setTevra, "/other/")),
        std::optional<uint32_t>(0u))
        << "copy-data from another window is answered as not handled";
}

// An open request for a scheme that does not exist shows its box from the event loop; while that
// box is up, a second controller request on a real socket is answered, and its own box waits
// until the first one is closed instead of opening on top of it.
TEST_F(LauncherProtocolTest, ARequestIsAnsweredWhileTheBoxOfAnEarlierOneIsOpen)
{
    QtUiServices realBoxes(window.get());
    ScopedUiServices boxes{realBoxes};
    window->show();
    const uint32_t editorNumber = controllerNumber + 101;
    EditorLauncher served(*window, editorNumber, editorNumber);
    protocol::LauncherServer endpoint(
        editorNumber, [&served](const Message& m) { return served.HandleLauncherMessage(m); },
        [&served](const Message& m) { return served.AnswerFor(m); });
    ASSERT_TRUE(endpoint.Listen());
    ASSERT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, Message{ProtocolIds().connect, editorNumber, controllerNumber, {}}),
        std::optional<uint32_t>(kMessageHandled));

    // The controller sends from a thread of its own, as a program of its own would.
    struct Request {
        std::thread sender;
        std::atomic<bool> done{false};
        std::optional<uint32_t> result;
        int64_t elapsedMs = -1;
    };
    auto send = [&](Request& request, const std::string& base) {
        request.sender =
            std::thread([&request, editorNumber, message = copyData(controllerNumber, ProtocolIds().openScheme, base)] {
                QElapsedTimer clock;
                clock.start();
                request.result = sendFromOtherProgram(editorNumber, message, 30000);
                request.elapsedMs = clock.elapsed();
                request.done = true;
            });
    };
    auto openBoxes = [] {
        std::vector<QMessageBox*> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                open.push_back(box);
        return open;
    };
    const std::string missing = (dir.path() / "Missing1").string();
    const std::string alsoMissing = (dir.path() / "Missing2").string();

    // The test's steps run from a timer: the boxes run event loops of their own, in which the
    // timer still fires, so each step sees the boxes as a person would.
    Request first;
    Request second;
    QMessageBox* firstBox = nullptr;
    bool secondAnsweredWhileBoxUp = false;
    size_t boxesWhileFirstUp = 0;
    std::string firstText;
    std::string secondText;
    int step = 0;
    int settleTicks = 0;
    QEventLoop finished;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        const std::vector<QMessageBox*> open = openBoxes();
        if (step == 0 && first.done && open.size() == 1) {
            firstBox = open.front();
            firstText = firstBox->text().toStdString();
            send(second, alsoMissing);
            step = 1;
        } else if (step == 1 && second.done) {
            secondAnsweredWhileBoxUp = firstBox->isVisible();
            // For a person to look at: the main window with the box still up.
            window->grab().save(testing::testOutputPath(QStringLiteral("launcher_window_box_open.png")));
            firstBox->grab().save(testing::testOutputPath(QStringLiteral("launcher_box_open.png")));
            step = 2;
        } else if (step == 2 && ++settleTicks > 10) {
            boxesWhileFirstUp = open.size(); // the second box must not have opened over the first
            step = 3;
            QTest::mouseClick(firstBox->button(QMessageBox::Ok), Qt::LeftButton);
        } else if (step == 3 && open.size() == 1 && open.front()->text().toStdString() != firstText) {
            secondText = open.front()->text().toStdString();
            step = 4;
            QTest::mouseClick(open.front()->button(QMessageBox::Ok), Qt::LeftButton);
        } else if (step == 4 && open.empty()) {
            step = 5;
            finished.quit();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        for (QMessageBox* open : openBoxes())
            open->reject();
        finished.quit();
    });
    steps.start(20);
    giveUp.start(60000); // generous, for a busy machine
    send(first, missing);
    finished.exec();
    steps.stop();

    EXPECT_EQ(step, 5) << "the steps stopped at " << step;
    EXPECT_EQ(first.result, std::optional<uint32_t>(kMessageHandled)) << "answered before its box shows";
    EXPECT_EQ(firstText, "Схема " + missing + ".wgrf не существует");
    EXPECT_TRUE(secondAnsweredWhileBoxUp) << "the second request was answered while the first box was up";
    EXPECT_EQ(second.result, std::optional<uint32_t>(kMessageHandled));
    EXPECT_EQ(boxesWhileFirstUp, 1u) << "no second box over the first";
    EXPECT_EQ(secondText, "Схема " + alsoMissing + ".wgrf не существует");
    std::printf("second request answered in %lld ms while the first box was open\n",
                static_cast<long long>(second.elapsedMs));
    first.sender.join();
    second.sender.join();
}

// A request answered as accepted is done, whatever connects after it: controller A's open of a
// missing scheme shows its box; while it is up A renames the scheme (answered 1) and controller B
// connects (answered at once). When the box closes, A's rename is done as from A, the controller
// it was answered under, and B is the controller from then on.
TEST_F(LauncherProtocolTest, ARenameAnsweredBeforeAnotherControllerConnectsIsDone)
{
    QtUiServices realBoxes(window.get());
    ScopedUiServices boxes{realBoxes};
    TfrmEdMain* scheme = addSchemeWindow(false);
    const uint32_t editorNumber = controllerNumber + 102;
    EditorLauncher served(*window, editorNumber, editorNumber);
    protocol::LauncherServer endpoint(
        editorNumber, served.Link(), [&served](const Message& m) { return served.HandleLauncherMessage(m); },
        [&served](const Message& m) { return served.AnswerFor(m); });
    ASSERT_TRUE(endpoint.Listen());
    ASSERT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, Message{ProtocolIds().connect, editorNumber, controllerNumber, {}}),
        std::optional<uint32_t>(kMessageHandled));
    const uint32_t secondController = controllerNumber + 8;
    ipc::MessageEndpoint other(secondController);
    ASSERT_TRUE(other.Listen());
    other.SetHandler([](const Message&) { return 0u; });

    // Each request from a thread of its own, as from a program of its own; the test's steps run
    // from a timer, inside the box's event loop.
    struct Request {
        std::thread sender;
        std::atomic<bool> done{false};
        std::optional<uint32_t> result;
    };
    auto send = [&](Request& request, const Message& message) {
        request.sender = std::thread([&request, editorNumber, message] {
            request.result = sendFromOtherProgram(editorNumber, message, 30000);
            request.done = true;
        });
    };
    auto openBox = []() -> QMessageBox* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible())
                return box;
        return nullptr;
    };
    Request open;
    Request rename;
    Request takeOver;
    int step = 0;
    QEventLoop finished;
    QTimer steps;
    QObject::connect(&steps, &QTimer::timeout, [&] {
        QMessageBox* box = openBox();
        if (step == 0 && open.done && box != nullptr) {
            send(rename, copyData(controllerNumber, ProtocolIds().getName, "X1"));
            step = 1;
        } else if (step == 1 && rename.done) {
            send(takeOver, Message{ProtocolIds().connect, editorNumber, secondController, {}});
            step = 2;
        } else if (step == 2 && takeOver.done && box != nullptr) {
            step = 3;
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else if (step == 3 && box == nullptr && scheme->windowTitle().toStdString() == "X1.wgrf") {
            // The rename, the last request waiting behind the box, has been done.
            step = 4;
            finished.quit();
        }
    });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        if (QMessageBox* box = openBox())
            box->reject();
        finished.quit();
    });
    steps.start(20);
    giveUp.start(60000); // generous, for a busy machine
    send(open, copyData(controllerNumber, ProtocolIds().openScheme, (dir.path() / "Missing").string()));
    finished.exec();
    steps.stop();
    for (Request* request : {&open, &rename, &takeOver})
        if (request->sender.joinable())
            request->sender.join();

    EXPECT_EQ(step, 4) << "the steps stopped at " << step;
    EXPECT_EQ(open.result, std::optional<uint32_t>(kMessageHandled));
    EXPECT_EQ(rename.result, std::optional<uint32_t>(kMessageHandled)) << "answered while the box was up";
    EXPECT_EQ(takeOver.result, std::optional<uint32_t>(kMessageHandled));
    EXPECT_EQ(served.ControllerWindow(), secondController);
    EXPECT_EQ(scheme->windowTitle().toStdString(), "X1.wgrf") << "the rename answered 1 was done";
    // From now on the second controller alone is heard.
    EXPECT_EQ(ipc::MessageEndpoint::Send(editorNumber, copyData(controllerNumber, ProtocolIds().getName, "X2")),
              std::optional<uint32_t>(0u));
    EXPECT_EQ(ipc::MessageEndpoint::Send(editorNumber, copyData(secondController, ProtocolIds().getName, "X3")),
              std::optional<uint32_t>(kMessageHandled));
    EXPECT_TRUE(waitFor([&] { return scheme->windowTitle().toStdString() == "X3.wgrf"; }));
}

} // namespace
} // namespace tevra::app
