// The list of buffers the fatal-exit handler flushes.
#include "engine/tables/fatal_exit_flush.h"

namespace netcalc {
namespace {

PendingWritesOwner* owners = nullptr;
bool lost = false;

} // namespace

PendingWritesOwner::PendingWritesOwner() : next_(owners)
{
    if (owners)
        owners->previous_ = this;
    owners = this;
}

PendingWritesOwner::~PendingWritesOwner()
{
    if (previous_)
        previous_->next_ = next_;
    else
        owners = next_;
    if (next_)
        next_->previous_ = previous_;
}

void noteWritesLost() noexcept
{
    lost = true;
}

bool writesWereLost() noexcept
{
    return lost;
}

void flushPendingWritesBeforeFatalExit() noexcept
{
    for (PendingWritesOwner* owner = owners; owner != nullptr; owner = owner->next_)
        owner->writePendingBeforeExit();
}

} // namespace netcalc
