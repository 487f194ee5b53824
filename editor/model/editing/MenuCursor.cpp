// The cursor arithmetic of a pop-up menu opened at a point.
#include "editor/model/editing/MenuCursor.h"

namespace tevra::model {

namespace {

constexpr int32_t kCursorInset = 5;

} // namespace

std::optional<PixelPoint> PlaceCursorOnMenuItem(PixelPoint point, const std::vector<MenuItemMetrics>& items, int index,
                                                const MenuSystemMetrics& metrics)
{
    int32_t offset = 2 * metrics.borderWidth;
    int count = -1;
    for (const MenuItemMetrics& item : items) {
        if (!item.separator)
            ++count;
        // A separator is never the item chosen, whatever the count stands at.
        if (!item.separator && (item.checked || count == index))
            return PixelPoint{point.x + kCursorInset, point.y + roundEven(0.5L * metrics.itemHeight) + offset};
        if (item.separator)
            offset += metrics.separatorHeight;
        else
            offset += item.measuredHeight.value_or(metrics.itemHeight);
    }
    return std::nullopt;
}

} // namespace tevra::model
