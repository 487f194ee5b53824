// SerialQueue: work handed over by a message handler that answers its frame at once and acts
// afterwards, from the event loop, one piece at a time and in the order posted. A piece that
// shows a box (and so runs an event loop of its own) never has a later piece run on top of it:
// what is posted meanwhile waits until it returns. Pieces still waiting when the queue is
// destroyed never run. What may wait is bounded (WaitingBound): peers that send on ever new
// connections while a box is up would otherwise make it grow without end.
#pragma once

#include "WaitingBound.h"

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

namespace tevra::ipc {

class SerialQueue : public QObject {
public:
    // At most `maxWaiting` pieces wait at once, the one running counted; `what` names them
    // ("launcher messages") in the line the error output gets when the bound is met.
    SerialQueue(std::size_t maxWaiting, std::string what, QObject* parent = nullptr);

    // Runs `work` from the event loop after what was posted before it. False when `maxWaiting`
    // pieces wait, `heldElsewhere` (what earlier pieces left waiting in the program) counted
    // with them: `work` is dropped, and its message is for the caller to answer as not taken;
    // the error output says so once, until fewer wait (WaitingBound::Admits).
    [[nodiscard]] bool Post(std::function<void()> work, std::size_t heldElsewhere = 0);
    // Drops the pieces not yet started.
    void Clear() { waiting_.clear(); }

private:
    // Runs the waiting pieces in turn, unless one already runs (they then follow when it returns).
    void RunWaiting();
    // The pieces posted and not yet done, the running one among them.
    std::size_t Count() const { return waiting_.size() + (running_ ? 1 : 0); }

    WaitingBound bound_;
    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};

} // namespace tevra::ipc
