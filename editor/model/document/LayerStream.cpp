// Reading and writing a stored layer: its layer record and its entity records.
#include "editor/model/document/Layer.h"

#include "editor/model/core/Entity.h"
#include "editor/model/document/EntityStream.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

namespace tevra::model {

namespace {

// The fewest bytes a stored entity record can take: the two framing words, an empty data
// block, the caption flag and the link count.
constexpr size_t kSmallestEntityRecord = 4 + 4 + 1 + 4;
constexpr size_t kLayerRecordDataSize = 8;

} // namespace

void DLayer::saveToStream(tevra::ByteWriter& out) const
{
    tevra::SizedRecordBuilder record(out);
    out.writeInt32(Count());
    out.writeUInt8(visible_ ? 1 : 0);
    out.writeZeros(3);
    record.finish();
    for (const DEntity* entity : entities_)
        if (entity)
            entity->saveToStream(out);
}

void DLayer::readFromStream(DShape& shape, tevra::ByteReader& in, int number)
{
    entities_.clear();
    visible_ = true;
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kLayerRecordDataSize);
    in.seek(record.end);
    tevra::ByteReader fields(record.data);
    const int32_t count = fields.readInt32();
    visible_ = fields.readUInt8() != 0;
    if (count < 0 || static_cast<size_t>(count) > in.remaining() / kSmallestEntityRecord)
        throw SilentAbort("layer entry count does not fit the stream");

    SetCapacity(GrowCapacity(count));
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<DEntity> entity = ReadEntity(shape, in);
        // An open polyline needs two vertices; a shorter one is dropped.
        if (entity->kind() == kKindPolyline && entity->vertices().size() < 2)
            continue;
        // The layer an entity is stored in is the layer it lies on; a damaged layer byte would
        // make links to it point into another layer when written again.
        entity->params().layer = static_cast<uint8_t>(number);
        AddEntity(entity.release());
    }
}

} // namespace tevra::model
