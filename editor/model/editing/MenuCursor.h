// Where the mouse cursor goes when a pop-up menu opens at a point: on the menu's checked item,
// or on the item of a given position, so that the choice made last is under the hand.
#pragma once

#include "editor/model/core/Geometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tevra::model {

// One item of the menu, in menu order.
struct MenuItemMetrics {
    bool separator = false; // a separator line ("-")
    bool checked = false;
    // The height the item's own measuring gives (owner-drawn items); none: a plain item.
    std::optional<int32_t> measuredHeight;
};

// The platform's menu sizes: the border width (SM_CXBORDER), a plain item's height (SM_CYMENU)
// and a separator's height (9 pixels in the classic menus; a style may draw them thinner).
struct MenuSystemMetrics {
    int32_t borderWidth = 1;
    int32_t itemHeight = 19;
    int32_t separatorHeight = 9;
};

// `PlaceCursorOnMenuItem`: the point for the mouse cursor, the menu's top-left corner standing at
// `point`. The items are walked with an offset starting at twice the border width and a count of
// the items that are not separators (the first one 0); at the first item that is checked or whose
// count is `index`, the cursor goes 5 pixels right of the point and half a plain item's height
// (rounded, halves to even) below the item's top. A separator passed adds its height, any other
// item its measured height or a plain item's. None when no item matches: the cursor stays.
std::optional<PixelPoint> PlaceCursorOnMenuItem(PixelPoint point, const std::vector<MenuItemMetrics>& items, int index,
                                                const MenuSystemMetrics& metrics);

} // namespace tevra::model
