// Buffers whose bytes must reach their files however the process ends: the
// table files' pending records and the log's pending lines. Each owner
// joins the list once it is fully made and leaves it first thing when it
// goes. Two kinds of signal write out what every owner on the list holds
// before the process ends:
//  - the fatal arithmetic error (SIGFPE, see fp_guard.h), which the engine
//    raises only inside arithmetic, never while a buffer is being changed;
//  - a signal that ends the process from outside (SIGINT, SIGTERM, SIGHUP,
//    SIGQUIT, SIGPIPE), which may come at any moment: while a buffer or the
//    list is being changed (inside a `BufferUpdate`), it waits until the
//    change is done. Then the signal takes its default course.
// So whatever ends a run, every byte written before stays in its file, as
// when each field and line went to its file the moment it was written.
#pragma once

#include <atomic>
#include <csignal>

namespace netcalc {

class PendingWritesOwner {
public:
    PendingWritesOwner() = default;
    virtual ~PendingWritesOwner();
    PendingWritesOwner(const PendingWritesOwner&) = delete;
    PendingWritesOwner& operator=(const PendingWritesOwner&) = delete;

    // Writes what is pending with async-signal-safe calls only, allocating
    // nothing; never throws. The process ends right after.
    virtual void writePendingBeforeExit() noexcept = 0;

protected:
    // The last step of the owner's constructor and the first of its
    // destructor, so that a signal never meets a half-made owner.
    void joinList() noexcept;
    void leaveList() noexcept;

private:
    friend void flushPendingWritesBeforeFatalExit() noexcept;
    bool listed_ = false;
    PendingWritesOwner* previous_ = nullptr;
    PendingWritesOwner* next_ = nullptr;
};

namespace buffer_updates {
// Depth of the buffer changes under way, and a signal from outside that
// waits for them to end.
extern volatile std::sig_atomic_t depth;
extern volatile std::sig_atomic_t waitingSignal;
// Writes every buffer out and lets the waiting signal end the process.
void endByWaitingSignal() noexcept;
} // namespace buffer_updates

// Marks a change of a buffer or of the list while it lasts: a signal from
// outside that arrives meanwhile is handled when the last one ends. Inline:
// every field a table step writes makes one.
class BufferUpdate {
public:
    BufferUpdate() noexcept
    {
        buffer_updates::depth = buffer_updates::depth + 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~BufferUpdate()
    {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        buffer_updates::depth = buffer_updates::depth - 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (buffer_updates::depth == 0 && buffer_updates::waitingSignal != 0)
            buffer_updates::endByWaitingSignal();
    }
    BufferUpdate(const BufferUpdate&) = delete;
    BufferUpdate& operator=(const BufferUpdate&) = delete;
};

// Asks every owner on the list to write what it holds (the fatal
// arithmetic error's handler calls it).
void flushPendingWritesBeforeFatalExit() noexcept;

// Installs the handlers of the signals that end the process from outside
// (leaving alone any the caller ignores); false when the platform refuses.
bool flushPendingWritesOnTermination() noexcept;

// An owner whose last write fails while it goes away cannot throw; it says
// so on standard error and notes it here, and the program then ends with
// the fatal error's exit status instead of reporting success.
void noteWritesLost() noexcept;
bool writesWereLost() noexcept;
// A process that makes several runs forgets the last run's lost writes before the next.
void forgetLostWrites() noexcept;

} // namespace netcalc
