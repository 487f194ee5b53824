// The drawing tools' creation factories.
#include "editor/app/insertion/CreationFactories.h"

#include "editor/data/library/SymbolLibrary.h"
#include "editor/model/core/EntityKinds.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/FilledPolygon.h"
#include "editor/model/polylines/Polygon.h"
#include "editor/model/polylines/Polyline.h"

#include <memory>

namespace tevra::app {

using namespace tevra::model;

namespace {

// The fill colour of new buildings and primitives, RGB(138, 138, 255).
constexpr Colour kPrimitiveFill = 0xFF8A8A;

// Fills the part of the record that every begin-function passes to create(): the kind, the kind's
// default layer as a byte, the pen and fill colours, and the vertices, which are moved in.
DEntityParams paramsOf(uint8_t kind, PointArray vertices, Colour pen, Colour fill)
{
    DEntityParams params;
    params.kind = kind;
    params.layer = static_cast<uint8_t>(defaultLayerOfKind(kind));
    params.penColour = pen;
    params.fillColour = fill;
    params.vertices = std::move(vertices);
    return params;
}

// The screen coordinate is snapped first, and SnapWorldX/SnapWorldY then take that screen value,
// just as DrawingToolMouseMove passes raw screen coordinates to them; x and y are snapped
// independently.
WorldPoint snappedWorld(const DShape& shape, int x, int y)
{
    return {shape.SnapWorldX(shape.SnapScreenX(x)), shape.SnapWorldY(shape.SnapScreenY(y))};
}

// `InitPrimitiveParams`: two vertices at the grid-snapped point (the second follows the mouse).
DEntityParams primitiveParams(const DShape& shape, uint8_t kind, int x, int y)
{
    // Both vertices start at the same point, so a new primitive has zero length until the mouse
    // moves the second one.
    const WorldPoint at = snappedWorld(shape, x, y);
    return paramsOf(kind, {at, at}, shape.GetCurrentColor(), kPrimitiveFill);
}

// T only has to provide create(shape, params); the record's kind and layer come from the kind
// argument, not from T.
template <class T>
void beginPrimitive(DShape& shape, uint8_t kind, int x, int y)
{
    auto entity = std::make_unique<T>();
    entity->create(shape, primitiveParams(shape, kind, x, y));
    shape.BeginCreation(std::move(entity));
}

// A network object of the symbol at the snapped point (`InitObjectParams`).
void beginObject(DShape& shape, int symbol, int x, int y)
{
    auto object = std::make_unique<DObject>();
    object->setSymbol(static_cast<int8_t>(symbol), 0.0f);
    // An object's fill is the document's background colour, unlike primitives, constructions and
    // pipes, which take kPrimitiveFill.
    object->create(shape, paramsOf(kKindObject, {snappedWorld(shape, x, y)}, shape.GetCurrentColor(), shape.colors().background));
    // Bounds are computed before the object is handed over; DrawingToolMouseDown computes them
    // again before it commits the object.
    object->calcScreenBounds(shape);
    shape.BeginCreation(std::move(object));
}

// An object on the first visible polyline or pipe hit at the point, where it was hit.
void beginInLineObject(DShape& shape, int symbol, int x, int y)
{
    const WorldPoint world = shape.ScreenToWorld({x, y});
    // The pipes layer is searched before the polyline kind's default layer, and each layer in its
    // visible-list order, so the first hit found wins.
    for (int number : {kLayerPipes, defaultLayerOfKind(kKindPolyline)}) {
        for (DEntity* entity : shape.layer(number).visibleList()) {
            auto* polyline = dynamic_cast<DPolyline*>(entity);
            // Entities that are not polylines, removed ones, and ones whose outline misses the
            // world point are skipped.
            if (polyline == nullptr || entity->testState(kStateRemoved) || !polyline->HitOutline(shape, world))
                continue;
            // HitSegmentRatio and HitSegmentIndex are static members read straight after a
            // successful HitOutline, so no other hit test may run in between; the index passed is
            // one past the hit segment's.
            DInLineObject& object = AddInLineObject(symbol, *polyline, shape, static_cast<float>(DPolyline::HitSegmentRatio),
                                                    DPolyline::HitSegmentIndex + 1);
            // The object is already held through its polyline, so it is only marked as the entity
            // under creation, not handed over with BeginCreation; when nothing is hit, nothing
            // begins.
            shape.setCreationEntity(&object);
            return;
        }
    }
}

// A pipe from the object found at the point (`InitPipeParams`); nothing without one.
void beginPipe(DShape& shape, const storage::LineType* lineType, int x, int y)
{
    // A pipe can only start on an object: a press that finds nothing, or finds something that is
    // not a DObject with a vertex, does nothing.
    if (!shape.FindObjectAt({x, y}))
        return;
    auto* start = dynamic_cast<DObject*>(shape.foundObject());
    if (start == nullptr || start->vertices().empty())
        return;
    // The pipe starts at the object's first vertex rather than at the pressed point, with both
    // vertices there until the mouse drags the end.
    const WorldPoint at = start->vertices().front();
    auto pipe = std::make_unique<DPipe>();
    // The end object stays null while the pipe is being drawn.
    pipe->setEnds(start, nullptr);
    pipe->create(shape, paramsOf(kKindPipe, {at, at}, shape.GetCurrentColor(), kPrimitiveFill));
    // The line type is set on the document before creation begins and is null when there is no
    // library.
    shape.setCurrentLineType(lineType);
    shape.BeginCreation(std::move(pipe));
}

void beginProportionalConstruction(DShape& shape, int symbolIndex, int x, int y)
{
    auto construction = std::make_unique<DProportionalConstruction>();
    construction->setSymbolIndex(symbolIndex);
    construction->create(shape, paramsOf(kKindProportionalConstruction, {snappedWorld(shape, x, y)},
                                         shape.GetCurrentColor(), kPrimitiveFill));
    shape.BeginCreation(std::move(construction));
}

} // namespace

// Each lambda holds the document by pointer and copies the chosen values, so a menu choice made
// later does not change a factory already returned.
DShape::CreationFactory CreationFactoryFor(DrawingTool tool, DShape& shape, const InsertionChoices& choices,
                                           const storage::SymbolLibrary* library)
{
    DShape* document = &shape;
    switch (tool) {
    case DrawingTool::Objects: {
        const int symbol = choices.ChosenObject;
        // Without a library, every object symbol is taken as a network object and placed at the
        // point.
        const bool onPipe = library != nullptr && library->isInLineObjectSymbol(symbol);
        if (onPipe)
            return [document, symbol](int x, int y) { beginInLineObject(*document, symbol, x, y); };
        return [document, symbol](int x, int y) { beginObject(*document, symbol, x, y); };
    }
    case DrawingTool::Pipes: {
        const storage::LineType* lineType = library != nullptr ? library->lineType(choices.ChosenLineType) : nullptr;
        return [document, lineType](int x, int y) { beginPipe(*document, lineType, x, y); };
    }
    case DrawingTool::Constructions: {
        // Choice 0 (or below) is the plain building; library constructions are numbered from 1 in
        // the menu, so choice 3 makes symbol index 2.
        if (choices.ChosenConstruction <= 0)
            return [document](int x, int y) { beginPrimitive<DConstruction>(*document, kKindConstruction, x, y); };
        const int symbolIndex = choices.ChosenConstruction - 1;
        return [document, symbolIndex](int x, int y) { beginProportionalConstruction(*document, symbolIndex, x, y); };
    }
    case DrawingTool::Primitives:
        switch (choices.ChosenPrimitive) {
        case 0:
            return [document](int x, int y) { beginPrimitive<DPolyline>(*document, kKindPolyline, x, y); };
        case 1:
            return [document](int x, int y) { beginPrimitive<DPolygon>(*document, kKindPolygon, x, y); };
        case 2:
            return [document](int x, int y) { beginPrimitive<DFilledPolygon>(*document, kKindFilledPolygon, x, y); };
        default:
            return {};
        }
    }
    return {};
}

void DrawingToolMouseDown(DShape& shape, int button, int shift, int x, int y)
{
    // While an entity is being created, every press goes to it, whatever the button, and no new
    // entity is begun.
    if (DEntity* created = shape.creationEntity()) {
        created->createMouseDown(shape, button, shift, x, y);
        return;
    }
    if (button != kButtonLeft || !shape.creationFactory())
        return;
    // The selection is cleared before the factory runs, even when the factory ends up creating
    // nothing.
    shape.ClearSelection();
    shape.creationFactory()(x, y);
    DEntity* created = shape.creationEntity();
    if (created == nullptr)
        return;
    const int number = defaultLayerOfKind(created->kind());
    // An entity whose default layer is hidden is cancelled at once; a negative layer number skips
    // this check.
    if (number >= 0 && !shape.layer(number).visible()) {
        shape.CancelCreation();
        return;
    }
    // Objects finish with one click and are committed at once, with true for network objects and
    // false for in-line objects; every other kind stays under creation for the following moves and
    // releases.
    if (created->kind() == kKindObject) {
        created->calcScreenBounds(shape);
        shape.CommitCreatedEntity(true);
    } else if (created->kind() == kKindInLineObject) {
        shape.CommitCreatedEntity(false);
    }
}

void DrawingToolMouseMove(DShape& shape, int shift, int x, int y)
{
    DShape::ToolPositions& positions = shape.toolPositions();
    // The tool positions are updated on every move, whether or not anything is being created.
    positions.currentWorld = {shape.SnapWorldX(x), shape.SnapWorldY(y)};
    positions.lastMouse = {x, y};
    if (DEntity* created = shape.creationEntity())
        created->createMouseMove(shape, shift, x, y);
}

void DrawingToolMouseUp(DShape& shape, int button, int shift, int x, int y)
{
    // A release with nothing under creation is ignored.
    if (DEntity* created = shape.creationEntity())
        created->createMouseUp(shape, button, shift, x, y);
}

} // namespace tevra::app
