// A small scheme built in memory for the tests: entities on several layers, two objects with
// captions, a pipe between them whose ends are attached to the objects, three objects on the
// pipe, polygons and a polyline.
#pragma once

#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"

namespace tevra::model::testing {

inline ScreenMetrics testScreen()
{
    // 1024 x 768 pixels on a screen 4 pixels per millimetre wide and high.
    return {1024, 768, 256.0, 192.0};
}

// The pointers lead into entities the shape owns, so they stay valid only as long as shape lives.
struct SampleScheme {
    std::unique_ptr<DShape> shape;
    TestObject* objectA = nullptr;
    TestObject* objectB = nullptr;
    TestPolyline* pipe = nullptr;
};

inline SampleScheme buildSampleScheme(DocumentHost& host)
{
    registerTestEntities();
    SampleScheme s;
    s.shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    DShape& shape = *s.shape;

    // The ground rectangle, 600000 by 400000 world units, surrounds every other entity here and is
    // put on layer 0.
    DEntityParams ground = makeParams(
        kKindPolygon, {{-300000, 200000}, {300000, 200000}, {300000, -200000}, {-300000, -200000}}, 0x808080);
    ground.layer = 0;
    shape.addEntity(makeEntity<TestPolyline>(shape, ground, kKindPolygon));

    shape.addEntity(makeEntity<TestPolyline>(
        shape,
        makeParams(kKindFilledPolygon, {{-250000, 150000}, {-100000, 150000}, {-100000, 50000}}, 0x000080, 0x80FFFF),
        kKindFilledPolygon));
    shape.addEntity(makeEntity<TestPolyline>(
        shape, makeParams(kKindPolyline, {{-200000, -150000}, {0, -100000}, {150000, -150000}}, 0x008000),
        kKindPolyline));

    auto objectA = makeEntity<TestObject>(shape, makeParams(kKindObject, {{-100000, 0}}, 0xFF0000), kKindObject);
    auto objectB = makeEntity<TestObject>(shape, makeParams(kKindObject, {{150000, 50000}}, 0xFF0000), kKindObject);
    // Raw pointers are taken before the moves below leave the unique pointers empty.
    s.objectA = objectA.get();
    s.objectB = objectB.get();
    shape.addEntity(std::move(objectA));
    shape.addEntity(std::move(objectB));
    for (TestObject* object : {s.objectA, s.objectB}) {
        const WorldPoint at = object->vertices().front();
        // Each caption has 2000 added to x and 8000 to y from its object's point, so objectA's at
        // (-100000, 0) lands at (-98000, 8000); it is added to layer 10 by hand, and the object
        // then owns it.
        auto caption = makeEntity<TestText>(shape, makeParams(kKindText, {{at.x + 2000, at.y + 8000}}, 0x000000));
        caption->params().layer = 10;
        shape.layer(10).AddEntity(caption.get());
        object->setCaption(std::move(caption));
    }

    // The pipe starts 10000 short of objectA, at (-90000, 0), and ends 10000 short of objectB, at
    // (140000, 50000).
    auto pipe = makeEntity<TestPolyline>(
        shape, makeParams(kKindPipe, {{-90000, 0}, {0, 0}, {0, 50000}, {140000, 50000}}, 0x0000C0), kKindPipe);
    for (WorldPoint at : {WorldPoint{-50000, 0}, WorldPoint{0, 25000}, WorldPoint{70000, 50000}}) {
        auto valve = makeEntity<TestInLineObject>(shape, makeParams(kKindInLineObject, {at}, 0x00A000));
        // The segment follows from the point: y of 0 is the first run and x of 0 the vertical
        // second, so (0, 25000) gives 1 and (70000, 50000) gives 2.
        valve->segment = static_cast<int16_t>(at.y == 0 ? 0 : at.x == 0 ? 1 : 2);
        shape.layer(kLayerInLineObjects).AddEntity(valve.get());
        pipe->addInLineObject(std::move(valve));
    }
    s.pipe = pipe.get();
    shape.addEntity(std::move(pipe));
    // The pipe's first and last key points are joined to the first key points of objectA and
    // objectB.
    DEntity::ConnectKeyPoints(*s.pipe->keyPoints().front(), *s.objectA->keyPoints().front());
    DEntity::ConnectKeyPoints(*s.pipe->keyPoints().back(), *s.objectB->keyPoints().front());

    // Run after every entity is added, in the same order as the other scheme builders.
    shape.packLayers();
    shape.RebuildIndexes();
    shape.UpdateVisible();
    return s;
}

} // namespace tevra::model::testing
