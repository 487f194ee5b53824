// The selection: adding and removing entities, bound records, copies and the
// overrides that keep its index in step with the owner's view.
// The frame round two or more entries is made through the owner's tool set when first needed and
// placed over the entries.
#include "editor/model/document/SelectedShape.h"
#include "editor/model/core/ReferenceAtScreenCentre.h"

#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/core/Entity.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/Shape.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace tevra::model {

// --- the frame ---------------------------------------------------------------------------

DSelectedShape::DSelectedShape(DShape& owner) : DMovingShape(owner)
{
    // The selection layer replaces slot 0 after the layers are made; selectionLayer_ is taken
    // before ownership moves into the layer table.
    createLayers();
    auto layer = std::make_unique<DSelectedLayer>();
    selectionLayer_ = layer.get();
    installLayer(0, std::move(layer));
    // Even a new, empty selection takes a change time.
    Touch();
}

DSelectedShape::~DSelectedShape()
{
    // The frame is dropped before the layer's lists are freed.
    frame_.reset();
    selectionLayer_->FreeIndexes();
}

SelectionFrame& DSelectedShape::frame() const
{
    // The frame is made on first use by the owner's tool set; const_cast lets this const accessor
    // create it.
    if (!frame_)
        frame_ = owner().tools().makeSelectionFrame(const_cast<DSelectedShape&>(*this));
    return *frame_;
}

void DSelectedShape::ReleaseFrameCopy()
{
    // No frame is created here; without one there is nothing to release.
    if (frame_)
        frame_->ReleaseShape();
}

// One entry yields that entity, two or more the frame's entity (creating the frame if needed), and
// none yields null.
DEntity* DSelectedShape::GetSelectionEntity() const
{
    if (count() == 1)
        return GetSelected(0);
    if (count() >= 2)
        return &frame().frameEntity();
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
    SelectionFrame& placed = frame();
    DEntity& entity = placed.frameEntity();
    {
        // The reference point is moved only for the corner conversion and is restored before
        // calcBounds.
        ReferenceAtScreenCentre atCentre(view);
        placed.setCorners({view.ScreenToWorldX(bounds.left), view.ScreenToWorldY(bounds.top)},
                          {view.ScreenToWorldX(bounds.right), view.ScreenToWorldY(bounds.bottom)});
    }
    entity.calcBounds();
    entity.setScreenRect(bounds);
    placed.setIndexBounds(bounds);
    entity.drawSelectionMarks(view, canvas);
    // A dragged frame whose outline was shown has the flag cleared and is dragged again to its
    // last point, so the outline comes back.
    if (entity.testState(kStateDragged) && entity.testState(kStateOutlineShown)) {
        entity.setState(kStateOutlineShown, false);
        const WorldPoint last = entity.dragPoint();
        entity.dragTo(view, canvas, last.x, last.y);
    }
}

namespace {

// The last change time given out; each change of any selection takes the next one.
uint64_t lastChangeTime = 0;

// These kinds may carry a caption of their own.
bool hasCaptionKind(const DEntity& entity)
{
    const uint8_t kind = entity.kind();
    return kind == kKindObject || kind == kKindPipe || kind == kKindConstruction ||
           kind == kKindProportionalConstruction;
}

} // namespace

int32_t DSelectedShape::count() const
{
    return selectionLayer_->Count();
}

DEntity* DSelectedShape::GetSelected(int32_t index) const
{
    return selectionLayer_->GetEntity(index);
}

const std::vector<DEntity*>& DSelectedShape::SelectedList() const
{
    return selectionLayer_->entities();
}

bool DSelectedShape::contains(const DEntity& entity) const
{
    const auto& entries = SelectedList();
    return std::find(entries.begin(), entries.end(), &entity) != entries.end();
}

Canvas& DSelectedShape::ownerCanvas()
{
    Canvas* canvas = owner().host().paintCanvas();
    // Without a paint canvas the marks go to nullCanvas_.
    return canvas ? *canvas : nullCanvas_;
}

void DSelectedShape::drawMarksOf(DEntity& entity, Canvas& canvas)
{
    entity.drawSelectionMarks(owner(), canvas);
}

// The counter is shared by every selection, so each change anywhere takes the next number: touches
// of two selections in turn give 1, 2, 3.
void DSelectedShape::Touch()
{
    changeTime_ = ++lastChangeTime;
}

// --- entries ------------------------------------------------------------------------------

void DSelectedShape::settleBoundRecords()
{
    // With no entries, ShareBoundRecords does nothing because it needs two or more.
    if (count() == 1)
        MakeSingleBoundRecord();
    else
        ShareBoundRecords();
}

void DSelectedShape::Add(DEntity& entity)
{
    // UpdateFrame runs while the old entries are still in place, before the entry list changes.
    UpdateFrame(ownerCanvas());
    // appendEntry throws logic_error for an entity without a bound record; nothing is added and no
    // change time is taken.
    selectionLayer_->appendEntry(entity);
    selectionLayer_->addVisible(entity);
    settleBoundRecords();
    Touch();
}

void DSelectedShape::Remove(DEntity& entity)
{
    UpdateFrame(ownerCanvas());
    // A change time is taken only when the entity really was an entry.
    if (selectionLayer_->removeEntry(entity))
        Touch();
}

void DSelectedShape::AddList(const std::vector<DEntity*>& list)
{
    // Nulls, unindexed entities, already selected ones and repeats are dropped: a list {a, a, b}
    // with a selected adds only b.
    std::unordered_set<const DEntity*> present(SelectedList().begin(), SelectedList().end());
    std::vector<DEntity*> fresh;
    for (DEntity* entity : list)
        if (entity && entity->boundRecord() && present.insert(entity).second)
            fresh.push_back(entity);
    // With nothing new, the method does no drawing and takes no change time.
    if (fresh.empty())
        return;
    Canvas& canvas = ownerCanvas();
    UpdateFrame(canvas);
    const int32_t before = count();
    // A single entry's marks change from single to multiple: erased now, drawn again below.
    if (before == 1)
        drawMarksOf(*GetSelected(0), canvas);
    selectionLayer_->SetCapacity(before + static_cast<int32_t>(fresh.size()));
    for (DEntity* entity : fresh) {
        entity->setState(kStateSelected, true);
        selectionLayer_->appendEntry(*entity);
    }
    settleBoundRecords();
    if (before == 1)
        drawMarksOf(*GetSelected(0), canvas);
    Touch();
}

void DSelectedShape::AddLayer(DLayer& layer)
{
    if (layer.Count() == 0)
        return;
    // Only live, indexed entries join: an empty or removed entry would leave a position
    // without an entity, and its bound record a stale selection position.
    std::unordered_set<const DEntity*> present(SelectedList().begin(), SelectedList().end());
    for (DEntity* entity : layer.entities()) {
        if (!entity || entity->testState(kStateRemoved) || !entity->boundRecord() || !present.insert(entity).second)
            continue;
        entity->setState(kStateSelected, true);
        selectionLayer_->appendEntry(*entity);
    }
    settleBoundRecords();
    Touch();
}

void DSelectedShape::RemoveLayerEntities(int layerNumber)
{
    std::vector<DEntity*> staying;
    bool anyLeaves = false;
    for (DEntity* entity : SelectedList()) {
        if (!entity)
            continue;
        // Leaving entries lose their selected state; the others are rebuilt from empty lists, so
        // they are re-stamped 0, 1, 2… in their old order.
        if (entity->layerNumber() == layerNumber) {
            entity->setState(kStateSelected, false);
            anyLeaves = true;
        } else {
            staying.push_back(entity);
        }
    }
    // When no entry lies on the layer, the selection is left untouched.
    if (!anyLeaves)
        return;
    selectionLayer_->FreeIndexes();
    for (DEntity* entity : staying)
        selectionLayer_->appendEntry(*entity);
    settleBoundRecords();
    // After the rebuild the lists are sorted and the visible list is collected again for the
    // owner's view.
    selectionLayer_->SortIndexes();
    selectionLayer_->CollectVisibleInView(owner());
    Touch();
}

void DSelectedShape::Empty()
{
    // No entity's selected state is changed here.
    selectionLayer_->FreeIndexes();
    Touch();
}

void DSelectedShape::MakeSingleBoundRecord()
{
    selectionLayer_->MakeSingleBoundRecord();
}

void DSelectedShape::RefreshSingleBoundRecord()
{
    selectionLayer_->RefreshSingleBoundRecord();
}

void DSelectedShape::ShareBoundRecords()
{
    selectionLayer_->ShareBoundRecords();
}

// --- copies ------------------------------------------------------------------------------

ShapeReference<DSelectedShape> DSelectedShape::CreateCopy() const
{
    std::vector<DEntity*> entries = SelectedList();
    for (DEntity* entity : SelectedList()) {
        // A selected caption whose owner is a caption kind and is also selected is left out of the
        // copy: a selection of a pipe and its caption copies only the pipe.
        if (!entity || !hasCaptionKind(*entity) || !entity->caption())
            continue;
        const DEntity* caption = entity->caption();
        if (caption->testState(kStateSelected))
            entries.erase(std::remove(entries.begin(), entries.end(), caption), entries.end());
    }
    // Made with new so the last Release can delete it; adopt takes over the creator's first
    // reference.
    auto* copy = new DSelectedShape(owner());
    copy->selectionLayer_->copyEntries(entries);
    // The copy keeps the change time of the selection it was taken from.
    copy->changeTime_ = changeTime_;
    return ShapeReference<DSelectedShape>::adopt(copy);
}

// --- overrides -----------------------------------------------------------------------------

void DSelectedShape::Paint(Canvas& canvas)
{
    // Marks go on the visible entries first, then the frame is updated over them.
    for (DEntity* entity : selectionLayer_->visibleList())
        drawMarksOf(*entity, canvas);
    UpdateFrame(canvas);
    if (count() == 1) {
        DEntity& single = *GetSelected(0);
        // A drag outline that was on the screen before the repaint is drawn again.
        if (single.testState(kStateDragged))
            single.eraseDragOutline(owner(), canvas);
    }
}

void DSelectedShape::RecalcBounds()
{
    // Bounds are computed for the owner's view; RecalcBoundsFor uses the given view instead.
    selectionLayer_->RecalcBounds(owner());
}

void DSelectedShape::RecalcBoundsFor(DShape& view)
{
    selectionLayer_->RecalcBounds(view);
}

void DSelectedShape::RebuildIndexes()
{
    // After the index is rebuilt for the owner, the frame is updated to the new bounds.
    selectionLayer_->BuildIndex(false, owner());
    UpdateFrame(ownerCanvas());
}

void DSelectedShape::RecalcVisibleLayers()
{
    // A single entry needs only its private record refreshed; otherwise visible bounds are
    // recalculated with the owner's reference at its screen centre.
    if (count() == 1) {
        RefreshSingleBoundRecord();
        return;
    }
    ReferenceAtScreenCentre atCentre(owner());
    selectionLayer_->RecalcVisibleBounds(owner());
}

void DSelectedShape::SortIndexes()
{
    selectionLayer_->SortIndexes();
}

void DSelectedShape::UpdateVisible()
{
    // The visible list is always collected for the owner's view.
    selectionLayer_->CollectVisibleInView(owner());
}

} // namespace tevra::model
