// The memory of the netcalc process: its small blocks come from one region
// handed out front to back (small_block_region.h) and are never given back.
//
// A run makes a few hundred short-lived small blocks (field names, log
// texts, the vectors of a pass) and ends. With the C library's allocator a
// block and its release cost about 190 instructions together, some 2 % of
// the demo network's whole run; from the region a block is a pointer bump
// and its release a range test. The process returns all of its memory when
// it ends.
//
// Only the program netcalc is linked with this file: the engine libraries,
// the tests and netcalc_batch (many runs in one process) keep the usual
// allocator. Large blocks, and every block once the region is used up, come
// from the C library as before, so a run never fails for the region's size.
// The region lies in the program's zeroed data: the system gives it pages
// only as they are first touched. netcalc runs in one thread, so taking a
// block needs no lock. The sanitizer build keeps the usual allocator, so
// that it sees every block.
#if !defined(__SANITIZE_ADDRESS__)

#include "engine/run/small_block_region.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

constexpr std::size_t kRegionSize = std::size_t{1} << 20;

alignas(netcalc::SmallBlockRegion::kAlignment) char regionBytes[kRegionSize];
netcalc::SmallBlockRegion region(regionBytes, kRegionSize);

// With the small blocks in the region, the C library's heap holds the large
// blocks alone, and freeing them at the end of a run leaves a large free
// top that it would give back to the system at once: a system call that
// takes milliseconds on a busy machine, more than the whole calculation.
// The heap is never trimmed, as the process ends right after.
const bool heapKeptWhole = mallopt(M_TRIM_THRESHOLD, -1) != 0;

} // namespace

void* operator new(std::size_t size)
{
    if (void* block = region.take(size))
        return block;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    if (!region.holds(block))
        std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

#endif
