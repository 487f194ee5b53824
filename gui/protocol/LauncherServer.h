// LauncherServer: a program's endpoint for the controller's launcher messages, as the editor and
// the viewer both serve it. Every frame is answered at once: a connect is handled inside its
// frame (its reply must reach the controller before the controller's send returns); every other
// message is answered with what the program says it will do with it and handled afterwards,
// from the event loop, one at a time and in order. A box one message shows (a scheme that does
// not exist) so never keeps the endpoint from answering, and a later message's box never
// stacks on top of it: the later message waits until the box is closed. A connection has at
// most a few messages waiting to be acted on (ipc::MessageEndpoint::HoldSender): a peer that
// sends without end waits. Peers that send on ever new connections while a box is up are
// bounded in all: past ipc::kMaxWaitingMessages waiting, a message is answered 0 (not handled), said
// on the error output, until fewer wait.
#pragma once

#include "ProtocolMessages.h"
#include "platform/ipc/MessageEndpoint.h"
#include "platform/ipc/SerialQueue.h"

#include <cstdint>
#include <functional>

namespace tevra::protocol {

class LauncherServer {
public:
    // Acts on a message (the program's message handling) and gives its result.
    using Act = std::function<std::uint32_t(const ipc::Message&)>;
    // The result a message will have, without acting on it (0: not handled).
    using Answer = std::function<std::uint32_t(const ipc::Message&)>;

    // The endpoint numbered `number` (the program's thread id). With the
    // program's `link`, a message is acted on as from the controller that was
    // connected when it was answered (LauncherLink::ActAsAnswered): a connect
    // that overtakes a request waiting its turn never drops it. Without one,
    // copy-data is judged only when it is acted on.
    LauncherServer(std::uint32_t number, LauncherLink& link, Act act, Answer answer);
    LauncherServer(std::uint32_t number, Act act, Answer answer);

    // Starts listening; false when the endpoint cannot be opened (the program runs on without).
    bool Listen() { return endpoint_.Listen(); }

    // What the endpoint's handler does with one frame.
    std::uint32_t Receive(const ipc::Message& message);

private:
    LauncherLink* link_ = nullptr;
    Act act_;
    Answer answer_;
    // Messages answered and not yet acted on. Declared before the endpoint, so that it outlives
    // every frame the endpoint still serves.
    ipc::SerialQueue queue_{ipc::kMaxWaitingMessages, "launcher messages"};
    ipc::MessageEndpoint endpoint_;
};

} // namespace tevra::protocol
