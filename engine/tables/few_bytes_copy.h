// Copying the few bytes of one field. A field write copies a handful of
// bytes whose count is known only at run time, which the compiler makes a
// library call; fixed-size loads and stores (two that overlap) do it inline.
#pragma once

#include <cstddef>
#include <cstring>

namespace netcalc {

// The same as std::memcpy(to, from, count) for buffers that do not overlap.
inline void copyFewBytes(char* to, const char* from, std::size_t count)
{
    if (count >= 8 && count <= 16) {
        char head[8];
        char tail[8];
        std::memcpy(head, from, 8);
        std::memcpy(tail, from + count - 8, 8);
        std::memcpy(to, head, 8);
        std::memcpy(to + count - 8, tail, 8);
    } else if (count >= 4 && count < 8) {
        char head[4];
        char tail[4];
        std::memcpy(head, from, 4);
        std::memcpy(tail, from + count - 4, 4);
        std::memcpy(to, head, 4);
        std::memcpy(to + count - 4, tail, 4);
    } else if (count > 0 && count < 4) {
        const char first = from[0];
        const char middle = from[count / 2];
        const char last = from[count - 1];
        to[0] = first;
        to[count / 2] = middle;
        to[count - 1] = last;
    } else if (count > 16) {
        std::memcpy(to, from, count);
    }
}

} // namespace netcalc
