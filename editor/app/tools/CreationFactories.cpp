// The drawing tools' creation factories.
#include "editor/app/tools/CreationFactories.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/objects/Construction.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Object.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/texts/Text.h"
#include "editor/model/texts/TextDefaults.h"

namespace tevra::app {

using namespace tevra::model;

namespace {

// Fills the creation parameters every factory shares: the layer is the default layer of the kind
// and the pen is the document's current colour. Only the kind, the vertices and the fill differ
// from tool to tool.
DEntityParams paramsOf(const DShape& shape, uint8_t kind, PointArray vertices, Colour fill)
{
    DEntityParams params;
    params.kind = kind;
    params.layer = static_cast<uint8_t>(defaultLayerOfKind(kind));
    params.penColour = shape.GetCurrentColor();
    params.fillColour = fill;
    params.vertices = std::move(vertices);
    return params;
}

// Each coordinate goes through the screen snap and then through the world snap on that result.
// ObjectFactory instead gives the raw pixel straight to the world snap.
WorldPoint gridPoint(const DShape& shape, int x, int y)
{
    return {shape.SnapWorldX(shape.SnapScreenX(x)), shape.SnapWorldY(shape.SnapScreenY(y))};
}

// Starts nothing while the in-line objects layer is hidden or when no pipe is hit. The first
// polyline on the pipes layer that is not removed and passes its hit test gets the object, and the
// loop stops there.
void startObjectOnPipe(DShape& shape, int symbolIndex, int x, int y)
{
    if (!shape.layer(kLayerInLineObjects).visible())
        return;
    const WorldPoint world = shape.ScreenToWorld({x, y});
    for (DEntity* entity : shape.layer(kLayerPipes).entities()) {
        auto* pipe = dynamic_cast<DPolyline*>(entity);
        if (pipe == nullptr || entity->testState(kStateRemoved) || !entity->hitTest(shape, world))
            continue;
        // The segment index and the ratio along it are DPolyline statics that the hit test just
        // set, so they are read at once, before any other hit test overwrites them. The object
        // goes at segment index + 1: a hit on segment 2 places it at 3.
        DInLineObject& object = AddInLineObject(
            symbolIndex, *pipe, shape, static_cast<float>(DPolyline::HitSegmentRatio), DPolyline::HitSegmentIndex + 1);
        // The object is drawn at once only when the host has a paint canvas. It is set as the
        // entity under creation by pointer, not begun with ownership, because AddInLineObject
        // hands back a reference to an object it has already placed.
        if (Canvas* canvas = shape.host().paintCanvas())
            object.draw(shape, *canvas);
        shape.creation().setEntity(&object);
        return;
    }
}

} // namespace

CreationState::Factory PrimitiveFactory(DShape& shape, uint8_t kind)
{
    return [&shape, kind](int x, int y) {
        // A kind the entity factory does not make gives no entity, and the press starts nothing.
        std::unique_ptr<DEntity> entity = shape.host().entityFactory().make(kind);
        if (!entity)
            return;
        const WorldPoint point = gridPoint(shape, x, y);
        // Both vertices start at the same grid point, and the second one is the one that follows
        // the mouse.
        entity->create(shape, paramsOf(shape, kind, {point, point}, kPrimitiveFillColour));
        shape.creation().Begin(std::move(entity));
    };
}

CreationState::Factory ObjectFactory(DShape& shape, int symbolIndex, int networkObjectCount)
{
    return [&shape, symbolIndex, networkObjectCount](int x, int y) {
        // A negative index means no symbol is chosen, and an index at or past networkObjectCount
        // is an object-on-pipe symbol.
        if (symbolIndex < 0)
            return;
        if (symbolIndex >= networkObjectCount) {
            startObjectOnPipe(shape, symbolIndex, x, y);
            return;
        }
        auto object = std::make_unique<DObject>();
        object->setSymbol(static_cast<int8_t>(symbolIndex), 0.0f);
        const WorldPoint point{shape.SnapWorldX(x), shape.SnapWorldY(y)};
        object->create(shape, paramsOf(shape, kKindObject, {point}, shape.colors().background));
        shape.creation().Begin(std::move(object));
    };
}

CreationState::Factory PipeFactory(DShape& shape, const storage::LineType* lineType)
{
    return [&shape, lineType](int x, int y) {
        // FindObjectAt overwrites the document's found object, so the previous one is saved here
        // and put back after the lookup.
        DEntity* const previous = shape.foundObject();
        if (!shape.FindObjectAt({x, y}))
            return; // a section always starts on an object
        auto* start = dynamic_cast<DObject*>(shape.foundObject());
        shape.setFoundObject(previous);
        // A hit that is not a DObject, or an object with no vertices, starts no pipe.
        if (start == nullptr || start->vertices().empty())
            return;
        auto pipe = std::make_unique<DPipe>();
        // Only the start end is known at the press, and the other end stays null. Both vertices
        // sit on the start object's first vertex.
        pipe->setEnds(start, nullptr);
        const WorldPoint at = start->vertices().front();
        pipe->create(shape, paramsOf(shape, kKindPipe, {at, at}, shape.colors().background));
        // The line type is stored before Begin, so the creation starts with it in place.
        shape.creation().setLineType(lineType);
        shape.creation().Begin(std::move(pipe));
    };
}

CreationState::Factory ProportionalConstructionFactory(DShape& shape, int constructionIndex)
{
    return [&shape, constructionIndex](int x, int y) {
        // The construction gets a single vertex at the grid point.
        auto construction = std::make_unique<DProportionalConstruction>();
        construction->setSymbolIndex(constructionIndex);
        construction->create(
            shape, paramsOf(shape, kKindProportionalConstruction, {gridPoint(shape, x, y)}, kPrimitiveFillColour));
        shape.creation().Begin(std::move(construction));
    };
}

CreationState::Factory TextFactory(DShape& shape, std::function<bool()> askForText)
{
    return [&shape, askForText = std::move(askForText)](int x, int y) {
        // An empty callback counts as a refused dialog, so no text is made.
        if (!askForText || !askForText())
            return;
        auto text = std::make_unique<DText>();
        text->createText(shape, paramsOf(shape, kKindText, {gridPoint(shape, x, y)}, shape.colors().background),
                         InitTextParams(shape));
        shape.creation().Begin(std::move(text));
    };
}

} // namespace tevra::app
