// Documents sharing another's entities, and the neighbour segments drawn for key point runs.
#include "editor/model/testsupport/RecordingCanvases.h"
#include "editor/model/testsupport/WindowlessTestHost.h"
#include "editor/model/testsupport/SampleScheme.h"

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

// The copy points at the source's own entity objects. An undrawable entity becomes an empty slot,
// a hidden layer stays hidden, and queries on the copy are answered by the source's index.
TEST(ShapeCopies, CopyOfTheLayersSharesEntitiesAndLeavesOutUndrawableOnes)
{
    WindowlessTestHost host(800, 600);
    SampleScheme sample = buildSampleScheme(host);
    DShape& source = *sample.shape;
    source.layer(3).setVisibleFlag(false);
    sample.objectB->setState(kStateDrawable, false);
    {
        auto copy = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
        copy->CopyLayersFrom(source, true);
        EXPECT_FALSE(copy->layer(3).visible());
        ASSERT_EQ(copy->layer(kLayerObjects).Count(), 2);
        EXPECT_EQ(copy->layer(kLayerObjects).GetEntity(0), sample.objectA);
        EXPECT_EQ(copy->layer(kLayerObjects).GetEntity(1), nullptr) << "undrawable: an empty entry";
        std::vector<DEntity*> found;
        copy->layer(kLayerPipes).QueryRect({-100000, -100000}, {100000, 100000}, found);
        EXPECT_EQ(found, std::vector<DEntity*>{sample.pipe}) << "the source's index answers";
        // The copy drops its layer indexes before destruction. The checks below show the source's
        // entities, records and index still in place.
        copy->FreeLayerIndexes();
    }
    // The copy is gone; the source's entities and index are intact.
    EXPECT_EQ(source.layer(kLayerObjects).GetEntity(1), sample.objectB);
    EXPECT_NE(sample.pipe->boundRecord(), nullptr);
    std::vector<DEntity*> found;
    source.layer(kLayerPipes).QueryRect({-100000, -100000}, {100000, 100000}, found);
    EXPECT_EQ(found.size(), 1u);
}

// The open line has 5 key points and 4 segments, and the closed ring has 4 of each. Run {1, 3}
// touches 0-1, 1-2, 2-3 and 3-4: four segments. Run {1, 2} shares segment 1-2, giving three. End
// points touch one segment each, and ring point 1 touches 0-1 and 1-2.
TEST(NeighbourSegments, EachSegmentOnceOpenAndClosedRuns)
{
    registerTestEntities();
    WindowlessTestHost host(800, 600);
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    auto open = makeEntity<TestPolyline>(
        *shape, makeParams(kKindPolyline, {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}, {4000, 0}}), kKindPolyline);
    auto ring = makeEntity<TestPolyline>(*shape, makeParams(kKindPolygon, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}),
                                         kKindPolygon);
    // Turns key point indexes into the pointers that DrawNeighbourSegments takes.
    const auto runOf = [](DEntity& e, std::vector<int> indexes) {
        std::vector<DKeyPoint*> run;
        for (int i : indexes)
            run.push_back(e.keyPoints()[static_cast<size_t>(i)].get());
        return run;
    };
    struct Case {
        DEntity* entity;
        std::vector<int> run;
        size_t segments;
    };
    for (const Case& c : {Case{open.get(), {1, 2}, 3}, Case{open.get(), {0}, 1}, Case{open.get(), {4}, 1},
                          Case{open.get(), {1, 3}, 4}, Case{ring.get(), {0, 1, 2, 3}, 4}, Case{ring.get(), {1}, 2}}) {
        LineRecorder canvas;
        shape->DrawNeighbourSegments(canvas, runOf(*c.entity, c.run));
        EXPECT_EQ(canvas.lines.size(), c.segments) << c.run.size() << " key points from " << c.run.front();
    }
}

} // namespace
} // namespace tevra::model::testing
