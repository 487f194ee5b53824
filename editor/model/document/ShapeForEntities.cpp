// The scheme document answering what its entities ask of it: its scale, layers, selection, body
// reader and the caption descriptions its host holds.
#include "editor/model/document/Shape.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/EntityStream.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedShape.h"

namespace tevra::model {

PixelsPerUnit DShape::pixelsPerUnit() const
{
    return {view_.scale().PixelsPerUnitX, view_.scale().PixelsPerUnitY};
}

bool DShape::layerVisible(int number) const
{
    return layer(number).visible();
}

const std::vector<DEntity*>& DShape::layerEntities(int number) const
{
    return layer(number).entities();
}

void DShape::addToLayer(int number, DEntity& entity)
{
    layer(number).AddEntity(&entity);
}

void DShape::reindexLayer(int number)
{
    layer(number).BuildIndex(false, *this);
    layer(number).CollectVisibleInView(*this);
}

void DShape::refreshSelectedBounds()
{
    if (selection())
        selection()->RefreshSingleBoundRecord();
}

DEntityParams DShape::readEntityParams(tevra::ByteReader& in) const
{
    return ReadEntityParamsFor(*this, in);
}

std::unique_ptr<DEntity> DShape::makeEntity(uint8_t kind) const
{
    return EntityFactory::standard().make(kind);
}

Canvas* DShape::selectionCanvas()
{
    return selection() ? &selection()->ownerCanvas() : nullptr;
}

const std::vector<DEntity*>& DShape::selectedEntities() const
{
    return selection()->SelectedList();
}

void DShape::changeSelected(DEntity& entity, bool on)
{
    if (on)
        selection()->Add(entity);
    else
        selection()->Remove(entity);
}

void DShape::rebuildSelectionIndexes()
{
    if (selection())
        selection()->RebuildIndexes();
}

const DResTextDescription* DShape::captionDescription(const DEntity& entity) const
{
    return host().captionDescription(entity);
}

} // namespace tevra::model
