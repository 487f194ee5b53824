// The scheme document answering what its entities ask of it: its scale, layers, selection, body
// reader and the caption descriptions its host holds.
#include "editor/model/document/Shape.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/EntityStream.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/SelectedShape.h"

namespace tevra::model {

// Answers the requests entities make of their document by casting this object to the DShape it is
// a base of, then forwarding to that shape's view, layers, selection or host. Because self() is a
// static_cast, these calls are only well-defined on an object that really is a DShape. Some
// selection calls do nothing when no selection exists, while selectedEntities and changeSelected
// dereference it directly, so their callers need a selection to exist. Layer numbers go to layer()
// unchecked.
DShape& DocumentForEntities::self()
{
    return static_cast<DShape&>(*this);
}

const DShape& DocumentForEntities::self() const
{
    return static_cast<const DShape&>(*this);
}

DShape& DocumentForEntities::shape()
{
    return self();
}

const DShape& DocumentForEntities::shape() const
{
    return self();
}

PixelPoint DocumentForEntities::referencePoint() const
{
    // The reference point is kept by the view, so setting it here moves it for the whole document.
    return self().view().referencePoint();
}

void DocumentForEntities::setReferencePoint(PixelPoint point)
{
    self().view().setReferencePoint(point);
}

dbf::Table* DocumentForEntities::FindOpenTable(const std::string& fullName) const
{
    return self().host().FindOpenTable(fullName);
}

PixelsPerUnit DocumentForEntities::pixelsPerUnit() const
{
    // Builds a copy of the X and Y factors of the current scale; a later zoom does not change the
    // returned value.
    return {self().view().scale().PixelsPerUnitX, self().view().scale().PixelsPerUnitY};
}

bool DocumentForEntities::layerVisible(int number) const
{
    return self().layer(number).visible();
}

const std::vector<DEntity*>& DocumentForEntities::layerEntities(int number) const
{
    return self().layer(number).entities();
}

void DocumentForEntities::addToLayer(int number, DEntity& entity)
{
    self().layer(number).AddEntity(&entity);
}

void DocumentForEntities::reindexLayer(int number)
{
    // Unlike DShape::RebuildIndexes, which passes true and clears the selection first, this
    // rebuilds one layer with false, leaves the selection alone, then refreshes that layer's
    // visible list.
    self().layer(number).BuildIndex(false, self());
    self().layer(number).CollectVisibleInView(self());
}

void DocumentForEntities::refreshSelectedBounds()
{
    // With no selection there is nothing to refresh.
    if (self().selection())
        self().selection()->RefreshSingleBoundRecord();
}

DEntityParams DocumentForEntities::readEntityParams(tevra::ByteReader& in) const
{
    // Reads from the reader's current position, with this document passed along to
    // ReadEntityParamsFor.
    return ReadEntityParamsFor(self(), in);
}

std::unique_ptr<DEntity> DocumentForEntities::makeEntity(uint8_t kind) const
{
    // Creation goes through the host's factory by kind byte; the kind is not checked here.
    return self().host().entityFactory().make(kind);
}

Canvas* DocumentForEntities::selectionCanvas()
{
    // Returns nullptr when there is no selection, so callers must check before drawing.
    return self().selection() ? &self().selection()->ownerCanvas() : nullptr;
}

const std::vector<DEntity*>& DocumentForEntities::selectedEntities() const
{
    // The selection is dereferenced without a check.
    return self().selection()->SelectedList();
}

void DocumentForEntities::changeSelected(DEntity& entity, bool on)
{
    // on adds the entity and off removes it; both need an existing selection.
    if (on)
        self().selection()->Add(entity);
    else
        self().selection()->Remove(entity);
}

void DocumentForEntities::rebuildSelectionIndexes()
{
    if (self().selection())
        self().selection()->RebuildIndexes();
}

const DResTextDescription* DocumentForEntities::captionDescription(const DEntity& entity) const
{
    // Caption descriptions and the caption maker are held by the host, and the result is the
    // host's object.
    return self().host().captionDescription(entity);
}

CaptionMaker& DocumentForEntities::captionMaker()
{
    return self().host().captionMaker();
}

} // namespace tevra::model
