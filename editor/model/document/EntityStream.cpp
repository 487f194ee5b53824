// Reading an entity from the scheme body in its document: the common record through the
// document's converter, the entity of its kind, its caption; the stored links resolved against
// the document's layers. The records themselves are read and written in core/EntityRecord.cpp.
#include "editor/model/document/EntityStream.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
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
    std::unique_ptr<DEntity> entity = EntityFactory::standard().make(params.kind);
    if (!entity)
        throw SilentAbort("entity record of an unknown kind");
    entity->createFromStream(shape, params, in);
    return entity;
}

// --- the parts of DEntity that read and write the stream ----------------------------------

void DEntity::createFromStream(DShape& shape, const DEntityParams& params, tevra::ByteReader& in)
{
    init(shape);
    takeParams(shape, params);
    readCaption(shape, in);
    readLinks(in);
    setState(kStateSelected, false);
}

void DEntity::readCaption(DShape& shape, tevra::ByteReader& in)
{
    const uint8_t flag = in.readUInt8();
    if (flag == 0)
        return;
    if (flag != 1)
        throw SilentAbort("caption flag is neither 0 nor 1");
    DEntityParams captionParams = ReadEntityParamsFor(shape, in);
    const uint8_t kind = captionParams.kind;
    if (kind != kKindText && kind != kKindResText && kind != kKindInLineResText)
        throw SilentAbort("caption of a kind that is not a text");
    std::unique_ptr<DEntity> caption = EntityFactory::standard().make(kind);
    if (!caption)
        throw SilentAbort("caption of a kind the reader does not know");
    caption->createFromStream(shape, captionParams, in);
    caption->attachToOwner(shape, *this);
    // Only the kinds with a caption layer list their captions there; a caption of any other
    // kind is kept and stored with its owner but not listed.
    const int captionLayer = captionLayerOfOwnerKind(params_.kind);
    if (captionLayer >= 0) {
        caption->params().layer = static_cast<uint8_t>(captionLayer);
        shape.layer(captionLayer).AddEntity(caption.get());
    }
    caption_ = std::move(caption);
}

// The stored links, read with the entity, find their targets among the document's layers.
void DEntity::resolveLinks(DShape& shape)
{
    for (const DLinkRecord& link : storedLinks_) {
        if (link.targetLayer < 0 || link.targetLayer >= kLayerCount)
            continue;
        const DLayer& layer = shape.layer(link.targetLayer);
        DEntity* target = nullptr;
        if (link.target < kFirstIdLinkTarget) {
            if (link.target >= 0 && link.target < layer.Count())
                target = layer.GetEntity(static_cast<int32_t>(link.target));
        } else {
            for (DEntity* candidate : layer.entities())
                if (candidate && candidate->entityId() == link.target) {
                    target = candidate;
                    break;
                }
        }
        if (!target || target == this)
            continue;
        if (link.ownKeyPoint < 0 || static_cast<size_t>(link.ownKeyPoint) >= keyPoints_.size())
            continue;
        if (link.targetKeyPoint < 0 || static_cast<size_t>(link.targetKeyPoint) >= target->keyPoints_.size())
            continue;
        ConnectKeyPoints(*keyPoints_[static_cast<size_t>(link.ownKeyPoint)],
                         *target->keyPoints_[static_cast<size_t>(link.targetKeyPoint)]);
    }
}

} // namespace tevra::model
