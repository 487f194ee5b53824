// The entity base where it reads the scheme body in its document: the entity's caption (its
// common record through the document's converter, an entity of its kind) and the stored links
// resolved against the document's layers. The records themselves are read and written in
// EntityRecord.cpp.
#include "editor/model/core/Entity.h"

#include "editor/model/core/EntityDocument.h"
#include "editor/model/core/EntityRecord.h"
#include "editor/model/core/LayerTable.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"

namespace tevra::model {

void DEntity::createFromStream(EntityDocument& document, const DEntityParams& params, tevra::ByteReader& in)
{
    init(document.shape());
    takeParams(document, params);
    readCaption(document, in);
    readLinks(in);
    setState(kStateSelected, false);
}

void DEntity::readCaption(EntityDocument& document, tevra::ByteReader& in)
{
    const uint8_t flag = in.readUInt8();
    if (flag == 0)
        return;
    if (flag != 1)
        throw SilentAbort("caption flag is neither 0 nor 1");
    DEntityParams captionParams = document.readEntityParams(in);
    const uint8_t kind = captionParams.kind;
    if (kind != kKindText && kind != kKindResText && kind != kKindInLineResText)
        throw SilentAbort("caption of a kind that is not a text");
    std::unique_ptr<DEntity> caption = document.makeEntity(kind);
    if (!caption)
        throw SilentAbort("caption of a kind the reader does not know");
    caption->createFromStream(document, captionParams, in);
    caption->attachToOwner(document.shape(), *this);
    // Only the kinds with a caption layer list their captions there; a caption of any other
    // kind is kept and stored with its owner but not listed.
    const int captionLayer = captionLayerOfOwnerKind(params_.kind);
    if (captionLayer >= 0) {
        caption->params().layer = static_cast<uint8_t>(captionLayer);
        document.addToLayer(captionLayer, *caption);
    }
    caption_ = std::move(caption);
}

// The stored links, read with the entity, find their targets among the document's layers.
void DEntity::resolveLinks(EntityDocument& document)
{
    for (const DLinkRecord& link : storedLinks_) {
        if (link.targetLayer < 0 || link.targetLayer >= kLayerCount)
            continue;
        const std::vector<DEntity*>& layer = document.layerEntities(link.targetLayer);
        DEntity* target = nullptr;
        if (link.target < kFirstIdLinkTarget) {
            if (link.target >= 0 && link.target < static_cast<int64_t>(layer.size()))
                target = layer[static_cast<size_t>(link.target)];
        } else {
            for (DEntity* candidate : layer)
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
