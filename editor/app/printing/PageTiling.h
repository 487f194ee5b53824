// How many printer pages a printed area takes: a grid of whole pages laid from the area's
// top-left corner, one more column and row than the area's size divided by the page's, and a
// limit of 1000 pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tevra::app {

constexpr int32_t kMaxPrintPages = 1000;

struct PageGrid {
    int64_t columns = 0;
    int64_t rows = 0;
    int64_t count() const { return columns * rows; }
};

// columns = width div page width + 1, rows = height div page height + 1. None when the page has
// no size (no printer set up) or the area is negative.
std::optional<PageGrid> ComputePageGrid(int64_t areaWidth, int64_t areaHeight, int32_t pageWidth, int32_t pageHeight);

// The refusal of a grid of more than kMaxPrintPages pages (caption "Ошибка").
std::string TooManyPagesMessage(int64_t pageCount);

} // namespace tevra::app
