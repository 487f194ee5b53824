// Buildings and proportional constructions: the whole scale of a construction dragged out from
// its symbol, the proportional frame resize, a drawing refused or cancelled and the tip codes.
// Committing them, their records and the binding of the objects that stand inside them run
// through the tools (editing/tests/ConstructionDrawingTest.cpp).
#include "editor/model/testsupport/NetworkFixtures.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

// The scale is the whole number of symbol extents the mouse moved from the origin. The cases match
// the larger absolute coordinate divided by the extent and truncated: (7,19) over 10 gives 1, not
// the rounded distance 2, and (-30,5) gives 3. A zero extent yields 0 rather than a division.
TEST(ProportionalConstruction, ScaleIsTheWholeNumberOfSymbolExtentsTheMouseMoved)
{
    const struct {
        WorldPoint mouse;
        int32_t extent;
        int32_t scale;
    } cases[] = {
        {{25, 0}, 10, 2}, {{9, 0}, 10, 0}, {{0, -25}, 10, 2}, {{-30, 5}, 10, 3}, {{7, 19}, 10, 1}, {{100, 0}, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DProportionalConstruction::ScaleFor({0, 0}, c.mouse, c.extent), c.scale)
            << c.mouse.x << "," << c.mouse.y << " extent " << c.extent;
}

// Handle flags combine 1 left, 2 right, 4 top and 8 bottom, so 5 is top-left and 10 is
// bottom-right. The side or corner opposite the handle stays put, and other points move in
// proportion to their distance from it.
TEST(ProportionalConstruction, ResizePointKeepsTheOppositeCornerOrSideForEveryHandle)
{
    // A 100 x 50 construction: x 0..100, y 0..50 (world y up: the top edge is y 50).
    const WorldBounds bounds{{0, 50}, {100, 0}};
    const struct {
        const char* handle;
        uint8_t flags;
        WorldPoint offset;
        WorldPoint before;
        WorldPoint after;
    } cases[] = {
        {"right: the right edge follows, the bottom goes down", 2, {20, 10}, {100, 0}, {120, -10}},
        {"right: the top-left corner stays", 2, {20, 10}, {0, 50}, {0, 50}},
        {"left: the top-right corner stays", 1, {-20, -10}, {100, 50}, {100, 50}},
        {"left: the bottom-left corner goes out", 1, {-20, -10}, {0, 0}, {-20, -10}},
        {"top: the bottom-left corner stays", 4, {20, 10}, {0, 0}, {0, 0}},
        {"top: the top-right corner goes out", 4, {20, 10}, {100, 50}, {120, 60}},
        {"bottom: the top-left corner stays", 8, {-20, -10}, {0, 50}, {0, 50}},
        {"bottom: the bottom-right corner goes out", 8, {-20, -10}, {100, 0}, {120, -10}},
        {"top-left: the bottom-right corner stays", 5, {-30, -15}, {100, 0}, {100, 0}},
        {"top-left: the corner moves in", 5, {-30, -15}, {0, 50}, {30, 35}},
        {"top-right: the bottom-left corner stays", 6, {20, 10}, {0, 0}, {0, 0}},
        {"top-right: the corner follows", 6, {20, 10}, {100, 50}, {120, 60}},
        {"bottom-left: the top-right corner stays", 9, {-20, -10}, {100, 50}, {100, 50}},
        {"bottom-left: the corner follows", 9, {-20, -10}, {0, 0}, {-20, -10}},
        {"bottom-right: the top-left corner stays", 10, {-20, -10}, {0, 50}, {0, 50}},
        {"bottom-right: the corner follows", 10, {-20, -10}, {100, 0}, {120, -10}},
        {"a midpoint moves half as far", 2, {20, 10}, {50, 25}, {60, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DProportionalConstruction::ResizePointWithin(bounds, c.flags, c.before, c.offset), c.after)
            << c.handle;
}

// The mouse offset is turned into an offset that keeps the 100:50 ratio. Side handles use their
// own axis: the right handle at +20 gives y = 20*50/100 = 10, and the top handle up 10 gives x =
// 20. A corner takes the larger component: (20,30) on top-right uses 30 for x and 15 for y.
TEST(ProportionalConstruction, TheResizeOffsetKeepsTheProportions)
{
    const struct {
        const char* handle;
        uint8_t flags;
        WorldPoint mouse;
        bool right;
        WorldPoint delta;
        int32_t kind;
    } cases[] = {
        {"right handle by +20", 2, {20, 3}, true, {20, 10}, 1},
        {"left handle by -20", 1, {-20, 0}, false, {-20, -10}, 1},
        {"top handle up 10", 4, {0, 10}, false, {20, 10}, 2},
        {"bottom handle down 10", 8, {0, -10}, false, {-20, -10}, 2},
        {"top-left 30 right, 10 down", 5, {30, -10}, true, {-30, -15}, 3},
        {"bottom-right 20 right, 5 down", 10, {20, -5}, true, {-20, -10}, 3},
        {"top-right: the larger offset decides", 6, {20, 30}, true, {30, 15}, 3},
        {"bottom-left", 9, {-20, -4}, false, {-20, -10}, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DProportionalConstruction::ProportionalDelta(c.flags, c.mouse, c.right, 100, 50), c.delta)
            << c.handle;
        // ResizeHandleKind is a static left behind by ProportionalDelta: 1 for left and right, 2
        // for top and bottom, 3 for corners.
        EXPECT_EQ(DProportionalConstruction::ResizeHandleKind, c.kind) << c.handle;
    }
    // A figure without width: the offset is taken for both axes.
    EXPECT_EQ(DProportionalConstruction::ProportionalDelta(2, {20, 0}, true, 0, 50), (WorldPoint{20, 20}));
}

using Constructions = ConstructionsOver<CaptionNetworkHost>;

TEST_F(Constructions, APressBeforeTheMouseMovedAWholeExtentCancels)
{
    auto chamber = std::make_unique<DProportionalConstruction>();
    chamber->setSymbolIndex(0);
    chamber->create(*shape, makeParams(kKindProportionalConstruction, {{0, 0}}));
    // The reference is taken before ownership moves into the creation, so the press can still be
    // sent to the object.
    DProportionalConstruction& made = *chamber;
    shape->creation().Begin(std::move(chamber));
    // A double-click press before the mouse moved a whole extent ends the creation with nothing
    // added to the constructions layer.
    made.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 0, 0);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(shape->layer(kLayerConstructions).Count(), 0);
}

// Symbol 1 has every point at its origin, so its extent is zero and create refuses the drawing.
TEST_F(Constructions, ASymbolWithEveryPointAtItsOriginIsRefused)
{
    DProportionalConstruction chamber;
    chamber.setSymbolIndex(1);
    chamber.create(*shape, makeParams(kKindProportionalConstruction, {{0, 0}}));
    EXPECT_TRUE(chamber.creationRefused());
    // A later mouse move must still leave the static CreationScale at 0.
    chamber.createMouseMove(*shape, 0, 500, 500); // no division by a zero extent
    EXPECT_EQ(DProportionalConstruction::CreationScale, 0);
}

TEST_F(Constructions, TipCodesOfBuildingsChambersAndPits)
{
    DConstruction building;
    // A plain building reports tip 5, while proportional constructions choose their tip by the
    // symbol in perKindByte.
    EXPECT_EQ(building.TipCode(), 5);
    const struct {
        uint8_t symbol;
        int32_t tip;
    } cases[] = {{0, 31}, {1, 32}, {2, 5}};
    for (const auto& c : cases) {
        DProportionalConstruction construction;
        construction.params().perKindByte = c.symbol;
        EXPECT_EQ(construction.TipCode(), c.tip) << int(c.symbol);
    }
}

} // namespace
} // namespace tevra::model::testing
