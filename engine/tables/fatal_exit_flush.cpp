// The list of buffers that are written out before a signal ends the
// process, and the handling of the signals that end it from outside.
#include "engine/tables/fatal_exit_flush.h"

#include <array>
#include <atomic>
#include <csignal>

namespace netcalc {
namespace {

constexpr std::array<int, 5> kTerminatingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

PendingWritesOwner* owners = nullptr;
bool lost = false;

// Writes everything out, then lets the signal end the process as it would
// have without a handler.
void endBySignal(int signal) noexcept
{
    flushPendingWritesBeforeFatalExit();
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
}

void onTerminatingSignal(int signal)
{
    if (buffer_updates::depth > 0) {
        buffer_updates::waitingSignal = signal;
        return;
    }
    endBySignal(signal);
}

} // namespace

PendingWritesOwner::~PendingWritesOwner()
{
    leaveList();
}

void PendingWritesOwner::joinList() noexcept
{
    BufferUpdate update;
    if (listed_)
        return;
    next_ = owners;
    if (owners)
        owners->previous_ = this;
    owners = this;
    listed_ = true;
}

void PendingWritesOwner::leaveList() noexcept
{
    BufferUpdate update;
    if (!listed_)
        return;
    if (previous_)
        previous_->next_ = next_;
    else
        owners = next_;
    if (next_)
        next_->previous_ = previous_;
    previous_ = next_ = nullptr;
    listed_ = false;
}

namespace buffer_updates {

volatile std::sig_atomic_t depth = 0;
volatile std::sig_atomic_t waitingSignal = 0;

void endByWaitingSignal() noexcept
{
    endBySignal(waitingSignal);
}

} // namespace buffer_updates

void flushPendingWritesBeforeFatalExit() noexcept
{
    for (PendingWritesOwner* owner = owners; owner != nullptr; owner = owner->next_)
        owner->writePendingBeforeExit();
}

bool flushPendingWritesOnTermination() noexcept
{
    for (int signal : kTerminatingSignals) {
        // A signal the caller told us to ignore (nohup, a background job)
        // stays ignored.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0)
            return false;
        if (current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        sigemptyset(&action.sa_mask);
        for (int other : kTerminatingSignals)
            sigaddset(&action.sa_mask, other);
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    }
    return true;
}

void noteWritesLost() noexcept
{
    lost = true;
}

bool writesWereLost() noexcept
{
    return lost;
}

void forgetLostWrites() noexcept
{
    lost = false;
}

} // namespace netcalc
