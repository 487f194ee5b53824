// The bound on messages waiting to be acted on (see WaitingBound.h).
#include "WaitingBound.h"

#include <cstdio>

namespace tevra::ipc {

bool WaitingBound::Admits(std::size_t waiting)
{
    if (waiting < max_) {
        full_ = false;
        return true;
    }
    if (!full_)
        std::fprintf(stderr, "%s: %zu wait to be acted on; further ones are answered 0 until fewer wait\n",
                     what_.c_str(), waiting);
    full_ = true;
    return false;
}

} // namespace tevra::ipc
