// The entity base: creation, state, drawing frame, hit test, index bounds and reindexing.
#include "editor/model/core/Entity.h"

#include "editor/model/document/Canvas.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/LayerTable.h"
#include "editor/model/selection/SelectedShape.h"
#include "editor/model/document/Shape.h"

#include <algorithm>

namespace tevra::model {

DEntity::~DEntity()
{
    detachAllKeyPoints();
}

void DEntity::takeParams(DShape& shape, DEntityParams params)
{
    params_ = std::move(params);
    substituteBackgroundPen(shape);
}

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

void DEntity::createFromParams(DShape& shape, const DEntityParams& params)
{
    takeParams(shape, params);
    setState(kStateSelected, false);
    init(shape);
}

void DEntity::init(DShape& /*shape*/)
{
    setState(kStateDrawable, true);
    setState(kStateRemoved, false);
    caption_.reset();
}

bool DEntity::canDeleteAlone() const
{
    return !(params_.layer >= 8 && params_.layer <= 11);
}

void DEntity::setState(int bit, bool on)
{
    if (on)
        state_ |= (1 << bit);
    else
        state_ &= ~(1 << bit);
}

// --- drawing ------------------------------------------------------------------------------------

void DEntity::drawXorOutline(DShape&, Canvas&) {}
void DEntity::drawBody(DShape&, Canvas&) {}
void DEntity::drawSelectionMarks(DShape&, Canvas&) {}

void DEntity::draw(DShape& shape, Canvas& canvas)
{
    canvas.pen.colour = params_.penColour;
    canvas.pen.width = penWidth();
    canvas.brush.colour = params_.fillColour;
    drawBody(shape, canvas);
}

void DEntity::preparePenAndBrush(const DShape& shape, Canvas& canvas) const
{
    canvas.pen.width = penWidth();
    canvas.pen.colour = params_.penColour == shape.colors().background ? shape.colors().substitute
                                                                       : params_.penColour;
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

// --- geometry and index -----------------------------------------------------------------------

bool DEntity::hitTest(const DShape& shape, WorldPoint p) const
{
    const int32_t tx = roundEven(5.0L / shape.scale().PixelsPerUnitX);
    const int32_t ty = roundEven(5.0L / shape.scale().PixelsPerUnitY);
    const int64_t x = p.x;
    const int64_t y = p.y;
    return int64_t{topLeft_.x} - tx <= x && x <= int64_t{bottomRight_.x} + tx
        && int64_t{bottomRight_.y} - ty <= y && y <= int64_t{topLeft_.y} + ty;
}

PixelRect DEntity::calcIndexBounds(DShape& shape)
{
    const PixelPoint saved = shape.referencePoint();
    shape.setReferencePoint(shape.GetScreenCentre());
    try {
        calcBounds();
        calcScreenBounds(shape);
    } catch (...) {
        shape.setReferencePoint(saved);
        throw;
    }
    shape.setReferencePoint(saved);
    return screenRect_;
}

PixelRect DEntity::calcBoundsFor(const DShape& shape)
{
    calcScreenBounds(shape);
    return screenRect_;
}

PixelRect DEntity::getIndexBounds() const
{
    if (!bound_)
        return {};
    return {bound_->left, bound_->top, bound_->right, bound_->bottom};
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

bool DEntity::setColor(Colour colour)
{
    if (isDerivedLayer(params_.layer))
        return false;
    params_.penColour = colour;
    if (caption_)
        caption_->params().penColour = colour;
    return true;
}

void CollectAffectedLayers(const DEntity& entity, std::vector<int>& layers)
{
    if (entity.testState(kStateRemoved))
        return;
    const auto addOnce = [&layers](int number) {
        if (std::find(layers.begin(), layers.end(), number) == layers.end())
            layers.push_back(number);
    };
    addOnce(entity.layerNumber());
    if (entity.carriesInLineObjects())
        addOnce(5);
    for (const DEntity* dependent : entity.dependents())
        if (!dependent->testState(kStateRemoved))
            addOnce(dependent->layerNumber());
    if (entity.caption())
        addOnce(entity.caption()->layerNumber());
    for (const DEntity* dependent : entity.dependents())
        CollectAffectedLayers(*dependent, layers);
}

} // namespace tevra::model
