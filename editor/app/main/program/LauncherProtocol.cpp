// The editor's handling of the launcher messages.
#include "editor/app/main/program/LauncherProtocol.h"

#include "editor/app/main/windows/CloseLock.h"
#include "editor/app/main/windows/EditorWindow.h"
#include "editor/app/main/windows/MainWindow.h"
#include "editor/common/Settings.h"
#include "platform/bytes/FileLookup.h"
#include "platform/codepage/PathText.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace tevra::app {

namespace {

// Texts of copy-data are in the ANSI code page; paths on this system are UTF-8.
std::string ansiPathToLocal(const std::string& ansi)
{
    // Decodes the text from code page 1251 first, then turns the Windows-style path it holds into
    // a local one.
    return windowsPathToLinux(pathFromCodePage(CodePage::Ansi1251, ansi));
}

} // namespace

EditorLauncher::EditorLauncher(TfrmMain& main, uint32_t threadId, uint32_t window,
                               protocol::LauncherLink::Sender sender)
    : main_(main), link_(threadId, window, std::move(sender))
{}

// Plain messages are matched by id before any copy-data is looked at, and copy-data is acted on
// only when the link accepts it. A message none of these match returns 0, leaving it to default
// handling.
uint32_t EditorLauncher::HandleLauncherMessage(const ipc::Message& message)
{
    const protocol::ProtocolMessageIds& ids = protocol::ProtocolIds();
    if (message.id == WM_OPENSCHEMEPATH) {
        main_.HandleOpenSchemePathMessage(ipc::CopyDataText(message.bytes));
        return kMessageHandled;
    }
    if (message.id == ids.setTevra) {
        main_.SetControlledMode();
        return kMessageHandled;
    }
    if (message.id == ids.connect) {
        // A refused connect returns 0, so default handling still sees the message.
        return link_.HandleConnect(message) ? kMessageHandled : 0;
    }
    if (message.id == ids.restore) {
        // Leaves a minimised state before maximising, then brings the main window to the front and
        // gives it focus.
        main_.showNormal();
        main_.showMaximized();
        main_.raise();
        main_.activateWindow();
        return kMessageHandled;
    }
    if (message.id != ipc::kCopyDataMessage || !link_.AcceptsCopyData(message)) {
        return 0;
    }
    const uint32_t kind = protocol::CopyDataKind(message);
    const std::string text = protocol::CopyDataText(message);
    if (kind == ids.openScheme) {
        openSchemeForController(text);
    } else if (kind == ids.getName) {
        setActiveCaption(text);
    } else if (kind == ids.setTevra) {
        SetTevraDir(ansiPathToLocal(text));
    }
    // Accepted copy-data of a kind that matches none of the three still counts as handled.
    return kMessageHandled;
}

uint32_t EditorLauncher::AnswerFor(const ipc::Message& message) const
{
    const protocol::ProtocolMessageIds& ids = protocol::ProtocolIds();
    // Connect is not answered here; its answer, like copy-data's, comes from the link's
    // AcceptsCopyDataNow.
    if (message.id == WM_OPENSCHEMEPATH || message.id == ids.setTevra || message.id == ids.restore)
        return kMessageHandled;
    return link_.AcceptsCopyDataNow(message) ? kMessageHandled : 0;
}

void EditorLauncher::openSchemeForController(const std::string& base)
{
    // The scheme is opened before controlled mode is set and the scheme menu items are hidden.
    main_.OpenSchemePath(ansiPathToLocal(base));
    main_.SetControlledMode();
    // The controller alone decides which scheme is open.
    main_.HideItem(main_.menuItem("mnTevraChoiceScheme"));
    main_.HideItem(main_.menuItem("mnCloseScheme"));
    main_.action("acTevraOpen")->setEnabled(false);
    // Only the first-created MDI child gets its close box locked; with no child, nothing is
    // locked.
    const QList<QMdiSubWindow*> children = main_.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    if (!children.isEmpty())
        LockCloseBox(*children.first(), main_);
}

void EditorLauncher::setActiveCaption(const std::string& title)
{
    // With no active editor window, the controller's name is dropped; otherwise ".wgrf" is
    // appended to it for the caption.
    if (TfrmEdMain* active = main_.ActiveEditorWindow()) {
        active->SetCaption(title + ".wgrf");
    }
}

} // namespace tevra::app
