// Buffers whose bytes must reach their files even when a fatal arithmetic
// error ends the process from its signal handler: the table files' pending
// records and the log's pending lines. Each owner enters the list when it
// is made and leaves it when it goes; the handler asks every owner on the
// list to write what it holds.
#pragma once

namespace netcalc {

class PendingWritesOwner {
public:
    PendingWritesOwner();
    virtual ~PendingWritesOwner();
    PendingWritesOwner(const PendingWritesOwner&) = delete;
    PendingWritesOwner& operator=(const PendingWritesOwner&) = delete;

    // Writes what is pending with async-signal-safe calls only, allocating
    // nothing; never throws. The process ends right after.
    virtual void writePendingBeforeExit() noexcept = 0;

private:
    friend void flushPendingWritesBeforeFatalExit() noexcept;
    PendingWritesOwner* previous_ = nullptr;
    PendingWritesOwner* next_ = nullptr;
};

// Asks every owner on the list to write what it holds. One thread; the
// engine raises the fatal signal only inside arithmetic, never while the
// list or a buffer is being changed.
void flushPendingWritesBeforeFatalExit() noexcept;

// An owner whose last write fails while it goes away cannot throw; it says
// so on standard error and notes it here, and the program then ends with
// the fatal error's exit status instead of reporting success.
void noteWritesLost() noexcept;
bool writesWereLost() noexcept;

} // namespace netcalc
