// The entity base: creation from params, state, the drawing frame, colour and the layers a change
// touches. What asks the entity's document (new identifiers, colours, visibility, scale, the
// rectangle index) is in EntityInDocument.cpp.
#include "editor/model/core/Entity.h"

#include "editor/model/core/BoundRecord.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/LayerTable.h"

#include <algorithm>

namespace tevra::model {

// Key points are detached in the body, before the member vectors that own them are destroyed.
DEntity::~DEntity()
{
    detachAllKeyPoints();
}

// The whole record is replaced first, because the background-pen substitution reads the new
// params.
void DEntity::takeParams(EntityDocument& document, DEntityParams params)
{
    params_ = std::move(params);
    substituteBackgroundPen(document);
}

// Unlike create, the EntityID from the params is kept; the entity starts unselected and init then
// marks it drawable, not removed, and drops any caption.
void DEntity::createFromParams(EntityDocument& document, const DEntityParams& params)
{
    takeParams(document, params);
    setState(kStateSelected, false);
    init(document.shape());
}

void DEntity::init(DShape& /*shape*/)
{
    setState(kStateDrawable, true);
    setState(kStateRemoved, false);
    caption_.reset();
}

// Entities on layers 8 to 11 inclusive cannot be deleted alone: layer 9 gives false, layer 12
// gives true.
bool DEntity::canDeleteAlone() const
{
    return !(params_.layer >= 8 && params_.layer <= 11);
}

// The bit is a position, not a mask: setState(kStateRemoved, true) ORs 0b100 into state_.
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
    // Pen and brush are set from the record before drawBody, so a class's drawBody paints with the
    // entity's own colours.
    canvas.pen.colour = params_.penColour;
    canvas.pen.width = penWidth();
    canvas.brush.colour = params_.fillColour;
    drawBody(shape, canvas);
}

// --- geometry and index -----------------------------------------------------------------------

PixelRect DEntity::calcBoundsFor(const DShape& shape)
{
    calcScreenBounds(shape);
    return screenRect_;
}

bool DEntity::setColor(Colour colour)
{
    // An entity on a derived layer keeps its colour; otherwise its caption follows the new pen
    // colour.
    if (isDerivedLayer(params_.layer))
        return false;
    params_.penColour = colour;
    if (caption_)
        caption_->params().penColour = colour;
    return true;
}

void CollectAffectedLayers(const DEntity& entity, std::vector<int>& layers)
{
    // A removed entity adds nothing, and neither do its caption or dependents.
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
    // Recursion also adds the layers of dependents' dependents and captions; removed dependents
    // stop at the early return.
    for (const DEntity* dependent : entity.dependents())
        CollectAffectedLayers(*dependent, layers);
}

PixelRect DEntity::getIndexBounds() const
{
    // Without a bound record, the index bounds are an empty rectangle.
    if (!bound_)
        return {};
    return {bound_->left, bound_->top, bound_->right, bound_->bottom};
}

} // namespace tevra::model
