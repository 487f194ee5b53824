// SerialQueue: work handed over by a message handler that answers its frame at once and acts
// afterwards, from the event loop, one piece at a time and in the order posted. A piece that
// shows a box (and so runs an event loop of its own) never has a later piece run on top of it:
// what is posted meanwhile waits until it returns. Pieces still waiting when the queue is
// destroyed never run.
#pragma once

#include <QObject>

#include <deque>
#include <functional>

namespace tevra::ipc {

class SerialQueue : public QObject {
public:
    explicit SerialQueue(QObject* parent = nullptr) : QObject(parent) {}

    // Runs `work` from the event loop after what was posted before it.
    void Post(std::function<void()> work);
    // Drops the pieces not yet started.
    void Clear() { waiting_.clear(); }

private:
    // Runs the waiting pieces in turn, unless one already runs (they then follow when it returns).
    void RunWaiting();

    std::deque<std::function<void()>> waiting_;
    bool running_ = false;
};

} // namespace tevra::ipc
