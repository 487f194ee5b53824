// Buildings and proportional constructions committed as the drawing tools commit them: the
// whole scale of a construction dragged out from its symbol, their records, and the binding of
// the objects that stand inside them (on screen or not).
#include "editor/model/testsupport/NetworkFixtures.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

using Constructions = ConstructionsOver<NetworkHost>;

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
