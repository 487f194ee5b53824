// A small scheme of the real polyline classes: an open polyline carrying three objects on it,
// an outlined polygon and a filled polygon.
#pragma once

#include "editor/model/testsupport/SampleScheme.h"

#include "editor/model/polylines/FilledPolygon.h"
#include "editor/model/polylines/PolylineClasses.h"
#include "editor/model/testsupport/TestEntityFactory.h"

namespace tevra::model::testing {

// The test classes, with the model's polyline classes for kinds 0 to 2.
inline void registerPolylineTestEntities()
{
    registerTestEntities();
    RegisterPolylineClasses(TestEntityFactory());
}

// A polyline class made from params as an importer makes it (key points and bounds built).
template <class T>
std::unique_ptr<T> makePolyline(DShape& shape, DEntityParams params)
{
    auto entity = std::make_unique<T>();
    entity->createFromParams(shape, params);
    return entity;
}

struct PolylineScheme {
    std::unique_ptr<DShape> shape;
    DPolyline* line = nullptr;
    DPolygon* outline = nullptr;
    DFilledPolygon* filled = nullptr;
};

inline PolylineScheme buildPolylineScheme(DocumentHost& host)
{
    registerPolylineTestEntities();
    PolylineScheme s;
    s.shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    DShape& shape = *s.shape;

    auto line =
        makePolyline<DPolyline>(shape, makeParams(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 30000}}, 0x008000));
    struct Placement {
        int16_t segment;
        float position;
    };
    for (Placement p : {Placement{0, 0.25f}, Placement{1, 0.5f}, Placement{0, 0.75f}}) {
        auto valve = makeEntity<TestInLineObject>(shape, makeParams(kKindInLineObject, {{0, 0}}, 0x008000, 0x00FFFF));
        valve->segment = p.segment;
        valve->position = p.position;
        valve->subtype = static_cast<int8_t>(-8 - p.segment);
        valve->attachToOwner(shape, *line);
        line->AppendInLineObject(std::move(valve));
    }
    s.line = line.get();
    shape.addEntity(std::move(line));

    auto outline = makePolyline<DPolygon>(
        shape, makeParams(kKindPolygon, {{-60000, 0}, {-20000, 0}, {-20000, 40000}, {-60000, 40000}}, 0x000080));
    s.outline = outline.get();
    shape.addEntity(std::move(outline));

    auto filled = makePolyline<DFilledPolygon>(
        shape, makeParams(kKindFilledPolygon, {{0, -60000}, {60000, -60000}, {30000, -20000}}, 0x800000, 0x00FF00));
    s.filled = filled.get();
    shape.addEntity(std::move(filled));

    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
    return s;
}

} // namespace tevra::model::testing
