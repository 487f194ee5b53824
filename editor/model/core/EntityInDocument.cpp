// The entity base where it asks its document: a new identifier, the document's colours, layer
// visibility when painting, the hit tolerance at the document's scale, the entity's bounds in
// the document's rectangle index, and the caption description the window holds for it.
#include "editor/model/core/Entity.h"

#include "editor/model/core/BoundRecord.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/ReferenceAtScreenCentre.h"

namespace tevra::model {

void DEntity::substituteBackgroundPen(const EntityDocument& document)
{
    if (params_.penColour == document.colors().background)
        params_.penColour = document.colors().substitute;
}

void DEntity::create(EntityDocument& document, DEntityParams params)
{
    takeParams(document, std::move(params));
    params_.EntityID = document.generateId();
    init(document.shape());
}

void DEntity::paint(EntityDocument& document, Canvas& canvas)
{
    if (!document.layerVisible(params_.layer))
        return;
    DShape& shape = document.shape();
    const bool selected = testState(kStateSelected);
    if (selected)
        drawSelectionMarks(shape, canvas);
    else
        canvas.pen.mode = PenMode::Copy;
    draw(shape, canvas);
    if (caption_)
        caption_->paint(document, canvas);
    if (selected)
        drawSelectionMarks(shape, canvas);
}

bool DEntity::hitTest(const EntityDocument& document, WorldPoint p) const
{
    const PixelsPerUnit scale = document.pixelsPerUnit();
    const int32_t tx = roundEven(5.0L / scale.x);
    const int32_t ty = roundEven(5.0L / scale.y);
    const int64_t x = p.x;
    const int64_t y = p.y;
    return int64_t{topLeft_.x} - tx <= x && x <= int64_t{bottomRight_.x} + tx && int64_t{bottomRight_.y} - ty <= y &&
           y <= int64_t{topLeft_.y} + ty;
}

PixelRect DEntity::calcIndexBounds(EntityDocument& document)
{
    {
        ReferenceAtScreenCentre atCentre(document);
        calcBounds();
        calcScreenBounds(document.shape());
    }
    return screenRect_;
}

void DEntity::reindex(EntityDocument& document)
{
    if (bound_)
        bound_->setRect(calcIndexBounds(document));
    // A single selected entity is indexed in the selection by a copy of its bounds.
    if (testState(kStateSelected))
        document.refreshSelectedBounds();
    if (caption_ && caption_->boundRecord())
        caption_->boundRecord()->setRect(caption_->calcIndexBounds(document));
    if (testState(kStateDependent))
        return;
    std::vector<int> layers;
    CollectAffectedLayers(*this, layers);
    for (int number : layers)
        document.reindexLayer(number);
}

const DResTextDescription* DEntity::CaptionDescription(const EntityDocument& document) const
{
    return document.captionDescription(*this);
}

} // namespace tevra::model
