// The launcher endpoint that answers every frame at once (see LauncherServer.h).
#include "LauncherServer.h"

#include "ProtocolMessages.h"

#include <cstdio>
#include <memory>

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

bool LauncherServer::TakeWaiting()
{
    if (waiting_ < kMaxWaitingMessages) {
        full_ = false;
        ++waiting_;
        return true;
    }
    if (!full_)
        std::fprintf(stderr,
                     "launcher messages: %d wait to be acted on; further ones are answered 0 until fewer wait\n",
                     waiting_);
    full_ = true;
    return false;
}

std::uint32_t LauncherServer::Receive(const ipc::Message& message)
{
    if (message.id == ProtocolIds().connect)
        return act_(message);
    if (!TakeWaiting())
        return 0;
    const std::uint32_t result = answer_(message);
    const std::uint32_t controller = link_ != nullptr ? link_->ControllerWindow() : 0;
    // Let go when the message has been acted on, or when the queue goes without acting on it.
    const std::shared_ptr<void> counted(nullptr, [this](void*) { --waiting_; });
    queue_.Post([this, message, controller, hold = endpoint_.HoldSender(), counted] {
        if (link_ != nullptr)
            link_->ActAsAnswered(controller, [&] { act_(message); });
        else
            act_(message);
    });
    return result;
}

} // namespace tevra::protocol
