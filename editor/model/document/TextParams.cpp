// The stored records of texts: the parameters with their face and lines, the caption record
// and the placement of a caption on its pipe.
#include "editor/model/document/TextParams.h"

#include "editor/model/document/Shape.h"
#include "editor/common/SilentAbort.h"

#include "editor/common/StringPool.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

namespace tevra::model {

namespace {

// A length-prefixed text that must end before the record's end.
std::string readBoundedString(tevra::ByteReader& in, size_t end)
{
    const int32_t length = in.readInt32();
    // The check that the position is not past end comes first, so that end - position cannot wrap.
    // For example, end 40, position 30 and length 12 gives 12 > 10, which aborts.
    if (length < 0 || in.position() > end || static_cast<size_t>(length) > end - in.position())
        throw SilentAbort("text record string runs past its record");
    return in.readBytes(static_cast<size_t>(length));
}

void readLines(tevra::ByteReader& in, size_t end, std::vector<std::string>& lines)
{
    const int32_t count = in.readInt32();
    // Every line takes at least its 4-byte length.
    if (count < 0 || in.position() > end || static_cast<uint64_t>(count) * 4 > end - in.position())
        throw SilentAbort("text record line count is damaged");
    lines.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        lines.push_back(readBoundedString(in, end));
}

} // namespace

void WriteTextParams(tevra::ByteWriter& out, const DTextParams& params)
{
    tevra::SizedRecordBuilder record(out);
    // Between the builder and endData is the fixed part: 1 + 1 + 4 + 1 + 2 + 2 + 4 + 4 = 19 bytes,
    // which matches kTextParamsRecordSize. The face and lines follow as the record's tail.
    out.writeUInt8(params.anchor);
    out.writeUInt8(params.alignment);
    out.writeUInt32(0); // the face word
    out.writeUInt8(params.style);
    out.writeInt16(params.angle);
    out.writeInt16(params.height);
    out.writeFloat32(params.referenceScale);
    out.writeUInt32(0); // the lines word
    record.endData();
    out.writeLengthPrefixedString(params.face);
    out.writeInt32(static_cast<int32_t>(params.lines.size()));
    for (const std::string& line : params.lines)
        out.writeLengthPrefixedString(line);
    record.finish();
}

DTextParams ReadTextParams(tevra::ByteReader& in)
{
    // The fixed fields come from record.data through their own reader. The tail is read from in
    // itself, bounded by record.end.
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, kTextParamsRecordSize);
    tevra::ByteReader fields(record.data);
    DTextParams params;
    params.anchor = fields.readUInt8();
    params.alignment = fields.readUInt8();
    // The face word is read and dropped. The lines word is never read, because the fixed part ends
    // there.
    fields.readUInt32();
    params.style = fields.readUInt8();
    params.angle = fields.readInt16();
    params.height = fields.readInt16();
    params.referenceScale = fields.readFloat32();
    // Each tail part is read only while bytes remain before the end, so a record with no tail
    // gives an empty face and no lines.
    if (in.position() < record.end) {
        std::string face = readBoundedString(in, record.end);
        tevra::PoolString(face, params.face);
    }
    if (in.position() < record.end)
        readLines(in, record.end, params.lines);
    // Skips any bytes the record holds beyond what was read.
    in.seek(record.end);
    return params;
}

DTextParams ReadTextParamsFor(const DShape& shape, tevra::ByteReader& in)
{
    // Without a converter the body is in the current form.
    if (shape.converter() == nullptr)
        return ReadTextParams(in);
    DTextParams params;
    shape.converter()->ReadTextParams(in, params);
    return params;
}

void WriteCaptionRecord(tevra::ByteWriter& out)
{
    // The record holds four zero bytes. SkipCaptionRecord reads it with size 4 and jumps past its
    // end.
    tevra::writeSizedRecord(out, std::string(4, '\0'));
}

void SkipCaptionRecord(tevra::ByteReader& in)
{
    in.seek(tevra::ReadSizedRecord(in, 4).end);
}

} // namespace tevra::model
