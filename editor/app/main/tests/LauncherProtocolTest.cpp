// The editor's side of the launcher protocol, with a controller endpoint on a real local socket
// in this process: connect and its reply, copy-data only from the connected controller, the
// controlled mode an open request leaves, the scheme name and the product directory.
#include "AppTestSupport.h"

#include "editor/app/main/program/LauncherProtocol.h"
#include "platform/ipc/MessageEndpoint.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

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

    // The first scheme window's close box is greyed.
    QMdiSubWindow* first = window->mdiArea()->subWindowList(QMdiArea::CreationOrder).first();
    EXPECT_FALSE(first->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    bool closeFound = false;
    for (QAction* item : first->systemMenu()->actions()) {
        if (item->shortcut() == QKeySequence::Close) {
            closeFound = true;
            EXPECT_FALSE(item->isEnabled());
        }
    }
    EXPECT_TRUE(closeFound);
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
    ipc::MessageEndpoint endpoint(editorNumber);
    ASSERT_TRUE(endpoint.Listen());
    endpoint.SetHandler([&served](const Message& m) { return served.HandleLauncherMessage(m); });

    EXPECT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, Message{ProtocolIds().connect, editorNumber, controllerNumber, {}}),
        std::optional<uint32_t>(kMessageHandled));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].wparam, editorNumber);
    EXPECT_EQ(
        ipc::MessageEndpoint::Send(editorNumber, copyData(controllerNumber, ProtocolIds().setTevra, "/via/socket/")),
        std::optional<uint32_t>(kMessageHandled));
    EXPECT_EQ(GetTevraDir(), "/via/socket/");
}

} // namespace
} // namespace tevra::app
