// The editor's side of the launcher protocol: what the main window does with the controller's
// connect, restore, open-scheme, scheme-name and product-directory messages. The transport
// (a local socket per program) and the connect handshake are shared with the viewer.
#pragma once

#include "gui/protocol/ProtocolMessages.h"
#include "platform/ipc/Message.h"

#include <cstdint>

namespace tevra::app {

class TfrmMain;

// The result of a message the editor acted on; 0 means "not handled" (default handling).
inline constexpr uint32_t kMessageHandled = 1;

class EditorLauncher {
public:
    // `threadId` is what a controller must name to connect, `window` what the reply tells it;
    // the default sender delivers through the program's message endpoints.
    EditorLauncher(TfrmMain& main, uint32_t threadId, uint32_t window, protocol::LauncherLink::Sender sender = {});

    // The main window's message handling, in its order: the open-scheme-by-path message, a
    // plain SetTvra (controlled mode), Connect, Restore, then copy-data from the connected
    // controller by its kind (OpenSch, GetName, SetTvra).
    uint32_t HandleLauncherMessage(const ipc::Message& message);
    // The result HandleLauncherMessage will give the message, without acting on it: the answer
    // to a frame whose handling waits its turn (protocol::LauncherServer).
    uint32_t AnswerFor(const ipc::Message& message) const;

    uint32_t ControllerWindow() const { return link_.ControllerWindow(); }
    // The connection to the controller (protocol::LauncherServer acts on a message as answered).
    protocol::LauncherLink& Link() { return link_; }

private:
    void openSchemeForController(const std::string& base);
    void setActiveCaption(const std::string& title);

    TfrmMain& main_;
    protocol::LauncherLink link_;
};

} // namespace tevra::app
