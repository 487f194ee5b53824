// Drawing a polyline: its body, the rubber-band outline, the selection frame, painting with
// the objects on it, and reindexing after a change.
#include "editor/model/polylines/Polyline.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

std::vector<PixelPoint> DPolyline::screenPoints(const DShape& shape) const
{
    std::vector<PixelPoint> points;
    points.reserve(vertices().size());
    for (const WorldPoint& p : vertices())
        points.push_back(shape.WorldToScreen(p));
    return points;
}

int32_t DPolyline::bodyPenWidth(const DShape& shape) const
{
    // The pen width is scaled by the view's X line factor only, computed in long double and
    // rounded by roundEven; for example, a pen width of 2 at a factor of 2.0 gives 4.
    return roundEven(penWidth() * static_cast<long double>(shape.view().lineFactorX()));
}

void DPolyline::drawBody(DShape& shape, Canvas& canvas)
{
    // The clear brush keeps the polyline unfilled; only the pen width is set here, so the pen
    // colour and mode are whatever the caller left on the canvas.
    canvas.brush.style = BrushStyle::Clear;
    canvas.pen.width = bodyPenWidth(shape);
    canvas.polyline(screenPoints(shape));
}

void DPolyline::drawXorOutline(DShape& shape, Canvas& canvas)
{
    // NotXor at width 1 inverts pixels, so drawing the same points a second time erases the rubber
    // band. The mode goes back to Copy at the end, but the width and colour stay changed.
    canvas.pen.mode = PenMode::NotXor;
    canvas.pen.width = 1;
    canvas.pen.colour = shape.colors().xorOutline;
    canvas.polyline(screenPoints(shape));
    canvas.pen.mode = PenMode::Copy;
}

void DPolyline::paint(EntityDocument& document, Canvas& canvas)
{
    DShape& shape = ShapeOf(document);
    // The base entity paints first, then the in-line objects (only while their layer is visible),
    // and the attached objects come last so they cover the line.
    DEntity::paint(shape, canvas);
    if (shape.layer(kLayerInLineObjects).visible())
        paintInLineObjects(shape, canvas);
    repaintAttachedObjects(shape, canvas);
}

void DPolyline::paintInLineObjects(DShape& shape, Canvas& canvas)
{
    // Each in-line object is drawn with this polyline's pen colour but with its own pen width and
    // fill colour, under one guard per object.
    for (DEntity* object : InLineObjects_) {
        CanvasStateGuard saved(canvas);
        canvas.pen.colour = params().penColour;
        canvas.pen.width = object->penWidth();
        canvas.brush.colour = object->params().fillColour;
        object->drawBody(shape, canvas);
    }
}

void DPolyline::repaintAttachedObjects(DShape& shape, Canvas& canvas)
{
    // The objects at the vertices are painted over the line, so the line does not cross them.
    for (const auto& keyPoint : keyPoints()) {
        if (!keyPoint->connected || !keyPoint->connected->owner)
            continue;
        DEntity& object = *keyPoint->connected->owner;
        if (object.kind() != kKindObject)
            continue;
        // The object's selected bit is cleared only while it paints and is then put back, so this
        // repaint draws it as unselected and leaves its state as it was.
        const bool selected = object.testState(kStateSelected);
        object.setState(kStateSelected, false);
        object.paint(shape, canvas);
        object.setState(kStateSelected, selected);
    }
}

void DPolyline::reindex(EntityDocument& document)
{
    DShape& shape = ShapeOf(document);
    // The base reindex and the new bounds come before the in-line objects, because each object is
    // first placed on its owner and only then reindexed itself.
    DEntity::reindex(shape);
    calcBounds();
    for (DEntity* object : InLineObjects_) {
        object->placeOnOwner(shape);
        object->reindex(shape);
    }
    // The selection's bound record is refreshed only when the document has a selection.
    if (shape.selection())
        shape.selection()->RefreshSingleBoundRecord();
}

} // namespace tevra::model
