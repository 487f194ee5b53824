// The launcher endpoint that answers every frame at once (see LauncherServer.h).
#include "LauncherServer.h"

#include "ProtocolMessages.h"

namespace tevra::protocol {

LauncherServer::LauncherServer(std::uint32_t number, Act act, Answer answer)
    : act_(std::move(act)), answer_(std::move(answer)), endpoint_(number)
{
    endpoint_.SetHandler([this](const ipc::Message& message) { return Receive(message); });
}

std::uint32_t LauncherServer::Receive(const ipc::Message& message)
{
    if (message.id == ProtocolIds().connect)
        return act_(message);
    const std::uint32_t result = answer_(message);
    queue_.Post([this, message] { act_(message); });
    return result;
}

} // namespace tevra::protocol
