// Size-prefixed records: shorter and longer stored data, variable tails, and
// damaged heads that must fail without overrunning anything.
#include "platform/bytes/SizedRecord.h"

#include <gtest/gtest.h>

#include <array>

namespace tevra {
namespace {

std::string record(int32_t blockLength, int32_t dataSize, const std::string& payload)
{
    ByteWriter writer;
    writer.writeInt32(blockLength);
    writer.writeInt32(dataSize);
    writer.writeBytes(payload);
    return writer.takeBytes();
}

std::string counting(size_t n)
{
    std::string bytes;
    for (size_t i = 0; i < n; ++i) {
        bytes += static_cast<char>(i + 1);
    }
    return bytes;
}

TEST(SizedRecord, ShorterStoredDataLeavesTheRestZero)
{
    // Asked for 26 bytes of a record with D = 10: bytes 10-25 are zero.
    const std::string stream = record(10, 10, counting(10)) + "next";
    ByteReader reader(stream);
    std::array<uint8_t, 26> buffer;
    buffer.fill(0xAA);
    const size_t end = ReadSizedRecord(reader, buffer);
    EXPECT_EQ(end, 18u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(buffer[i], i + 1);
    }
    for (size_t i = 10; i < 26; ++i) {
        EXPECT_EQ(buffer[i], 0) << i;
    }
    EXPECT_EQ(reader.position(), end);
    EXPECT_EQ(reader.readBytes(4), "next");
}

TEST(SizedRecord, LongerStoredDataIsSkipped)
{
    // Asked for 8 bytes of a record with D = 12: the last 4 are skipped.
    const std::string stream = record(12, 12, counting(12)) + "next";
    ByteReader reader(stream);
    auto result = ReadSizedRecord(reader, 8);
    EXPECT_EQ(result.data, counting(8));
    EXPECT_EQ(result.end, 20u);
    EXPECT_EQ(reader.position(), 20u);
}

TEST(SizedRecord, VariableTailIsLeftToTheCaller)
{
    ByteWriter writer;
    SizedRecordBuilder builder(writer);
    writer.writeInt32(7);
    builder.endData();
    writer.writeLengthPrefixedString("tail");
    builder.finish();
    writer.writeBytes("next");

    ByteReader reader(writer.bytes());
    auto result = ReadSizedRecord(reader, 4);
    EXPECT_EQ(result.data, std::string("\x07\x00\x00\x00", 4));
    EXPECT_EQ(reader.readLengthPrefixedString(), "tail");
    EXPECT_EQ(reader.position(), result.end);
    EXPECT_EQ(result.end, 8u + 4u + SizedStringLength("tail"));
}

TEST(SizedRecord, WriterWithoutTailAndPlainWriterAgree)
{
    ByteWriter plain;
    writeSizedRecord(plain, "abc");
    ByteWriter built;
    SizedRecordBuilder builder(built);
    built.writeBytes("abc");
    builder.finish();
    EXPECT_EQ(plain.bytes(), built.bytes());
    EXPECT_EQ(plain.bytes(), record(3, 3, "abc"));
}

TEST(SizedRecord, DamagedRecordsAreReadErrorsAndLeaveTheStreamAtTheirStart)
{
    struct Case {
        const char* what;
        std::string stream;
    };
    const Case cases[] = {
        {"empty stream", ""},
        {"head cut after L", std::string("\x04\x00\x00\x00", 4)},
        {"data cut short", record(10, 10, counting(5))},
        {"block length past the stream", record(100, 4, counting(4))},
        {"block length smaller than data", record(2, 4, counting(4))},
        {"negative block length", record(-8, 4, counting(4))},
        {"negative data size", record(4, -1, counting(4))},
        {"huge data size", record(0x7FFFFFFF, 0x7FFFFFFF, counting(4))},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.stream);
        std::array<uint8_t, 8> buffer;
        EXPECT_THROW(ReadSizedRecord(reader, buffer), ShortReadError) << c.what;
        EXPECT_EQ(reader.position(), 0u) << c.what;
    }
}

TEST(SizedRecord, StringLengthCountsThePrefix)
{
    EXPECT_EQ(SizedStringLength(""), 4u);
    EXPECT_EQ(SizedStringLength("Arial"), 9u);
}

} // namespace
} // namespace tevra
