// The page grid and the refusal of too many pages.
#include "PageTiling.h"

namespace tevra::app {

// Both the page count and the limit go into the message text, so the user sees how far over the
// limit the grid is.
std::optional<PageGrid> ComputePageGrid(int64_t areaWidth, int64_t areaHeight, int32_t pageWidth, int32_t pageHeight)
{
    // A page of zero size would divide by zero below, so it gives no grid, as does a negative
    // area.
    if (pageWidth <= 0 || pageHeight <= 0 || areaWidth < 0 || areaHeight < 0)
        return std::nullopt;
    // Example: an area 5000 by 3000 on a 2400 by 3400 page gives 5000/2400+1 = 3 columns and
    // 3000/3400+1 = 1 row, so 3 pages.
    return PageGrid{areaWidth / pageWidth + 1, areaHeight / pageHeight + 1};
}

std::string TooManyPagesMessage(int64_t pageCount)
{
    return "Количество страниц печати (" + std::to_string(pageCount) + ") превышает предельно допустимое (" +
           std::to_string(kMaxPrintPages) + ").\nДля уменьшения количества страниц увеличьте масштаб изображения";
}

} // namespace tevra::app
