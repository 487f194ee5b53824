// Work run from the event loop, one piece at a time and in order (see SerialQueue.h).
#include "SerialQueue.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace tevra::ipc {

SerialQueue::SerialQueue(std::size_t maxWaiting, std::string what, QObject* parent)
    : QObject(parent), bound_(maxWaiting, std::move(what))
{}

bool SerialQueue::Post(std::function<void()> work, std::size_t heldElsewhere)
{
    if (!bound_.Admits(Count() + heldElsewhere))
        return false;
    waiting_.push_back(std::move(work));
    // The timer belongs to the queue: a queue destroyed first takes the call with it.
    QTimer::singleShot(0, this, [this] { RunWaiting(); });
    return true;
}

void SerialQueue::RunWaiting()
{
    if (running_)
        return;
    running_ = true;
    QPointer<SerialQueue> alive(this);
    while (!waiting_.empty()) {
        std::function<void()> work = std::move(waiting_.front());
        waiting_.pop_front();
        work();
        if (!alive)
            return; // the piece ended the program's use of the queue
    }
    running_ = false;
}

} // namespace tevra::ipc
