// WaitingBound: how many messages a program lets wait at once to be acted on while it is busy
// (a box or a modal dialog up), and the line the error output gets when that many wait. One
// connection's share is bounded by the endpoint (MessageEndpoint::HoldSender); peers that send
// on ever new connections meanwhile are bounded only here: past the bound a message is answered
// 0 (not handled) and dropped, and that is said once, until fewer wait.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace tevra::ipc {

// Messages that may wait to be acted on at once while a program is busy, the one acted on
// counted: a handful is the most a user or a controller sends while a box is up, and each keeps
// at most a few KiB. The launcher endpoint, the hand-off and the viewer's schemes handed over
// under a modal dialog all wait under it.
inline constexpr std::size_t kMaxWaitingMessages = 256;

class WaitingBound {
public:
    // `what` names the messages in the line ("launcher messages").
    WaitingBound(std::size_t max, std::string what) : max_(max), what_(std::move(what)) {}

    // True when one more may join the `waiting` ones. False when they fill the bound: the
    // message is for the caller to drop, answering it 0; the first refusal since fewer waited
    // is said on the error output.
    bool Admits(std::size_t waiting);

private:
    std::size_t max_;
    std::string what_;
    bool full_ = false;
};

} // namespace tevra::ipc
