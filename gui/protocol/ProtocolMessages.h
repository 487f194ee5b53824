// The launcher protocol that the scheme editor and the results viewer both
// answer: the five registered message ids, and the server side they share —
// the controller's connect request with its synchronous reply, and the check
// that a copy-data message comes from the connected controller. What each
// program does with a restore, open, name or product-directory message is
// its own.
//
// On this platform a "thread id" and a "window" are the numbers of message
// endpoints (platform/ipc): a program answers on the endpoint numbered with
// its process id, which is also its main thread's id.
#pragma once

#include "platform/ipc/Message.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tevra::protocol {

inline constexpr const char* kConnectName = "LumisolConnectMsgID";
inline constexpr const char* kRestoreName = "LumisolRestoreMsgID";
inline constexpr const char* kOpenSchemeName = "LumisolOpenSchMsgID";
inline constexpr const char* kGetNameName = "LumisolGetNameMsgID";
inline constexpr const char* kSetTevraName = "LumisolSetTvraMsgID";

struct ProtocolMessageIds {
    std::uint32_t connect = 0;
    std::uint32_t restore = 0;
    std::uint32_t openScheme = 0;
    std::uint32_t getName = 0;
    std::uint32_t setTevra = 0;
};

// Registers the five names, in the order above, and keeps their ids for the
// rest of the process. Call it at start-up; later calls return the same ids.
// Registration cannot fail.
const ProtocolMessageIds& RegisterProtocolMessages();
// The ids (registered on first use when start-up has not done it).
inline const ProtocolMessageIds& ProtocolIds()
{
    return RegisterProtocolMessages();
}

// This program's main thread id and main window as the protocol sees them.
std::uint32_t OwnThreadId();

// The connection to the controller, as a receiver keeps it.
class LauncherLink {
public:
    // Delivers a message to the endpoint numbered `target` and waits for it
    // to be handled; false when it could not be delivered.
    using Sender = std::function<bool(std::uint32_t target, const ipc::Message& message)>;

    // `threadId` is what a controller must name to connect; `window` is what
    // the reply tells it. The default sender uses ipc::MessageEndpoint::Send.
    LauncherLink(std::uint32_t threadId, std::uint32_t window, Sender sender = {});

    // A connect message: when its wparam is this program's thread id, the
    // controller window becomes its lparam and a connect is sent back to it
    // (wparam = this program's window, lparam 0) before this returns; the
    // result is then true. Any other wparam changes nothing and gets no
    // reply: false, the message goes on to default handling.
    bool HandleConnect(const ipc::Message& message);

    // True for a copy-data message whose sender (wparam) is the connected
    // controller; false before any connect and for every other sender. While
    // a message answered earlier is acted on (ActAsAnswered), the controller
    // that was connected when it was answered is the one that counts.
    bool AcceptsCopyData(const ipc::Message& message) const;
    // The same judged by the controller connected now, also while a message
    // answered earlier is acted on: the answer a message gets on arrival.
    bool AcceptsCopyDataNow(const ipc::Message& message) const;

    // Runs `act`, the handling of a message answered earlier and acted on
    // only now, with copy-data judged by `controller`, the controller that
    // was connected when the message was answered: a connect answered in
    // between never turns away a request already answered as accepted, nor
    // lets in one answered as refused.
    void ActAsAnswered(std::uint32_t controller, const std::function<void()>& act);

    // 0 until a connect has been accepted.
    std::uint32_t ControllerWindow() const { return controller_; }

private:
    std::uint32_t threadId_;
    std::uint32_t window_;
    Sender sender_;
    std::uint32_t controller_ = 0;
    // The controller of the message being acted on by ActAsAnswered.
    std::optional<std::uint32_t> answeredUnder_;
};

// What a copy-data message carries: the id telling what the data is, and the
// text, which ends at the first zero byte.
inline std::uint32_t CopyDataKind(const ipc::Message& message)
{
    return message.lparam;
}
inline std::string CopyDataText(const ipc::Message& message)
{
    return ipc::CopyDataText(message.bytes);
}

} // namespace tevra::protocol
