// The layer's rectangle index against a brute-force scan, visibility, packing and capacity.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/WindowlessTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tevra::model::testing {
namespace {

// An entity whose index rectangle is given directly, for index tests.
class BoxEntity : public DEntity {
public:
    // The rectangle handed in is what the index sees: calcScreenBounds passes rect_ to
    // setScreenRect, so the brute-force scans below can compare against rect_ directly.
    explicit BoxEntity(PixelRect rect) : rect_(rect) {}
    uint8_t kind() const override { return kKindObject; }
    // Left empty because these tests use only the screen rectangle that calcScreenBounds sets.
    void calcBounds() override {}
    void calcScreenBounds(const DShape&) override { setScreenRect(rect_); }
    PixelRect rect_;
};

// Each test gets a fresh shape on a windowless host, and every entity added goes to layer 6.
class LayerIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This runs in every test before the shape is created.
        registerTestEntities();
        shape = DShape::Create(host, testScreen(), {1000, -1000, 1000, -1000}, builtInShapeColors(0));
    }
    DLayer& layer() { return shape->layer(6); }
    // The layer receives a raw pointer. An entry later released with EmptyEntry becomes the test's
    // to delete, as the brute-force and packing tests do.
    BoxEntity& add(PixelRect rect)
    {
        auto* box = new BoxEntity(rect);
        // Marked drawable so that CollectVisible can list it. QueryRect finds undrawable entities
        // too.
        box->setState(kStateDrawable, true);
        layer().AddEntity(box);
        return *box;
    }
    // Declared before shape, so the shape is destroyed first, while its host still exists.
    WindowlessTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
};

TEST_F(LayerIndexTest, QueryMatchesBruteForceForRandomRectanglesBordersIncluded)
{
    // A fixed seed makes any failing query repeat exactly.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int32_t> coordinate(-500, 500);
    // Sizes start at 0, so some rectangles are degenerate lines or points.
    std::uniform_int_distribution<int32_t> size(0, 60);
    for (int i = 0; i < 1500; ++i) {
        const int32_t x = coordinate(random);
        const int32_t y = coordinate(random);
        add({x, y, x + size(random), y + size(random)});
    }
    // Some entries empty and some entities removed, as after deletions.
    std::unique_ptr<DEntity> emptied(layer().GetEntity(17));
    layer().EmptyEntry(17);
    // Entry 42 stays in the list but is flagged removed. The index must leave it out, just as the
    // scan does.
    layer().GetEntity(42)->setState(kStateRemoved, true);
    // The index is built after the null slot and the removed flag are in place, so the build has
    // to cope with both.
    layer().BuildIndex(true, *shape);

    for (int q = 0; q < 3000; ++q) {
        int32_t x1 = coordinate(random), x2 = coordinate(random);
        int32_t y1 = coordinate(random), y2 = coordinate(random);
        // Every third query starts exactly at an entity's bottom-right corner, to test border
        // contact. Slot 17 is empty, so 18 is used in its place.
        if (q % 3 == 0) {
            // Rectangles that touch an entity's border exactly.
            const auto* e = static_cast<BoxEntity*>(layer().GetEntity(q % 1500 == 17 ? 18 : q % 1500));
            x1 = e->rect_.right;
            y1 = e->rect_.bottom;
            x2 = x1 + size(random);
            y2 = y1 + size(random);
        }
        // The corners are normalised so that left <= right and top <= bottom.
        const PixelRect query{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        std::vector<DEntity*> found;
        layer().QueryRect({query.left, query.top}, {query.right, query.bottom}, found);
        std::vector<DEntity*> expected;
        // Expected results are in list order. ASSERT_EQ on the vectors therefore also demands that
        // order and no duplicates.
        for (DEntity* entity : layer().entities())
            if (entity && !entity->testState(kStateRemoved) && rectsMeet(static_cast<BoxEntity*>(entity)->rect_, query))
                expected.push_back(entity);
        ASSERT_EQ(found, expected) << "query " << q;
    }
}

TEST_F(LayerIndexTest, EntriesIndexedOneByOneAfterTheBuildAreFoundOnce)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int32_t> coordinate(-500, 500);
    std::uniform_int_distribution<int32_t> size(0, 60);
    auto box = [&] {
        const int32_t x = coordinate(random), y = coordinate(random);
        return PixelRect{x, y, x + size(random), y + size(random)};
    };
    for (int i = 0; i < 200; ++i)
        add(box());
    // Only the first 200 entities, indexes 0 to 199, get records from this build.
    layer().BuildIndex(true, *shape);
    // Entities appended since, as drawing does: some get their own record at once, some not
    // (those are queried without one), in any order; a record given twice changes nothing.
    for (int i = 0; i < 200; ++i) {
        BoxEntity& added = add(box());
        // Entities with i % 3 == 1 get no record. Those with i % 7 == 0 (i = 0, 7, 14, ...) get
        // the record call twice, and it must still yield a single record.
        if (i % 3 != 1) {
            layer().AddBoundRecord(added, *shape);
            if (i % 7 == 0)
                layer().AddBoundRecord(added, *shape);
        }
        ASSERT_EQ(added.boundRecord() != nullptr, i % 3 != 1) << i;
        if (added.boundRecord()) {
            // The record's entityIndex is the entity's place in the list. For example, the i-th
            // appended entity sits at 200 + i.
            EXPECT_EQ(added.boundRecord()->entityIndex, 200 + i);
        }
    }
    for (int q = 0; q < 2000; ++q) {
        const int32_t x1 = coordinate(random), x2 = coordinate(random);
        const int32_t y1 = coordinate(random), y2 = coordinate(random);
        const PixelRect query{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        std::vector<DEntity*> found;
        layer().QueryRect({query.left, query.top}, {query.right, query.bottom}, found);
        std::vector<DEntity*> expected;
        for (DEntity* entity : layer().entities())
            if (rectsMeet(static_cast<BoxEntity*>(entity)->rect_, query))
                expected.push_back(entity);
        // Every entry meeting the query comes, once, in list order; entries past the first one
        // without a record are taken whatever their place, as before any of them had one.
        for (DEntity* entity : expected)
            ASSERT_TRUE(std::find(found.begin(), found.end(), entity) != found.end()) << "query " << q;
        const auto& entities = layer().entities();
        std::vector<size_t> positions;
        for (DEntity* entity : found)
            positions.push_back(
                static_cast<size_t>(std::find(entities.begin(), entities.end(), entity) - entities.begin()));
        // std::greater_equal finds a pair where the earlier position is not below the later one.
        // Finding none means the positions strictly increase: list order, no repeats.
        ASSERT_TRUE(std::adjacent_find(positions.begin(), positions.end(), std::greater_equal<>()) == positions.end())
            << "query " << q;
        for (size_t i = 0; i < found.size(); ++i) {
            if (std::find(expected.begin(), expected.end(), found[i]) == expected.end()) {
                // The first entity appended without a record is i = 1, at list position 201. From
                // there on, entries may come back whatever their rectangle, so only hits from 201
                // onward may lie outside the query.
                ASSERT_GE(positions[i], 201u) << "query " << q << ": an indexed entry outside the query";
            }
        }
    }
}

TEST_F(LayerIndexTest, SmallQueryOnALargeLayerLooksAtFewRecords)
{
    // 10 000 small entities on a 100 x 100 lattice, 20 pixels apart.
    for (int32_t row = 0; row < 100; ++row)
        for (int32_t column = 0; column < 100; ++column)
            add({column * 20, row * 20, column * 20 + 5, row * 20 + 5});
    layer().BuildIndex(true, *shape);
    std::vector<DEntity*> found;
    // The boxes span 20c to 20c + 5. Columns 20 (400..405) to 25 (500..505, touching at 500) meet
    // 400..500, and rows 20 to 23 (460..465) meet 400..460.
    layer().QueryRect({400, 400}, {500, 460}, found);
    EXPECT_EQ(found.size(), 6u * 4u); // columns 20..25, rows 20..23
    EXPECT_LE(layer().lastQueryExamined(), 400) << "a strip of the layer, not all 10 000 entries";

    // An entity added after the index was built has no record yet and is always a candidate.
    BoxEntity& late = add({5000, 5000, 5001, 5001});
    found.clear();
    layer().QueryRect({0, 0}, {1, 1}, found);
    EXPECT_EQ(found.back(), &late);
}

TEST_F(LayerIndexTest, BorderContactHiddenLayerAndUndrawableEntities)
{
    BoxEntity& a = add({10, 10, 20, 20});
    // A zero-size rectangle. QueryRect still finds it.
    BoxEntity& tiny = add({100, 100, 100, 100});
    tiny.setState(kStateDrawable, false);
    layer().BuildIndex(true, *shape);

    std::vector<DEntity*> found;
    // Only a's corner point (20, 20) is shared, and border contact counts as meeting.
    layer().QueryRect({20, 20}, {30, 30}, found); // touches a's bottom-right corner
    EXPECT_EQ(found, std::vector<DEntity*>{&a});
    found.clear();
    layer().QueryRect({21, 0}, {30, 30}, found);
    EXPECT_TRUE(found.empty());

    found.clear();
    layer().QueryRect({90, 90}, {110, 110}, found);
    EXPECT_EQ(found, std::vector<DEntity*>{&tiny}) << "found by the query";
    // The result follows the layer's visibility here, not whether anything was collected.
    EXPECT_TRUE(layer().CollectVisible({90, 90}, {110, 110}));
    EXPECT_TRUE(layer().visibleList().empty()) << "but not drawable";

    EXPECT_TRUE(layer().CollectVisible({0, 0}, {50, 50}));
    EXPECT_EQ(layer().visibleList().size(), 1u);
    // Hiding the layer empties its visible list.
    layer().SetVisible(*shape, false);
    EXPECT_FALSE(layer().CollectVisible({0, 0}, {50, 50}));
    EXPECT_TRUE(layer().visibleList().empty());
    // The view's origin is set before the layer is shown again, because showing refills the list
    // for the shape's current view.
    shape->view().setOriginOffset({0, 0});
    layer().SetVisible(*shape, true);
    EXPECT_EQ(layer().visibleList(), std::vector<DEntity*>{&a}) << "showing again fills it for the view";
}

TEST_F(LayerIndexTest, PackAndRenumberGiveConsecutiveIndexes)
{
    for (int i = 0; i < 6; ++i)
        add({i, i, i + 1, i + 1});
    layer().BuildIndex(true, *shape);
    DEntity* second = layer().GetEntity(1);
    DEntity* fourth = layer().GetEntity(3);
    layer().EmptyEntry(1);
    layer().EmptyEntry(3);
    // The emptied entries are no longer the layer's, so the test deletes them.
    delete second;
    delete fourth;
    // Packing drops the two empty slots. Renumbering then gives list indexes from 1 and record
    // indexes from 0. For example, the third entity moves to slot 1 with listIndex 2 and
    // entityIndex 1.
    layer().PackIndexes();
    layer().Renumber();
    ASSERT_EQ(layer().Count(), 4);
    for (int32_t i = 0; i < layer().Count(); ++i) {
        EXPECT_EQ(layer().GetEntity(i)->listIndex(), i + 1);
        EXPECT_EQ(layer().GetEntity(i)->boundRecord()->entityIndex, i);
    }
    // The byLeft records shrink with the packed list, to one per remaining entity.
    EXPECT_EQ(layer().byLeft().size(), 4u);
    // Past the end, GetEntity throws rather than returning the null used for emptied slots.
    EXPECT_THROW(layer().GetEntity(4), std::out_of_range);
}

TEST(LayerCapacity, GrowsByAtLeast100AndAtMost5000)
{
    // 0 and 10 grow by the minimum of 100, 2000 gains 200, and 100000 is capped at a gain of 5000.
    EXPECT_EQ(DLayer::GrowCapacity(0), 100);
    EXPECT_EQ(DLayer::GrowCapacity(10), 110);
    EXPECT_EQ(DLayer::GrowCapacity(2000), 2200);
    EXPECT_EQ(DLayer::GrowCapacity(100000), 105000);
}

} // namespace
} // namespace tevra::model::testing
