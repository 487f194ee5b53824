// The selection's frame: the DSelectedFragment a selection of two or more entities shows round
// them, made with the selection and placed over its entries.
#include "editor/model/document/SelectedShape.h"

#include "editor/model/core/ReferenceAtScreenCentre.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/selection/SelectedFragment.h"

#include <limits>

namespace tevra::model {

DSelectedShape::DSelectedShape(DShape& owner) : DMovingShape(owner)
{
    createLayers();
    auto layer = std::make_unique<DSelectedLayer>();
    selectionLayer_ = layer.get();
    installLayer(0, std::move(layer));
    fragment_ = std::make_unique<DSelectedFragment>(*this);
    Touch();
}

DSelectedShape::~DSelectedShape()
{
    fragment_.reset();
    selectionLayer_->FreeIndexes();
}

DEntity* DSelectedShape::GetSelectionEntity() const
{
    if (count() == 1)
        return GetSelected(0);
    if (count() >= 2)
        return fragment_.get();
    return nullptr;
}

void DSelectedShape::UpdateFrame(Canvas& canvas)
{
    if (count() < 2)
        return;
    // The bounds round every record; the same as the heads and tails of the sorted lists once
    // they are sorted, and right also between an append and the next sort.
    PixelRect bounds{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const DBoundRecord* record : selectionLayer_->byLeft()) {
        bounds.left = std::min(bounds.left, record->left);
        bounds.top = std::min(bounds.top, record->top);
        bounds.right = std::max(bounds.right, record->right);
        bounds.bottom = std::max(bounds.bottom, record->bottom);
    }
    DShape& view = owner();
    {
        ReferenceAtScreenCentre atCentre(view);
        fragment_->setCorners({view.ScreenToWorldX(bounds.left), view.ScreenToWorldY(bounds.top)},
                              {view.ScreenToWorldX(bounds.right), view.ScreenToWorldY(bounds.bottom)});
    }
    fragment_->calcBounds();
    fragment_->setScreenRect(bounds);
    fragment_->setIndexBounds(bounds);
    fragment_->drawSelectionMarks(view, canvas);
    if (fragment_->testState(kStateDragged) && fragment_->testState(kStateOutlineShown)) {
        fragment_->setState(kStateOutlineShown, false);
        const WorldPoint last = fragment_->dragPoint();
        fragment_->dragTo(view, canvas, last.x, last.y);
    }
}

} // namespace tevra::model
