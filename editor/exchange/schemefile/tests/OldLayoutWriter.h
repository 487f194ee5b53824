// A writer of the records of scheme versions "00001"/"00002", assembled byte by byte from their
// layouts (not from the converter), so the tests can read old bodies and compare the result with
// what the current writer produces for the same scheme.
#pragma once

#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Shape.h"
#include "editor/model/document/Layer.h"
#include "editor/model/objects/Object.h"
#include "editor/model/texts/Text.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/Extended80.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace tevra::exchange::testing {

template <class T>
void putAt(std::string& fixed, size_t at, T value)
{
    std::memcpy(fixed.data() + at, &value, sizeof value); // the machine is little-endian like the file
}

// A size-prefixed record: L, D, the fixed part, the tail.
inline void writeRecord(ByteWriter& out, const std::string& fixed, const std::string& tail = {})
{
    out.writeInt32(static_cast<int32_t>(fixed.size() + tail.size()));
    out.writeInt32(static_cast<int32_t>(fixed.size()));
    out.writeBytes(fixed);
    out.writeBytes(tail);
}

inline void writeOldEntityParams(ByteWriter& out, const model::DEntityParams& p)
{
    std::string fixed(56, '\0');
    putAt<int64_t>(fixed, 0, p.EntityID);
    fixed[8] = static_cast<char>(p.layer);
    fixed[9] = '\x5A'; // not used
    fixed[10] = static_cast<char>(p.kind);
    fixed[11] = static_cast<char>(p.kind == 7 ? 0x77 : p.perKindByte);
    putAt<uint32_t>(fixed, 24, p.penColour);
    putAt<uint32_t>(fixed, 32, p.fillColour);
    if (p.kind == 7)
        fixed[48] = static_cast<char>(p.perKindByte);
    putAt<uint32_t>(fixed, 52, 0xDEADBEEF); // a stale word some old files hold
    ByteWriter tail;
    tail.writeInt32(static_cast<int32_t>(p.vertices.size()));
    for (const model::WorldPoint& v : p.vertices) {
        tail.writeInt32(v.x);
        tail.writeInt32(v.y);
    }
    writeRecord(out, fixed, tail.bytes());
}

inline void writeOldTextParams(ByteWriter& out, const model::DTextParams& t)
{
    std::string fixed(40, '\0');
    fixed[0] = static_cast<char>(t.anchor);
    fixed[1] = static_cast<char>(t.alignment);
    putAt<uint32_t>(fixed, 4, 0xCAFEF00D); // stale word
    fixed[8] = static_cast<char>(t.style);
    putAt<int16_t>(fixed, 12, t.angle);
    putAt<int16_t>(fixed, 16, t.height);
    putAt<double>(fixed, 24, static_cast<double>(t.referenceScale));
    ByteWriter tail;
    tail.writeLengthPrefixedString(t.face);
    tail.writeInt32(static_cast<int32_t>(t.lines.size()));
    for (const std::string& line : t.lines)
        tail.writeLengthPrefixedString(line);
    writeRecord(out, fixed, tail.bytes());
}

inline void writeOldObjectParams(ByteWriter& out, int8_t subtype, float angle)
{
    std::string fixed(32, '\0');
    fixed[0] = static_cast<char>(subtype < 0 ? -subtype : subtype);
    fixed[4] = subtype < 0 ? 0 : 1;
    const auto extended = encodeExtended80(static_cast<double>(angle));
    std::memcpy(fixed.data() + 8, extended.data(), extended.size());
    writeRecord(out, fixed);
}

inline void writeOldPlacement(ByteWriter& out, const model::DInLinePlacement& placement)
{
    std::string fixed(16, '\0');
    putAt<int16_t>(fixed, 0, placement.segment);
    putAt<double>(fixed, 8, static_cast<double>(placement.position));
    writeRecord(out, fixed);
}

// One entity without caption or links in the old layout (the schemes of these tests have none).
inline void writeOldEntity(ByteWriter& out, const model::DEntity& entity)
{
    if (entity.caption() != nullptr)
        throw std::logic_error("the old-layout writer of the tests writes no captions");
    writeOldEntityParams(out, entity.params());
    out.writeUInt8(0); // no caption
    out.writeInt32(0); // no links
    switch (entity.kind()) {
    case model::kKindPolyline:
    case model::kKindPolygon:
    case model::kKindFilledPolygon: {
        const auto objects = entity.inLineObjects();
        out.writeInt32(static_cast<int32_t>(objects.size()));
        for (const model::DEntity* object : objects)
            writeOldEntity(out, *object);
        break;
    }
    case model::kKindObject:
    case model::kKindInLineObject: {
        const auto& object = dynamic_cast<const model::DObject&>(entity);
        writeOldObjectParams(out, static_cast<int8_t>(object.Subtype()), object.angle());
        if (entity.kind() == model::kKindInLineObject)
            writeOldPlacement(out, dynamic_cast<const model::DInLineObject&>(entity).placement());
        break;
    }
    case model::kKindText:
        writeOldTextParams(out, dynamic_cast<const model::DText&>(entity).textParams());
        break;
    default:
        throw std::logic_error("the old-layout writer of the tests knows no such kind");
    }
}

// The body of a scheme in the old layout: the scheme's header record as the current writer makes
// it (the converter leaves it alone), then each stored layer with its entities.
inline std::string oldBody(const model::DShape& shape)
{
    ByteWriter current;
    shape.saveToStream(current);
    ByteReader header(current.bytes());
    const int32_t headerLength = header.readInt32();
    ByteWriter out;
    out.writeBytes(std::string_view(current.bytes()).substr(0, 8 + static_cast<size_t>(headerLength)));
    for (int number : model::StoredLayers) {
        const model::DLayer& layer = shape.layer(number);
        std::string fixed(8, '\0');
        putAt<int32_t>(fixed, 0, layer.Count());
        fixed[4] = layer.visible() ? 1 : 0;
        writeRecord(out, fixed);
        for (const model::DEntity* entity : layer.entities())
            writeOldEntity(out, *entity);
    }
    return out.takeBytes();
}

} // namespace tevra::exchange::testing
