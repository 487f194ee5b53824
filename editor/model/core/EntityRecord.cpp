// The stored common entity record (EntityID, layer, kind, colours and vertices) and an entity's
// link records, read and written in the scheme body. Nothing here asks the document.
#include "editor/model/core/EntityRecord.h"

#include "editor/model/core/LayerTable.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tevra::model {

namespace {

// Wraps exactly the 8 bytes at the offset in their own reader, so the field is decoded in
// ByteReader's byte order and the read cannot run into the next field.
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

// The record's data part holds EntityID at bytes 0–7, layer at 8, kind at 9, the per-kind byte at
// 10, pen colour at 14–17 and fill colour at 18–21. The vertices follow as a tail that runs to the
// record's end.
DEntityParams ReadEntityParams(tevra::ByteReader& in)
{
    // record.data is the fixed data part. record.end is the stream position just past the whole
    // record, tail included.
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

    // A record whose data part already reaches its end has no vertex tail, and the entity gets no
    // vertices.
    if (in.position() < record.end) {
        const int32_t count = in.readInt32();
        // The bytes left in the tail after the count. If the position is already past the end,
        // this is 0 rather than a wrapped-around size_t.
        const size_t tail = record.end >= in.position() ? record.end - in.position() : 0;
        // Each vertex takes 8 bytes (two int32), so the count must fit tail/8 before anything is
        // allocated. With a 20-byte tail, at most 2 vertices are accepted.
        if (count < 0 || static_cast<size_t>(count) > tail / 8)
            throw SilentAbort("vertex count does not fit the entity record");
        params.vertices.resize(static_cast<size_t>(count));
        for (WorldPoint& vertex : params.vertices) {
            vertex.x = in.readInt32();
            vertex.y = in.readInt32();
        }
    }
    // Skips any tail bytes the vertices did not use. For example, a 20-byte tail with 2 vertices
    // leaves 4 bytes, and the next read starts after the record.
    in.seek(record.end);
    return params;
}

// Writes the layout ReadEntityParams reads. The data part up to endData is 8+1+1+1+3+4+4+4 = 26
// bytes (kEntityRecordDataSize), and the vertex count and x,y pairs form the tail up to finish.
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

// --- the entity's own part of the stream ------------------------------------------------------

void DEntity::readLinks(tevra::ByteReader& in)
{
    // Clearing first keeps a repeated read from adding to links read earlier.
    storedLinks_.clear();
    const int32_t count = in.readInt32();
    if (count <= 0) {
        if (count < 0)
            throw SilentAbort("negative link count");
        return;
    }
    // Layout after a positive count: the length of each link block, the number of data bytes at
    // its start, then count blocks of blockLength bytes each.
    const int32_t blockLength = in.readInt32();
    const int32_t dataSize = in.readInt32();
    // An empty link record would let a lying count run without reading anything.
    if (blockLength <= 0 || dataSize < 0 || dataSize > blockLength)
        throw SilentAbort("link record sizes are damaged");
    // The product is formed in 64 bits, so a count near 2^31 times a large block length cannot
    // wrap, and a count the stream cannot hold is refused before the loop.
    if (static_cast<uint64_t>(count) * static_cast<uint64_t>(blockLength) > in.remaining())
        throw SilentAbort("link records run past the stream");
    // At most 24 bytes are taken. When dataSize is smaller, the rest of the zeroed array stays 0,
    // so absent fields read as 0.
    const size_t wanted = std::min<size_t>(static_cast<size_t>(dataSize), kLinkRecordSize);
    for (int32_t i = 0; i < count; ++i) {
        const size_t start = in.position();
        std::array<uint8_t, kLinkRecordSize> bytes{};
        const std::string data = in.readBytes(wanted);
        std::memcpy(bytes.data(), data.data(), data.size());
        // The fields take 8+4+4+4 = 20 of the 24 bytes. The last 4 bytes are the zero the writer
        // puts after each link.
        tevra::ByteReader fields(std::span<const uint8_t>(bytes.data(), bytes.size()));
        DLinkRecord link;
        link.target = fields.readInt64();
        link.targetLayer = fields.readInt32();
        link.ownKeyPoint = fields.readInt32();
        link.targetKeyPoint = fields.readInt32();
        storedLinks_.push_back(link);
        // The next block starts blockLength bytes after this one, whatever part of it was read.
        in.seek(start + static_cast<size_t>(blockLength));
    }
}

// The order is the common record, a caption flag of 1 followed by the caption's own full stream or
// a flag of 0, then the links. This is the order createFromStream reads: the params first, then
// readCaption, then readLinks.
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
    // Block length and data size are both 24: an 8-byte target, three int32 fields and a zero
    // int32.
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

} // namespace tevra::model
