// Key points: chains and rings, attaching and detaching, destruction, drag copies and
// dependents.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/WindowlessTestHost.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

class KeyPointTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTestEntities();
        // Test entities must be registered before the shape and its entities are made.
        shape = DShape::Create(host, testScreen(), {1000, -1000, 1000, -1000}, builtInShapeColors(0));
    }
    // Each helper makes a test entity of the given kind in the fixture's shape from the given
    // world points.
    std::unique_ptr<TestPolyline> polyline(uint8_t kind, std::vector<WorldPoint> points)
    {
        return makeEntity<TestPolyline>(*shape, makeParams(kind, std::move(points)), kind);
    }
    std::unique_ptr<TestObject> object(WorldPoint at)
    {
        return makeEntity<TestObject>(*shape, makeParams(kKindObject, {at}), kKindObject);
    }
    WindowlessTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
};

TEST_F(KeyPointTest, OpenChainRingAndSingleVertex)
{
    // An open polyline is a chain with null ends. The polygon below links its last key point back
    // to its first, and an object has one key point with no neighbours.
    auto open = polyline(kKindPolyline, {{0, 0}, {10, 0}, {10, 10}});
    const auto& k = open->keyPoints();
    ASSERT_EQ(k.size(), 3u);
    EXPECT_EQ(k[0]->previous, nullptr);
    EXPECT_EQ(k[0]->next, k[1].get());
    EXPECT_EQ(k[2]->previous, k[1].get());
    EXPECT_EQ(k[2]->next, nullptr);
    EXPECT_EQ(*k[1]->position, (WorldPoint{10, 0}));
    EXPECT_NE(k[1]->position, nullptr);

    auto ring = polyline(kKindPolygon, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(ring->keyPoints()[0]->previous, ring->keyPoints()[2].get());
    EXPECT_EQ(ring->keyPoints()[2]->next, ring->keyPoints()[0].get());

    auto single = object({5, 5});
    ASSERT_EQ(single->keyPoints().size(), 1u);
    EXPECT_EQ(single->keyPoints()[0]->previous, nullptr);
    EXPECT_EQ(single->keyPoints()[0]->next, nullptr);
}

TEST_F(KeyPointTest, AttachedVertexFollowsItsTargetAndKeepsItsPlaceWhenDetached)
{
    auto pipe = polyline(kKindPipe, {{0, 0}, {100, 0}});
    auto valve = object({120, 30});
    DKeyPoint& end = *pipe->keyPoints()[1];
    DKeyPoint& target = *valve->keyPoints()[0];

    // Connecting makes the end share the target's position record, so the vertex jumps to (120,
    // 30). storeKeyPoints then copies the shared positions back into the vertices.
    DEntity::ConnectKeyPoints(end, target);
    EXPECT_EQ(pipe->vertices()[1], (WorldPoint{120, 30})) << "attaching moves the vertex at once";
    EXPECT_EQ(end.position, target.position) << "the position record is shared";
    EXPECT_FALSE(IsKeyPointFree(end));

    *target.position = {200, 50};
    pipe->storeKeyPoints();
    EXPECT_EQ(pipe->vertices()[1], (WorldPoint{200, 50})) << "moving the object moves the attached vertex";

    // Disconnecting gives the end its own copy of the current position. A second disconnect finds
    // nothing and leaves attached empty.
    DEntity::DisconnectKeyPoint(target, end);
    EXPECT_TRUE(IsKeyPointFree(end));
    EXPECT_NE(end.position, target.position);
    EXPECT_EQ(*end.position, (WorldPoint{200, 50}));
    *target.position = {0, 0};
    EXPECT_EQ(*end.position, (WorldPoint{200, 50})) << "a detached vertex keeps its own copy";
    DEntity::DisconnectKeyPoint(target, end); // not attached any more: nothing happens
    EXPECT_TRUE(target.attached.empty());
}

TEST_F(KeyPointTest, DestroyingTheTargetGivesTheAttachedEndsTheirOwnPositions)
{
    auto pipe = polyline(kKindPipe, {{0, 0}, {100, 0}});
    auto second = polyline(kKindPipe, {{300, 0}, {400, 0}});
    auto valve = object({150, 10});
    DEntity::ConnectKeyPoints(*pipe->keyPoints()[1], *valve->keyPoints()[0]);
    DEntity::ConnectKeyPoints(*second->keyPoints()[0], *valve->keyPoints()[0]);
    // Destroying the valve frees both ends. A use_count of 1 shows each end owns a separate record
    // holding (150, 10).
    valve.reset();
    for (DKeyPoint* end : {pipe->keyPoints()[1].get(), second->keyPoints()[0].get()}) {
        EXPECT_TRUE(IsKeyPointFree(*end));
        EXPECT_EQ(end->position.use_count(), 1);
        EXPECT_EQ(*end->position, (WorldPoint{150, 10}));
    }
}

TEST_F(KeyPointTest, ApplyDragCopiesIgnoresThreeCopiesOnOnePoint)
{
    auto ring = polyline(kKindPolygon, {{0, 0}, {10, 0}, {10, 10}});
    // Dragging all three ring vertices onto one point leaves every vertex unchanged. With two
    // copies, only the moved copy's vertex changes and vertex 1 keeps (10, 0).
    ring->beginDragOfKeyPoints({0, 1, 2});
    for (auto& copy : ring->dragCopies())
        *copy->position = {50, 50};
    ring->applyDragCopies();
    EXPECT_EQ(ring->vertices()[0], (WorldPoint{0, 0}));
    EXPECT_EQ(ring->vertices()[2], (WorldPoint{10, 10}));

    ring->resetEditState();
    ring->beginDragOfKeyPoints({0, 1});
    *ring->dragCopies()[0]->position = {-5, -5};
    ring->applyDragCopies();
    EXPECT_EQ(ring->vertices()[0], (WorldPoint{-5, -5}));
    EXPECT_EQ(ring->vertices()[1], (WorldPoint{10, 0}));
}

TEST_F(KeyPointTest, DependentIsCollectedOnceEvenWhenTwoKeyPointsCarryIt)
{
    auto dragged = polyline(kKindPolyline, {{0, 0}, {100, 0}});
    auto carried = polyline(kKindPolyline, {{0, 0}, {100, 0}});
    // Both of carried's ends hang on dragged's two key points. The dependent is still collected
    // once, with one drag copy.
    DEntity::ConnectKeyPoints(*carried->keyPoints()[0], *dragged->keyPoints()[0]);
    DEntity::ConnectKeyPoints(*carried->keyPoints()[1], *dragged->keyPoints()[1]);
    dragged->setState(kStateDragged, true);
    dragged->beginDragOfKeyPoints({0, 1});
    dragged->beginDependentDrag(*shape);
    ASSERT_EQ(dragged->dependents().size(), 1u);
    EXPECT_EQ(dragged->dependents()[0], carried.get());
    EXPECT_TRUE(carried->testState(kStateDependent));
    EXPECT_TRUE(carried->testState(kStateDragged));
    EXPECT_EQ(carried->dragCopies().size(), 1u) << "the second key point does not collect it again";

    // Resetting dragged also clears carried's dependent state, its drag copies and its key point's
    // dragCopy pointer.
    dragged->resetEditState();
    EXPECT_FALSE(carried->testState(kStateDependent));
    EXPECT_TRUE(carried->dragCopies().empty());
    EXPECT_EQ(carried->keyPoints()[0]->dragCopy, nullptr);
}

} // namespace
} // namespace tevra::model::testing
