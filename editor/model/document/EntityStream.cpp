// Reading an entity from the scheme body in its document: the common record through the
// document's converter, and the entity of its kind. What the entity reads itself (its caption
// and links) is in core/EntityFromStream.cpp.
#include "editor/model/document/EntityStream.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"

namespace tevra::model {

DEntityParams ReadEntityParamsFor(const DShape& shape, tevra::ByteReader& in)
{
    if (shape.converter() == nullptr)
        return ReadEntityParams(in);
    DEntityParams params;
    shape.converter()->ReadEntityParams(in, params);
    // Every later use indexes the document's layers with this byte.
    if (params.layer >= kLayerCount)
        throw SilentAbort("entity record names a layer beyond 12");
    return params;
}

std::unique_ptr<DEntity> ReadEntity(DShape& shape, tevra::ByteReader& in)
{
    DEntityParams params = ReadEntityParamsFor(shape, in);
    std::unique_ptr<DEntity> entity = shape.host().entityFactory().make(params.kind);
    if (!entity)
        throw SilentAbort("entity record of an unknown kind");
    entity->createFromStream(shape, params, in);
    return entity;
}

} // namespace tevra::model
