// Writing and reading the 72-byte scale record, little-endian, with the 80-bit zoom.
#include "editor/model/view/ScaleRecordCodec.h"

#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

namespace tevra::model {

// Fields go out in declaration order, padded so that RequestedStepX starts at byte 52, Unused at
// 60 and ScaleIndex at 64, and the record ends at 72.
void writeScaleRecord(tevra::ByteWriter& out, const DScaleParams& r)
{
    out.writeFloat64(r.PixelsPerUnitX);
    out.writeFloat64(r.PixelsPerUnitY);
    out.writeInt32(r.MaxStepX);
    out.writeInt32(r.MaxStepY);
    out.writeInt32(r.MinStepX);
    out.writeInt32(r.MinStepY);
    out.writeInt32(r.StepX);
    out.writeInt32(r.StepY);
    out.writeExtended80(r.Zoom);
    out.writeUInt8(r.GridRequested);
    // The pad byte after GridRequested is always written as zero.
    out.writeZeros(1);
    out.writeInt32(r.RequestedStepX);
    out.writeInt32(r.RequestedStepY);
    // The four unused bytes go back out as they were read.
    for (uint8_t byte : r.Unused)
        out.writeUInt8(byte);
    out.writeInt32(r.ScaleIndex);
    out.writeUInt8(r.GridShown);
    out.writeZeros(3);
}

DScaleParams readScaleRecord(tevra::ByteReader& in)
{
    DScaleParams r;
    r.PixelsPerUnitX = in.readFloat64();
    r.PixelsPerUnitY = in.readFloat64();
    r.MaxStepX = in.readInt32();
    r.MaxStepY = in.readInt32();
    r.MinStepX = in.readInt32();
    r.MinStepY = in.readInt32();
    r.StepX = in.readInt32();
    r.StepY = in.readInt32();
    // The zoom arrives as a double without any range check; RepairScaleRecord is where it is
    // checked.
    r.Zoom = in.readExtended80();
    r.GridRequested = in.readUInt8();
    // The pad byte's content is skipped rather than kept, so a rewrite zeroes it.
    in.skip(1);
    r.RequestedStepX = in.readInt32();
    r.RequestedStepY = in.readInt32();
    for (uint8_t& byte : r.Unused)
        byte = in.readUInt8();
    r.ScaleIndex = in.readInt32();
    r.GridShown = in.readUInt8();
    // Skipping the three closing bytes leaves the reader exactly 72 bytes past the record's start.
    in.skip(3);
    return r;
}

} // namespace tevra::model
