// Writing values and reading them back; patching a size prefix.
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace tevra {
namespace {

TEST(ByteWriter, WritesLittleEndianBytes)
{
    ByteWriter writer;
    writer.writeUInt16(0x1234);
    writer.writeInt32(-2);
    writer.writeFloat32(1.5f);
    EXPECT_EQ(writer.bytes(), std::string("\x34\x12"
                                          "\xFE\xFF\xFF\xFF"
                                          "\x00\x00\xC0\x3F",
                                          10));
}

TEST(ByteWriter, EveryValueReadsBackUnchanged)
{
    ByteWriter writer;
    writer.writeInt8(-128);
    writer.writeUInt8(255);
    writer.writeInt16(-32768);
    writer.writeUInt16(65535);
    writer.writeInt32(std::numeric_limits<int32_t>::min());
    writer.writeUInt32(0xDEADBEEF);
    writer.writeInt64(std::numeric_limits<int64_t>::min());
    writer.writeUInt64(0xFEDCBA9876543210u);
    writer.writeFloat32(-0.1f);
    writer.writeFloat64(1e-300);
    writer.writeExtended80(0.0005);
    writer.writeLengthPrefixedString("Net");
    writer.writeZeros(3);
    writer.writeBytes("end");

    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.readInt8(), -128);
    EXPECT_EQ(reader.readUInt8(), 255);
    EXPECT_EQ(reader.readInt16(), -32768);
    EXPECT_EQ(reader.readUInt16(), 65535);
    EXPECT_EQ(reader.readInt32(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reader.readUInt32(), 0xDEADBEEF);
    EXPECT_EQ(reader.readInt64(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(reader.readUInt64(), 0xFEDCBA9876543210u);
    EXPECT_EQ(reader.readFloat32(), -0.1f);
    EXPECT_EQ(reader.readFloat64(), 1e-300);
    EXPECT_EQ(reader.readExtended80(), 0.0005);
    EXPECT_EQ(reader.readLengthPrefixedString(), "Net");
    EXPECT_EQ(reader.readBytes(3), std::string(3, '\0'));
    EXPECT_EQ(reader.readBytes(3), "end");
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteWriter, PatchFillsASizePrefixAfterwards)
{
    ByteWriter writer;
    const size_t at = writer.position();
    writer.writeInt32(0);
    writer.writeBytes("hello");
    writer.patchInt32(at, static_cast<int32_t>(writer.position() - at - 4));
    ByteReader reader(writer.bytes());
    EXPECT_EQ(reader.readLengthPrefixedString(), "hello");
}

TEST(ByteWriter, PatchOutsideTheWrittenBytesIsRefused)
{
    ByteWriter writer;
    writer.writeInt16(1);
    EXPECT_THROW(writer.patchInt32(0, 5), std::out_of_range);
    writer.writeInt16(1);
    EXPECT_THROW(writer.patchInt32(1, 5), std::out_of_range);
    EXPECT_THROW(writer.patchInt32(100, 5), std::out_of_range);
    EXPECT_NO_THROW(writer.patchInt32(0, 5));
}

} // namespace
} // namespace tevra
