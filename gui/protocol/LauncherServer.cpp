// The launcher endpoint that answers every frame at once (see LauncherServer.h).
#include "LauncherServer.h"

#include "ProtocolMessages.h"

#include <utility>

namespace tevra::protocol {

LauncherServer::LauncherServer(std::uint32_t number, LauncherLink& link, Act act, Answer answer)
    : LauncherServer(number, std::move(act), std::move(answer))
{
    link_ = &link;
}

LauncherServer::LauncherServer(std::uint32_t number, Act act, Answer answer)
    : act_(std::move(act)), answer_(std::move(answer)), endpoint_(number)
{
    endpoint_.SetHandler([this](const ipc::Message& message) { return Receive(message); });
}

std::uint32_t LauncherServer::Receive(const ipc::Message& message)
{
    if (message.id == ProtocolIds().connect)
        return act_(message);
    const std::uint32_t controller = link_ != nullptr ? link_->ControllerWindow() : 0;
    const bool waits = queue_.Post([this, message, controller, hold = endpoint_.HoldSender()] {
        if (link_ != nullptr)
            link_->ActAsAnswered(controller, [&] { act_(message); });
        else
            act_(message);
    });
    if (!waits)
        return 0; // past the bound: not handled
    // The piece posted runs from the event loop, after this answer.
    return answer_(message);
}

} // namespace tevra::protocol
