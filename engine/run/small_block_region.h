// A region of memory that hands out small blocks front to back and never
// takes one back: a block costs a pointer bump, and giving it back costs
// nothing. netcalc's operator new takes its small blocks from one such
// region (process_memory.cpp), since a run is short and the process returns
// all of its memory when it ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netcalc {

class SmallBlockRegion {
public:
    // Blocks larger than this (pools, table images) are none of the region's.
    static constexpr std::size_t kLargestBlock = 4096;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    // The region is the `size` bytes at `begin`, aligned to kAlignment.
    SmallBlockRegion(char* begin, std::size_t size) : begin_(begin), size_(size) {}

    // A block of `size` bytes aligned to kAlignment, or null when the block
    // is too large for the region or the region is used up.
    void* take(std::size_t size)
    {
        if (size > kLargestBlock)
            return nullptr;
        const std::size_t rounded = size == 0 ? kAlignment : (size + kAlignment - 1) & ~(kAlignment - 1);
        if (rounded > size_ - used_)
            return nullptr;
        char* block = begin_ + used_;
        used_ += rounded;
        return block;
    }

    // Whether a block lies in the region (then giving it back does nothing).
    bool holds(const void* block) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        const auto begin = reinterpret_cast<std::uintptr_t>(begin_);
        return at >= begin && at - begin < size_;
    }

    std::size_t used() const { return used_; }

private:
    char* begin_;
    std::size_t size_;
    std::size_t used_ = 0;
};

} // namespace netcalc
