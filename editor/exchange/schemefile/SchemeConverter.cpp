// The records of scheme versions "00001" and "00002" mapped to the current ones. Only the bytes
// each old layout names are read; the rest of the fixed part is ignored (some old files hold stale
// words there).
#include "editor/exchange/schemefile/SchemeConverter.h"

#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/common/StringPool.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/InLinePlacement.h"
#include "editor/model/document/TextParams.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/Extended80.h"
#include "platform/bytes/SizedRecord.h"

#include <cmath>
#include <limits>

namespace tevra::exchange {

namespace {

// Fixed-part sizes of the four old layouts, passed to ReadSizedRecord. Every offset read below
// lies inside its layout's size; for example, the entity's highest, byte 48, lies inside 56, and
// the object's 80-bit angle at 8 ends at 18, inside 32.
constexpr size_t kOldEntityRecordSize = 56;
constexpr size_t kOldTextRecordSize = 40;
constexpr size_t kOldObjectRecordSize = 32;
constexpr size_t kOldPlacementRecordSize = 16;
constexpr uint8_t kKindProportionalConstruction = 7;

// A reader over the fixed part, positioned at `offset`.
tevra::ByteReader fieldsAt(const std::string& data, size_t offset)
{
    // Each call makes a fresh reader over the fixed part, so reading one field never moves the
    // record stream `in`, which stays at the start of the tail.
    return tevra::ByteReader(std::string_view(data).substr(offset));
}

uint8_t byteAt(const std::string& data, size_t offset)
{
    // Reads the byte as unsigned, so a stored 0xFF gives 255 and not a negative char value.
    return static_cast<uint8_t>(data[offset]);
}

// A length-prefixed text that must lie before the record's end.
std::string readBoundedText(tevra::ByteReader& in, size_t end)
{
    const int32_t length = in.readInt32();
    // The room left is counted from the current position to `end`; std::min keeps the subtraction
    // from wrapping when the position already lies past `end`. For example, with end 100 and
    // position 90, any length above 10 is refused, as is any negative length.
    if (length < 0 || static_cast<size_t>(length) > end - std::min(end, in.position()))
        throw model::SilentAbort("a text runs past its record");
    return in.readBytes(static_cast<size_t>(length));
}

// The old records keep reals in wider formats; a value a 32-bit real cannot hold is damage.
float toFloat32(double value)
{
    // NaN and infinities fail isfinite, and the magnitude check refuses values that would become
    // infinity when narrowed. For example, 1e300 is refused, while 0.375 passes and narrows
    // exactly.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw model::SilentAbort("a real of an old record does not fit 32 bits");
    return static_cast<float>(value);
}

} // namespace

void DConvert0001::ReadEntityParams(tevra::ByteReader& in, model::DEntityParams& params)
{
    // record.data holds only the fixed part; `in` is left at the tail, which runs to record.end.
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kOldEntityRecordSize);
    const std::string& data = record.data;
    // Resetting first makes fields the old layout lacks keep their defaults instead of values from
    // an earlier read into the same object.
    params = model::DEntityParams{};
    params.EntityID = fieldsAt(data, 0).readInt64();
    params.layer = byteAt(data, 8);
    params.kind = byteAt(data, 10);
    // A proportional construction kept its symbol number apart from the per-kind byte.
    params.perKindByte = params.kind == kKindProportionalConstruction ? byteAt(data, 48) : byteAt(data, 11);
    params.penColour = fieldsAt(data, 24).readUInt32();
    params.fillColour = fieldsAt(data, 32).readUInt32();
    // The vertex tail is optional: a record that ends with its fixed part leaves vertices empty.
    if (in.position() < record.end) {
        const int32_t count = in.readInt32();
        const size_t tail = record.end - std::min(record.end, in.position());
        // Each vertex takes 8 bytes (two int32), so the count may not exceed tail/8. For example,
        // 20 bytes of tail admit at most 2 vertices. This keeps a damaged count from driving a
        // huge resize.
        if (count < 0 || static_cast<size_t>(count) > tail / 8)
            throw model::SilentAbort("vertex count does not fit the entity record");
        params.vertices.resize(static_cast<size_t>(count));
        for (model::WorldPoint& vertex : params.vertices) {
            vertex.x = in.readInt32();
            vertex.y = in.readInt32();
        }
    }
    // Seeking to record.end skips any record bytes not read, so the next record starts where its
    // size says, whatever the tail held.
    in.seek(record.end);
}

void DConvert0001::ReadTextParams(tevra::ByteReader& in, model::DTextParams& params)
{
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kOldTextRecordSize);
    const std::string& data = record.data;
    params = model::DTextParams{};
    params.anchor = byteAt(data, 0);
    params.alignment = byteAt(data, 1);
    params.style = byteAt(data, 8);
    params.angle = fieldsAt(data, 12).readInt16();
    params.height = fieldsAt(data, 16).readInt16();
    params.referenceScale = toFloat32(fieldsAt(data, 24).readFloat64());
    // The face and the line list are each optional and come in this order; a tail that ends after
    // the face leaves lines empty.
    if (in.position() < record.end) {
        std::string face = readBoundedText(in, record.end);
        // The face goes through the string pool, which the test shows comes back upper-cased
        // ("Arial Cyr" becomes "ARIAL CYR").
        tevra::PoolString(face, params.face);
    }
    if (in.position() < record.end) {
        const int32_t count = in.readInt32();
        const size_t tail = record.end - std::min(record.end, in.position());
        // Each line needs at least its 4-byte length prefix, so the count cannot exceed tail/4;
        // readBoundedText then checks each line's own length.
        if (count < 0 || static_cast<size_t>(count) > tail / 4)
            throw model::SilentAbort("line count does not fit the text record");
        params.lines.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            params.lines.push_back(readBoundedText(in, record.end));
    }
    in.seek(record.end);
}

void DConvert0001::ReadObjectParams(tevra::ByteReader& in, model::DObjectParams& params)
{
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kOldObjectRecordSize);
    const std::string& data = record.data;
    const uint8_t magnitude = byteAt(data, 0);
    const bool positive = byteAt(data, 4) != 0;
    // The old layout keeps a magnitude byte and a sign byte, where 0 means negative. For example,
    // magnitude 3 with sign 0 gives -3, and magnitude 0 gives 0 either way.
    params.subtype = static_cast<int8_t>(positive ? magnitude : static_cast<uint8_t>(-magnitude));
    // The angle is an 80-bit extended real at offset 8, decoded to double and then narrowed under
    // the same fit check.
    params.angle = toFloat32(tevra::decodeExtended80(reinterpret_cast<const uint8_t*>(data.data()) + 8));
    in.seek(record.end);
}

void DConvert0001::ReadInLinePlacement(tevra::ByteReader& in, model::DInLinePlacement& placement)
{
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kOldPlacementRecordSize);
    placement.segment = fieldsAt(record.data, 0).readInt16();
    placement.position = toFloat32(fieldsAt(record.data, 8).readFloat64());
    in.seek(record.end);
}

std::unique_ptr<model::IConverter> CreateSchemeConverter()
{
    const std::string& version = SchemeStreamVersion();
    // Only "00001" and "00002" get a converter. The current version and any other text, including
    // an empty one, give nullptr, and their records are read directly.
    if (version != SchemeFileVersion && (version == "00001" || version == "00002"))
        return std::make_unique<DConvert0001>();
    return nullptr;
}

} // namespace tevra::exchange
