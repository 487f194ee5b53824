// Drawing a heat network with the model's classes in tests: the test symbols with a line type
// and two construction symbols, a document of the model's classes, network objects placed as
// the objects tool places them, and sections drawn by mouse from object to object.
#pragma once

#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/CodePageText.h"

#include "editor/model/document/MouseInput.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/testsupport/TestEntityFactory.h"
#include "platform/codepage/CodePage.h"

#include <string>
#include <vector>

namespace tevra::model::testing {

// The test symbols, a line type with a valve on the first segment at 0.5 (code 0), a drain
// on the middle segment at 0.25 (code 1) and an air vent on the last segment at 0.75 (code 2),
// and two construction symbols: a square reaching 10 units from its origin and a symbol with
// every point at its origin.
inline storage::SymbolLibraryFile networkSymbolFile()
{
    storage::SymbolLibraryFile file = testSymbolFile(false);
    for (int symbol : {10, 11}) {
        file.objectSymbols[static_cast<size_t>(symbol)].elements = {
            {storage::SymbolElementKind::FilledPolygon, 0, false, {{-4, -4}, {4, -4}, {0, 4}}}};
    }
    file.objectSymbols[4].elements = file.objectSymbols[0].elements;
    file.objectSymbols[7].elements = file.objectSymbols[0].elements;
    storage::LineType valves;
    valves.name = "valves";
    valves.elements = {{kValve, 0.5, storage::LinePlacement::FirstSegment},
                       {10, 0.25, storage::LinePlacement::MiddleSegment},
                       {11, 0.75, storage::LinePlacement::LastSegment}};
    file.lineTypes = {valves};
    storage::ConstructionSymbol chamber;
    chamber.namePrefix = "\xd2\xca-"; // "ТК-"
    chamber.points = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    storage::ConstructionSymbol point;
    point.points = {{0, 0}, {0, 0}, {0, 0}};
    file.constructionSymbols = {chamber, point};
    return file;
}

// A document of the model's classes (pipes and constructions too) in the host.
inline std::unique_ptr<DShape> makeNetworkShape(DocumentHost& host)
{
    registerObjectClasses();
    RegisterPipeClass(TestEntityFactory());
    RegisterConstructionClasses(TestEntityFactory());
    auto shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    // Painting once lays out the grid the tools snap to.
    NullCanvas canvas;
    shape->Paint(canvas);
    return shape;
}

// A network object created as the objects tool creates it (records written, on the visible list).
inline DObject& placeObject(DShape& shape, int8_t subtype, WorldPoint at)
{
    auto object = std::make_unique<DObject>();
    object->setSymbol(subtype, 0.0f);
    object->create(shape, makeParams(kKindObject, {at}, 0x000080, shape.colors().background));
    object->calcScreenBounds(shape);
    DObject& placed = *object;
    shape.creation().Begin(std::move(object));
    shape.CommitCreatedEntity(true);
    shape.RebuildIndexes();
    shape.UpdateVisible();
    return placed;
}

// Draws a section by mouse from one object through the given world points to another, the way
// the pipe tool does: the section starts on the object found under the first press, each point
// is a left press, the press on the end object completes it. The document's current line type
// is the given one (none: a plain section).
inline DPipe* drawSection(DShape& shape, DObject& from, const std::vector<WorldPoint>& through, DObject& to,
                          const storage::LineType* lineType = nullptr)
{
    auto pipe = std::make_unique<DPipe>();
    pipe->setEnds(&from, nullptr);
    pipe->create(shape, makeParams(kKindPipe, {from.vertices().front()}, 0x0000FF));
    DPipe* drawn = pipe.get();
    shape.creation().Begin(std::move(pipe));
    shape.creation().setLineType(lineType);
    std::vector<WorldPoint> presses = through;
    presses.push_back(to.vertices().front());
    for (const WorldPoint& point : presses) {
        const PixelPoint screen = shape.WorldToScreen(point);
        if (shape.creation().entity() == nullptr)
            break;
        shape.creation().entity()->createMouseMove(shape, 0, screen.x, screen.y);
        shape.creation().entity()->createMouseDown(shape, kButtonLeft, kShiftLeftButton, screen.x, screen.y);
    }
    shape.RebuildIndexes();
    shape.UpdateVisible();
    return shape.creation().entity() == nullptr ? drawn : nullptr;
}

// A section made as the importers make it, with exactly these vertices, both ends attached, then
// committed (records written).
inline DPipe* importSection(DShape& shape, DObject& from, PointArray vertices, DObject& to)
{
    auto pipe = std::make_unique<DPipe>();
    pipe->setEnds(&from, &to);
    DEntityParams params = makeParams(kKindPipe, std::move(vertices), 0x0000FF);
    params.EntityID = shape.generateId();
    pipe->createFromParams(shape, params);
    DPipe* made = pipe.get();
    shape.creation().Begin(std::move(pipe));
    shape.CommitCreatedEntity(true);
    shape.RebuildIndexes();
    shape.UpdateVisible();
    return made;
}

} // namespace tevra::model::testing
