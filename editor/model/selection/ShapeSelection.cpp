// The document side of the selection: its count, clearing it, selecting every visible entity,
// selecting by the rubber-band frame and colouring what is selected.
#include "editor/model/document/Shape.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/Layer.h"
#include "editor/model/selection/FrameSelection.h"
#include "editor/model/selection/SelectedFragment.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/common/RestoreScope.h"

namespace tevra::model {

int32_t DShape::SelectedCount() const
{
    // Zero for a document with no selection.
    return selection_ ? selection_->entityCount() : 0;
}

void DShape::ClearSelection()
{
    if (!selection_)
        return;
    DSelectedShape& selection = *selection_;
    // The cached copy is dropped first, so no copy outlives the selection being cleared.
    selection.fragment().ReleaseShape();
    Canvas& canvas = selection.ownerCanvas();
    // Drawing the frame marks once more in XOR erases them for a multiple selection; with fewer
    // than two entries this draws nothing.
    selection.UpdateFrame(canvas);
    // Each visible selected entity's marks are drawn again, which erases them.
    for (DEntity* entity : selection.selectionLayer().visibleList())
        entity->drawSelectionMarks(*this, canvas);
    for (DEntity* entity : selection.SelectedList()) {
        if (!entity)
            continue;
        entity->setState(kStateSelected, false);
        // A dragged entity's outline flag is cleared along with its selection.
        if (entity->testState(kStateDragged))
            entity->setState(kStateOutlineShown, false);
        entity->resetEditState();
        DEntity::ClearDependents(*entity);
    }
    selection.Empty();
}

void DShape::SelectAllVisible()
{
    if (!selection_)
        return;
    ClearSelection();
    host_->setCursor(CursorShape::Wait);
    // The cursor goes back to default on every way out of this method.
    RestoreScope cursor([this] { host_->setCursor(CursorShape::Default); });
    // A selection half made is dropped.
    RestoreScope selected([this] { ClearSelection(); });
    for (int number = 0; number < kLayerCount; ++number)
        if (!isDerivedLayer(number) && layer(number).visible())
            selection_->AddLayer(layer(number));
    selection_->SortIndexes();
    selection_->UpdateVisible();
    selected.commit();
}

void DShape::SelectInFrame(PixelPoint p1, PixelPoint p2)
{
    if (!selection_)
        return;
    const std::vector<DEntity*> caught = EntitiesInFrame(*this, p1, p2);
    if (caught.empty())
        return;
    DSelectedShape& selection = *selection_;
    selection.AddList(caught);
    Canvas& canvas = selection.ownerCanvas();
    // Marks are drawn only for caught entities that AddList actually marked selected.
    for (DEntity* entity : caught)
        if (entity->testState(kStateSelected))
            entity->drawSelectionMarks(*this, canvas);
    selection.RebuildIndexes();
    selection.UpdateVisible();
}

bool DShape::ColorSelection()
{
    if (!selection_)
        return false;
    const Colour colour = GetCurrentColor();
    bool changed = false;
    // The result is true if any entity's colour changed; null entries are skipped.
    for (DEntity* entity : selection_->SelectedList())
        if (entity && entity->setColor(colour))
            changed = true;
    return changed;
}

} // namespace tevra::model
