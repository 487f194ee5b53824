// Registration of the launcher messages and the shared server side (see
// ProtocolMessages.h).
#include "ProtocolMessages.h"

#include "platform/ipc/MessageEndpoint.h"

#include <utility>

#include <unistd.h>

namespace tevra::protocol {

const ProtocolMessageIds& RegisterProtocolMessages()
{
    // A function-local static is initialised once, so the five names are registered on the first
    // call only and every later call returns the same ids.
    static const ProtocolMessageIds ids = [] {
        ProtocolMessageIds registered;
        registered.connect = ipc::RegisterMessageName(kConnectName);
        registered.restore = ipc::RegisterMessageName(kRestoreName);
        registered.openScheme = ipc::RegisterMessageName(kOpenSchemeName);
        registered.getName = ipc::RegisterMessageName(kGetNameName);
        registered.setTevra = ipc::RegisterMessageName(kSetTevraName);
        return registered;
    }();
    return ids;
}

std::uint32_t OwnThreadId()
{
    // The process id serves as the thread id the protocol names.
    return static_cast<std::uint32_t>(getpid());
}

LauncherLink::LauncherLink(std::uint32_t threadId, std::uint32_t window, Sender sender)
    : threadId_(threadId), window_(window), sender_(std::move(sender))
{
    // An empty sender is replaced by the endpoint's own Send, counted as delivered when Send
    // returns a value.
    if (!sender_) {
        sender_ = [](std::uint32_t target, const ipc::Message& message) {
            return ipc::MessageEndpoint::Send(target, message).has_value();
        };
    }
}

bool LauncherLink::HandleConnect(const ipc::Message& message)
{
    // Example: with threadId_ 4242, a connect whose wparam is 4242 and lparam 77 makes 77 the
    // controller and sends 77 the reply; a wparam of 4243 changes nothing.
    if (message.id != ProtocolIds().connect || message.wparam != threadId_)
        return false;
    controller_ = message.lparam;
    sender_(controller_, ipc::Message{ProtocolIds().connect, window_, 0, {}});
    return true;
}

namespace {

bool IsCopyDataFrom(std::uint32_t controller, const ipc::Message& message)
{
    // A controller of 0 means none connected, so every copy-data is refused before the first
    // connect.
    return message.id == ipc::kCopyDataMessage && controller != 0 && message.wparam == controller;
}

} // namespace

bool LauncherLink::AcceptsCopyData(const ipc::Message& message) const
{
    // Example: a message answered under controller 77 is still accepted from 77 while acted on,
    // even after a later connect made 88 the controller.
    return IsCopyDataFrom(answeredUnder_.value_or(controller_), message);
}

bool LauncherLink::AcceptsCopyDataNow(const ipc::Message& message) const
{
    return IsCopyDataFrom(controller_, message);
}

void LauncherLink::ActAsAnswered(std::uint32_t controller, const std::function<void()>& act)
{
    // Kept and put back, so that acting nested inside another act (a box's
    // event loop) leaves the outer one as it was.
    const std::optional<std::uint32_t> outer = std::exchange(answeredUnder_, controller);
    act();
    // Putting back the outer value makes a nested act leave the enclosing act's controller as it
    // was.
    answeredUnder_ = outer;
}

} // namespace tevra::protocol
