// The entity base where it asks its document: a new identifier, the document's colours, layer
// visibility when painting, the hit tolerance at the document's scale, the entity's bounds in
// the document's rectangle index, and the caption description the window holds for it.
#include "editor/model/core/Entity.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/ReferenceAtScreenCentre.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/document/Shape.h"

namespace tevra::model {

void DEntity::substituteBackgroundPen(const DShape& shape)
{
    if (params_.penColour == shape.colors().background)
        params_.penColour = shape.colors().substitute;
}

void DEntity::create(DShape& shape, DEntityParams params)
{
    takeParams(shape, std::move(params));
    params_.EntityID = shape.generateId();
    init(shape);
}

void DEntity::preparePenAndBrush(const DShape& shape, Canvas& canvas) const
{
    canvas.pen.width = penWidth();
    canvas.pen.colour = params_.penColour == shape.colors().background ? shape.colors().substitute : params_.penColour;
    canvas.pen.mode = PenMode::Copy;
    canvas.brush.colour = params_.fillColour;
    canvas.brush.style = BrushStyle::Solid;
}

void DEntity::paint(DShape& shape, Canvas& canvas)
{
    if (!shape.layer(params_.layer).visible())
        return;
    const bool selected = testState(kStateSelected);
    if (selected)
        drawSelectionMarks(shape, canvas);
    else
        canvas.pen.mode = PenMode::Copy;
    draw(shape, canvas);
    if (caption_)
        caption_->paint(shape, canvas);
    if (selected)
        drawSelectionMarks(shape, canvas);
}

bool DEntity::hitTest(const DShape& shape, WorldPoint p) const
{
    const int32_t tx = roundEven(5.0L / shape.view().scale().PixelsPerUnitX);
    const int32_t ty = roundEven(5.0L / shape.view().scale().PixelsPerUnitY);
    const int64_t x = p.x;
    const int64_t y = p.y;
    return int64_t{topLeft_.x} - tx <= x && x <= int64_t{bottomRight_.x} + tx && int64_t{bottomRight_.y} - ty <= y &&
           y <= int64_t{topLeft_.y} + ty;
}

PixelRect DEntity::calcIndexBounds(DShape& shape)
{
    {
        ReferenceAtScreenCentre atCentre(shape);
        calcBounds();
        calcScreenBounds(shape);
    }
    return screenRect_;
}

void DEntity::reindex(DShape& shape)
{
    if (bound_)
        bound_->setRect(calcIndexBounds(shape));
    // A single selected entity is indexed in the selection by a copy of its bounds.
    if (testState(kStateSelected) && shape.selection())
        shape.selection()->RefreshSingleBoundRecord();
    if (caption_ && caption_->boundRecord())
        caption_->boundRecord()->setRect(caption_->calcIndexBounds(shape));
    if (testState(kStateDependent))
        return;
    std::vector<int> layers;
    CollectAffectedLayers(*this, layers);
    for (int number : layers) {
        shape.layer(number).BuildIndex(false, shape);
        shape.layer(number).CollectVisibleInView(shape);
    }
}

const DResTextDescription* DEntity::CaptionDescription(const DShape& shape) const
{
    return shape.host().captionDescription(*this);
}

} // namespace tevra::model
