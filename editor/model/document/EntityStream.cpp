// Reading and writing the stored entity record: the common record with its vertices, the
// caption and the link records.
#include "editor/model/document/EntityStream.h"

#include "editor/model/core/EntityFactory.h"
#include "editor/model/document/Layer.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

#include <array>
#include <cstring>

namespace tevra::model {

namespace {

int64_t int64At(const std::string& data, size_t at)
{
    tevra::ByteReader reader(std::string_view(data).substr(at, 8));
    return reader.readInt64();
}

uint32_t uint32At(const std::string& data, size_t at)
{
    tevra::ByteReader reader(std::string_view(data).substr(at, 4));
    return reader.readUInt32();
}

} // namespace

DEntityParams ReadEntityParams(tevra::ByteReader& in)
{
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kEntityRecordDataSize);
    DEntityParams params;
    params.EntityID = int64At(record.data, 0);
    params.layer = static_cast<uint8_t>(record.data[8]);
    params.kind = static_cast<uint8_t>(record.data[9]);
    params.perKindByte = static_cast<uint8_t>(record.data[10]);
    params.penColour = uint32At(record.data, 14);
    params.fillColour = uint32At(record.data, 18);
    // Every later use indexes the document's layers with this byte.
    if (params.layer >= kLayerCount)
        throw SilentAbort("entity record names a layer beyond 12");

    if (in.position() < record.end) {
        const int32_t count = in.readInt32();
        const size_t tail = record.end >= in.position() ? record.end - in.position() : 0;
        if (count < 0 || static_cast<size_t>(count) > tail / 8)
            throw SilentAbort("vertex count does not fit the entity record");
        params.vertices.resize(static_cast<size_t>(count));
        for (WorldPoint& vertex : params.vertices) {
            vertex.x = in.readInt32();
            vertex.y = in.readInt32();
        }
    }
    in.seek(record.end);
    return params;
}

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

void WriteEntityParams(tevra::ByteWriter& out, const DEntityParams& params)
{
    tevra::SizedRecordBuilder record(out);
    out.writeInt64(params.EntityID);
    out.writeUInt8(params.layer);
    out.writeUInt8(params.kind);
    out.writeUInt8(params.perKindByte);
    out.writeZeros(3);
    out.writeUInt32(params.penColour);
    out.writeUInt32(params.fillColour);
    out.writeZeros(4);
    record.endData();
    out.writeInt32(static_cast<int32_t>(params.vertices.size()));
    for (const WorldPoint& vertex : params.vertices) {
        out.writeInt32(vertex.x);
        out.writeInt32(vertex.y);
    }
    record.finish();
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

void DEntity::readLinks(tevra::ByteReader& in)
{
    storedLinks_.clear();
    const int32_t count = in.readInt32();
    if (count <= 0) {
        if (count < 0)
            throw SilentAbort("negative link count");
        return;
    }
    const int32_t blockLength = in.readInt32();
    const int32_t dataSize = in.readInt32();
    // An empty link record would let a lying count run without reading anything.
    if (blockLength <= 0 || dataSize < 0 || dataSize > blockLength)
        throw SilentAbort("link record sizes are damaged");
    if (static_cast<uint64_t>(count) * static_cast<uint64_t>(blockLength) > in.remaining())
        throw SilentAbort("link records run past the stream");
    const size_t wanted = std::min<size_t>(static_cast<size_t>(dataSize), kLinkRecordSize);
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = in.position();
        std::array<uint8_t, kLinkRecordSize> bytes{};
        const std::string data = in.readBytes(wanted);
        std::memcpy(bytes.data(), data.data(), data.size());
        tevra::ByteReader fields(std::span<const uint8_t>(bytes.data(), bytes.size()));
        DLinkRecord link;
        link.target = fields.readInt64();
        link.targetLayer = fields.readInt32();
        link.ownKeyPoint = fields.readInt32();
        link.targetKeyPoint = fields.readInt32();
        storedLinks_.push_back(link);
        in.seek(start + static_cast<size_t>(blockLength));
    }
}

void DEntity::saveToStream(tevra::ByteWriter& out) const
{
    WriteEntityParams(out, params_);
    if (caption_) {
        out.writeUInt8(1);
        caption_->saveToStream(out);
    } else {
        out.writeUInt8(0);
    }
    const std::vector<DLinkRecord> links = buildLinkRecords();
    out.writeInt32(static_cast<int32_t>(links.size()));
    if (links.empty())
        return;
    out.writeInt32(kLinkRecordSize);
    out.writeInt32(kLinkRecordSize);
    for (const DLinkRecord& link : links) {
        out.writeInt64(link.target);
        out.writeInt32(link.targetLayer);
        out.writeInt32(link.ownKeyPoint);
        out.writeInt32(link.targetKeyPoint);
        out.writeInt32(0);
    }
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
