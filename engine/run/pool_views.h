// Views into arrays that the pools keep in parts: the two halves of a
// begin/end array and the columns of a column-by-column table.
#pragma once

#include <cstdint>
#include <span>

namespace netcalc {

// Half 0 (begin nodes) or half 1 (end nodes) of a two-half array.
template <typename T>
std::span<T> half(std::span<T> halves, int index)
{
    const size_t size = halves.size() / 2;
    return halves.subspan(static_cast<size_t>(index) * size, size);
}

// Column `index` (0-based) of a table of `rows` rows stored column by column.
template <typename T>
std::span<T> column(std::span<T> columns, int64_t rows, int64_t index)
{
    return columns.subspan(static_cast<size_t>(rows * index), static_cast<size_t>(rows));
}

} // namespace netcalc
