// Where the mouse cursor goes in a pop-up menu, against positions worked out by hand from the
// item heights: 2 x border to start, 9 per separator (or the style's separator height), a plain
// item's height or the measured one, then half a plain item's height (halves to even) and 5
// pixels in.
#include "editor/model/editing/MenuCursor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tevra::model::testing {
namespace {

MenuItemMetrics item(bool checked = false, std::optional<int32_t> height = std::nullopt)
{
    return {false, checked, height};
}

MenuItemMetrics separator()
{
    return {true, false, std::nullopt};
}

TEST(MenuCursor, TheCursorStandsOnTheCheckedItemOrTheItemOfThePosition)
{
    struct Case {
        const char* name;
        std::vector<MenuItemMetrics> items;
        int index;
        MenuSystemMetrics metrics;
        std::optional<PixelPoint> expected;
    };
    const PixelPoint at{100, 200};
    const MenuSystemMetrics plain{1, 19};
    const Case cases[] = {
        // 200 + Round(9.5) = 10 + 2
        {"the first item checked", {item(true), item()}, -1, plain, PixelPoint{105, 212}},
        // A, B, separator, C: 2 + 19 + 19 + 9 = 49
        {"the third item by position, past a separator",
         {item(), item(), separator(), item(), item()},
         2,
         plain,
         PixelPoint{105, 259}},
        // The pipes menu: pictures 30 high between separators: 2 + 30 + 9 + 30 + 9 = 80
        {"measured items",
         {item(false, 30), separator(), item(false, 30), separator(), item(false, 30)},
         2,
         plain,
         PixelPoint{105, 290}},
        {"a checked item before the position wins", {item(), item(true), item()}, 2, plain, PixelPoint{105, 231}},
        {"the position before a checked item wins", {item(), item(), item(true)}, 0, plain, PixelPoint{105, 212}},
        {"nothing matches: the cursor stays", {item(), item()}, 5, plain, std::nullopt},
        {"a leading separator is never chosen", {separator(), item(), item()}, -1, plain, std::nullopt},
        {"an empty menu", {}, 0, plain, std::nullopt},
        // Round(10.5) = 10 and Round(11.5) = 12: halves go to the even neighbour.
        {"half of 21 rounds down to even", {item(true)}, -1, {1, 21}, PixelPoint{105, 212}},
        {"half of 23 rounds up to even", {item(true)}, -1, {1, 23}, PixelPoint{105, 214}},
        // A border of 2 starts at 4: 4 + 19 + Round(9.5)
        {"a wider border", {item(), item()}, 1, {2, 19}, PixelPoint{105, 233}},
        // A style's thinner separators: 2 + 19 + 6 + Round(9.5)
        {"thinner separators", {item(), separator(), item()}, 1, {1, 19, 6}, PixelPoint{105, 237}},
    };
    for (const Case& c : cases) {
        const std::optional<PixelPoint> got = PlaceCursorOnMenuItem(at, c.items, c.index, c.metrics);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.name;
        }
    }
}

} // namespace
} // namespace tevra::model::testing
