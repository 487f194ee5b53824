// New identifiers for schemes and entities.
#include "IdSource.h"

#include <atomic>
#include <chrono>

namespace tevra::model {

int64_t newIdentifier()
{
    // Interim source until the common identifier generator is linked in: clock milliseconds
    // at first use, then counting up, so identifiers stay unique within the run.
    static std::atomic<int64_t> next{std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::system_clock::now().time_since_epoch())
                                         .count()};
    return next++;
}

} // namespace tevra::model
