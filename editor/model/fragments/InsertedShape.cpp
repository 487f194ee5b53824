// The own shape of an inserted fragment: reading, taking over an imported shape, the outline, the
// selection of merged entities and the hand-over of merged entities to the scheme.
#include "editor/model/fragments/InsertedShape.h"

#include "editor/model/core/Entity.h"
#include "editor/model/core/Canvas.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/DocumentTools.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/fragments/Fragment.h"
#include "editor/model/polylines/Polyline.h"
#include "editor/model/document/SelectedLayer.h"
#include "editor/model/document/SelectedShape.h"

namespace tevra::model {

DInsertedShape::DInsertedShape(DShape& target) : DMovingShape(target) {}

DInsertedShape* DInsertedShape::CreateFromStream(DShape& target, tevra::ByteReader& in, IConverter* converter)
{
    // The unique_ptr frees the shape if readBodyWith throws; release hands the caller its one
    // reference only after a full read.
    std::unique_ptr<DInsertedShape> shape(new DInsertedShape(target));
    shape->readBodyWith(in, converter);
    // Fragments nested in the insertion layer have their own shapes re-owned by the target scheme,
    // so they act on the scheme they land in.
    for (DEntity* entity : shape->layer(kLayerInsertions).entities())
        if (DMovingShape* nested = entity ? InsertedFragmentShape(*entity) : nullptr)
            nested->setOwner(target);
    return shape.release();
}

// After a merge the merged entities of the inserted shape become the selection: the merge is the
// owner's newest history record, which holds the merged layers.
void DInsertedShape::SelectAllVisible()
{
    DShape& scheme = owner();
    DSelectedShape* selection = scheme.selection();
    if (!selection)
        return;
    // Without a selection or a merge record in the scheme's history, nothing is selected.
    const std::vector<bool>* layerFlags = scheme.tools().newestMergeLayerFlags();
    if (!layerFlags)
        return;
    std::vector<DEntity*> merged;
    for (int number = 0; number < kLayerCount; ++number) {
        if (isDerivedLayer(number) || !scheme.layer(number).visible())
            continue;
        // A layer past the end of the flags counts as not merged. With six flags, layer 7 is
        // skipped.
        if (static_cast<size_t>(number) >= layerFlags->size() || !(*layerFlags)[static_cast<size_t>(number)])
            continue;
        for (DEntity* entity : layer(number).entities())
            if (entity && !entity->testState(kStateRemoved))
                merged.push_back(entity);
    }
    // The entities are added to the selection's lists first and marked selected afterward. The
    // selection's order and visible list are then rebuilt once.
    selection->AddList(merged);
    for (DEntity* entity : merged)
        entity->setState(kStateSelected, true);
    selection->SortIndexes();
    selection->UpdateVisible();
}

DInsertedShape* DInsertedShape::CreateFromShape(DShape& target, std::unique_ptr<DShape> source)
{
    std::unique_ptr<DInsertedShape> shape(new DInsertedShape(target));
    shape->initNewDocument(source->extents());
    for (int number = 0; number < kLayerCount; ++number) {
        DLayer& from = source->layer(number);
        DLayer& to = shape->layer(number);
        to.setVisibleFlag(from.visible());
        for (DEntity* entity : from.entities()) {
            if (!entity)
                continue;
            // Clearing the bound record keeps the entity from pointing at a record of the source,
            // which is freed below.
            entity->setBoundRecord(nullptr); // the source's records go with it
            to.AddEntity(entity);
        }
        // The entities are this shape's now: the source's lists let go of them.
        from.setOwnsEntities(false);
        from.ClearAllLists();
    }
    for (DEntity* entity : shape->layer(kLayerInsertions).entities())
        if (DMovingShape* nested = entity ? InsertedFragmentShape(*entity) : nullptr)
            nested->setOwner(target);
    source.reset();
    return shape.release();
}

void DInsertedShape::DrawOutline(DShape& view, Canvas& canvas)
{
    CanvasStateGuard keep(canvas);
    canvas.pen = {view.colors().xorOutline, 1, PenStyle::Solid, PenMode::NotXor};
    for (int number = 0; number < kLayerCount; ++number) {
        const DLayer& layer = this->layer(number);
        if (!layer.visible())
            continue;
        for (DEntity* entity : layer.visibleList())
            if (auto* polyline = dynamic_cast<DPolyline*>(entity))
                polyline->drawBody(view, canvas);
    }
    // Pen width and brush change only for the object markers, 4 pixels square round each object's
    // first vertex.
    canvas.pen.width = 2;
    canvas.brush.style = BrushStyle::Clear;
    if (layer(kLayerObjects).visible())
        for (DEntity* entity : layer(kLayerObjects).visibleList()) {
            if (!entity || entity->vertices().empty())
                continue;
            const PixelPoint at = view.WorldToScreen(entity->vertices().front());
            canvas.rectangle(at.x - 2, at.y - 2, at.x + 2, at.y + 2);
        }
    // The pen is set back to copy mode here, in addition to the state the guard restores.
    canvas.pen.mode = PenMode::Copy;
}

void DInsertedShape::LetGoOfMergedEntities()
{
    DShape& scheme = owner();
    for (int number = 0; number < kLayerCount; ++number) {
        DLayer& own = layer(number);
        // Only layers marked as merged are checked; the rest keep every entity.
        if (own.merged() != 1)
            continue;
        const DLayer& target = scheme.layer(number);
        std::vector<DEntity*> stillOwn;
        for (DEntity* entity : own.entities()) {
            if (!entity)
                continue;
            // listIndex is read as a 1-based place in the scheme's layer. An entity at index 3 is
            // the scheme's only if entry 2 of that layer is the same entity.
            const int32_t index = entity->listIndex() - 1;
            const bool schemeHolds =
                index >= 0 && index < target.Count() && target.entities()[static_cast<size_t>(index)] == entity;
            if (!schemeHolds)
                stillOwn.push_back(entity);
        }
        // The lists are cleared, then only the entities the scheme does not hold are added back.
        own.ClearAllLists();
        for (DEntity* entity : stillOwn)
            own.AddEntity(entity);
    }
}

} // namespace tevra::model
