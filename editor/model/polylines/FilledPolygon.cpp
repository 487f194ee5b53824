// DFilledPolygon: the inside hit test and the filled body.
#include "editor/model/polylines/FilledPolygon.h"

#include "editor/model/core/Canvas.h"

namespace tevra::model {

bool DFilledPolygon::hitTest(const EntityDocument& document, WorldPoint point) const
{
    return DPolygon::hitTest(document, point) || ContainsPoint(point);
}

void DFilledPolygon::drawBody(DShape& shape, Canvas& canvas)
{
    canvas.brush = {params().penColour, BrushStyle::Solid};
    canvas.pen.width = bodyPenWidth(shape);
    canvas.polygon(screenPoints(shape));
}

} // namespace tevra::model
