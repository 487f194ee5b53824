// The 20 000-entity scheme the benchmarks paint, query and scroll: made once here so that the
// model's benchmarks and the editor window's scrolling benchmark measure the same drawing.
#pragma once

#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/document/Shape.h"

#include <cstdint>
#include <random>
#include <vector>

namespace tevra::model::testing {

inline constexpr int kBenchEntityCount = 20000;
inline constexpr int32_t kBenchHalfSide = 10000000; // a 20 km square, in millimetres

// The extents a document needs to hold the bench scheme.
inline constexpr DShapeExtents kBenchExtents{kBenchHalfSide, -kBenchHalfSide, kBenchHalfSide, -kBenchHalfSide};

// Adds the bench scheme to an empty document made with kBenchExtents, then packs, indexes and
// updates the visible lists. For 20 000 entities: 8000 polylines, 5000 objects, 5000 pipes
// attached to them and 2000 filled polygons; other totals keep these shares. The same seed
// always gives the same drawing.
inline void fillBenchScheme(DShape& shape, int total = kBenchEntityCount)
{
    const auto share = [total](int count) { return static_cast<int>(int64_t{count} * total / kBenchEntityCount); };
    registerTestEntities();
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> coordinate(-kBenchHalfSide + 50000, kBenchHalfSide - 50000);
    std::uniform_int_distribution<int32_t> offset(-40000, 40000);
    const auto near = [&](WorldPoint p) { return WorldPoint{p.x + offset(random), p.y + offset(random)}; };

    for (int i = 0; i < share(8000); ++i) {
        const WorldPoint start{coordinate(random), coordinate(random)};
        shape.addEntity(makeEntity<TestPolyline>(shape, makeParams(kKindPolyline, {start, near(start), near(start)}),
                                                 kKindPolyline));
    }
    std::vector<TestObject*> objects;
    for (int i = 0; i < share(5000); ++i) {
        auto object = makeEntity<TestObject>(shape, makeParams(kKindObject, {{coordinate(random), coordinate(random)}}),
                                             kKindObject);
        objects.push_back(object.get());
        shape.addEntity(std::move(object));
    }
    for (int i = 0; i < share(5000); ++i) {
        TestObject* from = objects[static_cast<size_t>(i)];
        const WorldPoint a = from->vertices().front();
        auto pipe = makeEntity<TestPolyline>(shape, makeParams(kKindPipe, {a, near(a)}), kKindPipe);
        DEntity::ConnectKeyPoints(*pipe->keyPoints().front(), *from->keyPoints().front());
        shape.addEntity(std::move(pipe));
    }
    for (int i = 0; i < share(2000); ++i) {
        const WorldPoint start{coordinate(random), coordinate(random)};
        shape.addEntity(makeEntity<TestPolyline>(
            shape, makeParams(kKindFilledPolygon, {start, near(start), near(start)}), kKindFilledPolygon));
    }
    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
}

} // namespace tevra::model::testing
