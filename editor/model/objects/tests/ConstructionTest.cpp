// Buildings and proportional constructions: the whole scale of a construction dragged out from
// its symbol, the proportional frame resize, their records, and the binding of the objects that
// stand inside them (on screen or not).
#include "editor/model/testsupport/NetworkScheme.h"

#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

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
        EXPECT_EQ(DProportionalConstruction::ResizeHandleKind, c.kind) << c.handle;
    }
    // A figure without width: the offset is taken for both axes.
    EXPECT_EQ(DProportionalConstruction::ProportionalDelta(2, {20, 0}, true, 0, 50), (WorldPoint{20, 20}));
}

class Constructions : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.createNetworkTables();
        shape = makeNetworkShape(host);
    }
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    std::string field(const char* suffix, const DEntity& entity, const char* name)
    {
        dbf::Table& table = host.table(suffix);
        if (!entity.SeekRecord(*shape, &table))
            return "<no record>";
        return storage::TrimmedField(table, name);
    }
    DConstruction& addBuilding(PointArray outline)
    {
        auto building = std::make_unique<DConstruction>();
        building->createFromParams(*shape, makeParams(kKindConstruction, std::move(outline)));
        building->params().EntityID = shape->generateId();
        DConstruction& made = *building;
        shape->creation().Begin(std::move(building));
        shape->CommitCreatedEntity(true);
        shape->RebuildIndexes();
        shape->UpdateVisible();
        return made;
    }

    NetworkHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(Constructions, AChamberIsDraggedOutToAWholeScaleOfItsSymbolAndWritesItsRecords)
{
    // The test chamber symbol reaches 10 units from its origin; make it 10 000 so that a screen
    // pixel is far below one extent.
    host.symbols = storage::SymbolLibrary(
        [] {
            storage::SymbolLibraryFile file = networkSymbolFile();
            for (auto& p : file.constructionSymbols[0].points)
                p = {p.x * 1000, p.y * 1000};
            return file;
        }(),
        1.0f);
    auto chamber = std::make_unique<DProportionalConstruction>();
    chamber->setSymbolIndex(0);
    chamber->create(*shape, makeParams(kKindProportionalConstruction, {{0, 0}}));
    ASSERT_FALSE(chamber->creationRefused());
    DProportionalConstruction& made = *chamber;
    shape->creation().Begin(std::move(chamber));
    EXPECT_EQ(DProportionalConstruction::SymbolExtent, 10000);

    // 24 000 to the right: a grid node between two and three extents away.
    const PixelPoint at = shape->WorldToScreen({24000, 0});
    made.createMouseMove(*shape, 0, at.x, at.y);
    EXPECT_EQ(DProportionalConstruction::CreationScale, 2);
    made.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, at.x, at.y);

    ASSERT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(made.vertices(), (PointArray{{-20000, -20000}, {20000, -20000}, {20000, 20000}, {-20000, 20000}}));
    EXPECT_EQ(made.layerNumber(), kLayerConstructions);
    EXPECT_EQ(made.keyPoints().size(), 4u);
    EXPECT_EQ(field("k-k", made, "Naim"), oemText("ТК-1"));
    EXPECT_EQ(field("", made, "Subtype1"), "0");
    EXPECT_EQ(field("", made, "Add1"), oemText("ТК-1"));
}

TEST_F(Constructions, APressBeforeTheMouseMovedAWholeExtentCancels)
{
    auto chamber = std::make_unique<DProportionalConstruction>();
    chamber->setSymbolIndex(0);
    chamber->create(*shape, makeParams(kKindProportionalConstruction, {{0, 0}}));
    DProportionalConstruction& made = *chamber;
    shape->creation().Begin(std::move(chamber));
    made.createMouseDown(*shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 0, 0);
    EXPECT_EQ(shape->creation().entity(), nullptr);
    EXPECT_EQ(shape->layer(kLayerConstructions).Count(), 0);
}

TEST_F(Constructions, ASymbolWithEveryPointAtItsOriginIsRefused)
{
    DProportionalConstruction chamber;
    chamber.setSymbolIndex(1);
    chamber.create(*shape, makeParams(kKindProportionalConstruction, {{0, 0}}));
    EXPECT_TRUE(chamber.creationRefused());
    chamber.createMouseMove(*shape, 0, 500, 500); // no division by a zero extent
    EXPECT_EQ(DProportionalConstruction::CreationScale, 0);
}

TEST_F(Constructions, TipCodesOfBuildingsChambersAndPits)
{
    DConstruction building;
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

TEST_F(Constructions, ANewBuildingIsNamedHouseWithTheFirstFreeNumber)
{
    appendRow(host.table(""), "", {{"EntityID", "77"}, {"Entities", "6"}, {"Add1", "Дом-1"}});
    DConstruction& building = addBuilding({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    EXPECT_EQ(field("bui", building, "Naim"), oemText("Дом-2"));
    EXPECT_EQ(field("", building, "Add1"), oemText("Дом-2"));
}

TEST_F(Constructions, AClickInsideABuildingHitsIt)
{
    DConstruction& building = addBuilding({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}});
    EXPECT_TRUE(building.hitTest(*shape, {50000, 50000}));
    EXPECT_FALSE(building.hitTest(*shape, {150000, 50000}));
}

TEST_F(Constructions, ObjectsInsideAreBoundWhetherOnScreenOrNotAndUnboundWhenOutside)
{
    // The view shows a small part of the sheet round the origin; the consumer far away is not
    // on the visible list.
    DObject& nearby = placeObject(*shape, 7, {1000, 1000});
    DObject& faraway = placeObject(*shape, 7, {350000, 250000});
    DObject& outside = placeObject(*shape, 7, {-50000, -50000});
    const auto& visible = shape->layer(kLayerObjects).visibleList();
    ASSERT_EQ(std::count(visible.begin(), visible.end(), &faraway), 0) << "the test needs it off screen";
    DConstruction& building = addBuilding({{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}});
    DConstruction& farBuilding = addBuilding({{340000, 240000}, {360000, 240000}, {360000, 260000}, {340000, 260000}});
    const std::string id = std::to_string(building.entityId());

    building.BindObjectsInside(*shape);
    farBuilding.BindObjectsInside(*shape);

    EXPECT_EQ(field("pot", nearby, "Tip2"), "5");
    EXPECT_EQ(field("pot", nearby, "Nomer2"), id);
    EXPECT_EQ(field("pot", faraway, "Tip2"), "5");
    EXPECT_EQ(field("pot", faraway, "Nomer2"), std::to_string(farBuilding.entityId()));
    EXPECT_EQ(field("pot", outside, "Nomer2"), "");

    // The building moves away from the consumer: it is unbound.
    for (auto& keyPoint : building.keyPoints())
        keyPoint->position->x += 100000;
    building.storeKeyPoints();
    building.calcScreenBounds(*shape);
    building.BindObjectsInside(*shape);
    EXPECT_EQ(field("pot", nearby, "Tip2"), "");
    EXPECT_EQ(field("pot", nearby, "Nomer2"), "");

    // A new identifier of the far building reaches the record bound to it.
    farBuilding.ChangeEntityID(*shape, 5151);
    EXPECT_EQ(field("pot", faraway, "Nomer2"), "5151");
    // Taken out of use, it unbinds what it held.
    farBuilding.BindObjectsInside(*shape, true);
    EXPECT_EQ(field("pot", faraway, "Nomer2"), "");
}

TEST_F(Constructions, AChamberBindsWithItsOwnTipCode)
{
    DObject& node = placeObject(*shape, 4, {1000, 1000});
    auto chamber = std::make_unique<DProportionalConstruction>();
    chamber->params().perKindByte = 0;
    chamber->createFromParams(*shape,
                              makeParams(kKindProportionalConstruction, {{0, 0}, {5000, 0}, {5000, 5000}, {0, 5000}}));
    chamber->params().perKindByte = 0;
    DProportionalConstruction& made = *chamber;
    shape->creation().Begin(std::move(chamber));
    shape->CommitCreatedEntity(true);
    made.BindObjectsInside(*shape);
    EXPECT_EQ(field("tk", node, "Tip2"), "31");
    EXPECT_EQ(field("tk", node, "Nomer2"), std::to_string(made.entityId()));
}

} // namespace
} // namespace tevra::model::testing
