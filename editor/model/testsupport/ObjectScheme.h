// The model's object classes in a test document: a small symbol library (a square for sources,
// a line for the angle, a bow tie for valves, oriented or not) known to the host, and helpers
// that make objects and put objects on a polyline.
#pragma once

#include "editor/model/testsupport/PolylineScheme.h"
#include "editor/model/testsupport/ModelTestHost.h"

#include "editor/model/objects/Object.h"
#include "editor/model/testsupport/TestEntityFactory.h"
#include "editor/data/library/SymbolLibrary.h"

namespace tevra::model::testing {

constexpr int kValve = 8;

// Symbols 0..7 network objects, 8..11 objects on pipes. Symbol 0: a square outline 10 pixels
// wide round the origin with a pen-filled ellipse; symbol 1: a line 10 pixels to the right;
// symbol 8: a bow tie 12 x 8 pixels, its left wing filled with the pen.
inline storage::SymbolLibraryFile testSymbolFile(bool valveOriented)
{
    using storage::SymbolElementKind;
    storage::SymbolLibraryFile file;
    file.networkObjectCount = 8;
    file.inLineObjectCount = 4;
    file.objectSymbols.resize(12);
    file.objectSymbols[0].elements = {
        {SymbolElementKind::FilledPolygon, 0, false, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}},
        {SymbolElementKind::Ellipse, 0, true, {{0, 0}, {2, 2}}},
    };
    file.objectSymbols[1].elements = {{SymbolElementKind::OpenPolyline, 0, false, {{0, 0}, {10, 0}}}};
    file.objectSymbols[kValve].oriented = valveOriented;
    file.objectSymbols[kValve].elements = {
        {SymbolElementKind::FilledPolygon, 0, true, {{-6, 4}, {0, 0}, {-6, -4}}},
        {SymbolElementKind::FilledPolygon, 0, false, {{6, 4}, {0, 0}, {6, -4}}},
    };
    for (size_t i = 0; i < file.objectSymbols.size(); ++i)
        file.objectSymbols[i].namePrefix = "\xc8\xf1\xf2-"; // "Ист-"
    return file;
}

// A window of a fixed view size whose library holds the test symbols.
template <class Base = ModelTestHost>
class SymbolHost : public Base {
public:
    using Base::Base;
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    void setValveOriented(bool oriented) { symbols = storage::SymbolLibrary(testSymbolFile(oriented), 1.0f); }
    storage::SymbolLibrary symbols{testSymbolFile(false), 1.0f};
};

// The model's classes for polylines and objects in the standard factory.
inline void registerObjectClasses()
{
    registerPolylineTestEntities();
    RegisterObjectClasses(TestEntityFactory());
}

inline std::unique_ptr<DObject> makeObject(DShape& shape, int8_t subtype, WorldPoint at, float angle = 0.0f)
{
    auto object = std::make_unique<DObject>();
    object->setSymbol(subtype, angle);
    object->create(shape, makeParams(kKindObject, {at}, 0x000080, shape.colors().background));
    object->calcScreenBounds(shape);
    return object;
}

// An object on the polyline at the placement; the polyline lists it.
inline DInLineObject& putOnPolyline(DShape& shape, DPolyline& line, int8_t subtype, DInLinePlacement placement)
{
    auto object = std::make_unique<DInLineObject>();
    object->setSymbol(subtype, 0.0f);
    object->create(shape, makeParams(kKindInLineObject, {{0, 0}}, 0x000080, 0x000000));
    object->setPlacement(placement);
    DInLineObject& placed = *object;
    line.AppendInLineObject(std::move(object));
    placed.attachToOwner(shape, line);
    return placed;
}

// A scheme of the model's object classes: a source turned by 1.25 radians and a chamber on the
// objects layer, and a polyline (0,0)-(40000,0)-(40000,30000) carrying a valve at 0.25 of its
// first segment and a compensator stored at 0.05 of its second (drawn at 0.1).
inline std::unique_ptr<DShape> buildObjectScheme(DocumentHost& host)
{
    registerObjectClasses();
    auto shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    shape->addEntity(makeObject(*shape, 0, {-20000, 5000}, 1.25f));
    shape->addEntity(makeObject(*shape, 4, {60000, 0}));
    auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {40000, 0}, {40000, 30000}}));
    putOnPolyline(*shape, *line, -kValve, {0, 0.25f});
    putOnPolyline(*shape, *line, -9, {1, 0.05f});
    shape->addEntity(std::move(line));
    shape->packLayers();
    shape->RebuildIndexes();
    shape->UpdateVisible();
    return shape;
}

} // namespace tevra::model::testing
