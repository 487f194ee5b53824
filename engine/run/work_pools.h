// The engine's three fixed work pools `IROM`, `ROM` and `ROM2` and their
// slices. The driver lays the pools out anew for the table data, for every
// subscheme and for every pass; a slice is a run of 1-based pool positions.
// Positions are counted in 64 bits so that no layout of a large table set
// can wrap: an oversized network is refused by the pool check, never
// overrun. A slice is handed to a routine as a span whose element k - 1 is
// the array's element k.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace netcalc {

// The three pool sizes: the limits every layout is checked against.
inline constexpr int64_t kIromSize = 3200; // 16-bit integers
inline constexpr int64_t kRomSize = 1700;  // 32-bit reals
inline constexpr int64_t kRom2Size = 1000; // 64-bit reals

struct Slice {
    int64_t start = 1; // first pool position
    int64_t count = 0;
    int64_t end() const { return start + count; } // the next free position after it
};

// Lays slices one after another from a given position on.
class PoolCursor {
public:
    void restartAt(int64_t position) { next_ = position; }
    Slice take(int64_t count)
    {
        Slice slice{next_, count < 0 ? 0 : count};
        next_ = slice.end();
        return slice;
    }
    int64_t next() const { return next_; }

private:
    int64_t next_ = 1;
};

struct WorkPools {
    // Element 0 of each vector is unused, so pool position p is element p.
    std::vector<int16_t> IROM = std::vector<int16_t>(kIromSize + 1, 0);
    std::vector<float> ROM = std::vector<float>(kRomSize + 1, 0.0f);
    std::vector<double> ROM2 = std::vector<double>(kRom2Size + 1, 0.0);

    std::span<int16_t> ints(const Slice& slice) { return view(IROM, slice, intsReached_); }
    std::span<float> reals(const Slice& slice) { return view(ROM, slice, realsReached_); }
    std::span<double> doubles(const Slice& slice) { return view(ROM2, slice, doublesReached_); }

    // Sets the `IROM` (`ROM`) positions from `from` to the end to 0. Only
    // the positions some slice has reached are set: every routine reaches
    // the pools through the slices above, so those beyond are still 0 as the
    // pool was made, and clearing them again would be a whole pool's worth
    // of stores at every run and pass.
    void clearInts(int64_t from) { clearFrom(IROM, from, intsReached_); }
    void clearReals(int64_t from) { clearFrom(ROM, from, realsReached_); }

private:
    // Only slices of a layout that passed its pool check are used, so a slice
    // outside its pool is a programming error.
    template <typename T>
    static std::span<T> view(std::vector<T>& pool, const Slice& slice, int64_t& reached)
    {
        if (slice.start < 1 || slice.count < 0 || slice.end() > static_cast<int64_t>(pool.size()))
            throw std::logic_error("work pool slice outside its pool");
        reached = std::max(reached, slice.end());
        return std::span<T>(pool.data() + slice.start, static_cast<size_t>(slice.count));
    }
    template <typename T>
    static void clearFrom(std::vector<T>& pool, int64_t from, int64_t reached)
    {
        const auto first = static_cast<size_t>(std::clamp<int64_t>(from, 0, static_cast<int64_t>(pool.size())));
        const auto end = static_cast<size_t>(std::clamp<int64_t>(reached, 0, static_cast<int64_t>(pool.size())));
        if (first < end)
            std::fill(pool.begin() + static_cast<std::ptrdiff_t>(first),
                      pool.begin() + static_cast<std::ptrdiff_t>(end), T{0});
    }

    // One past the last position any slice of each pool has reached.
    int64_t intsReached_ = 1, realsReached_ = 1, doublesReached_ = 1;
};

} // namespace netcalc
