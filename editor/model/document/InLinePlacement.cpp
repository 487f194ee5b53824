// The stored placement record that objects and captions on pipes share.
#include "editor/model/document/InLinePlacement.h"

#include "editor/model/document/Shape.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"
#include "platform/bytes/SizedRecord.h"

namespace tevra::model {

// The two fields written here take six bytes, the size ReadInLinePlacement asks ReadSizedRecord
// for.
void WriteInLinePlacement(tevra::ByteWriter& out, const DInLinePlacement& placement)
{
    tevra::SizedRecordBuilder record(out);
    out.writeInt16(placement.segment);
    out.writeFloat32(placement.position);
    record.finish();
}

DInLinePlacement ReadInLinePlacement(tevra::ByteReader& in)
{
    const tevra::SizedRecordData record = tevra::ReadSizedRecord(in, 6);
    tevra::ByteReader fields(record.data);
    DInLinePlacement placement;
    placement.segment = fields.readInt16();
    placement.position = fields.readFloat32();
    // Seeking to the record's end, not just past the six bytes read, steps over any extra fields a
    // longer record holds.
    in.seek(record.end);
    return placement;
}

DInLinePlacement ReadInLinePlacementFor(const DShape& shape, tevra::ByteReader& in)
{
    // Without a converter the body is read in the current stored form.
    if (shape.converter() == nullptr)
        return ReadInLinePlacement(in);
    DInLinePlacement placement;
    // The placement starts at segment 0, position 0.5 before the converter reads into it.
    shape.converter()->ReadInLinePlacement(in, placement);
    return placement;
}

} // namespace tevra::model
