// Little-endian reads, and reads past the end that must fail cleanly.
#include "platform/bytes/ByteReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tevra {
namespace {

TEST(ByteReader, ReadsLittleEndianIntegersOfEveryWidth)
{
    const std::string data("\xFE"
                           "\x34\x12"
                           "\xFF\xFF"
                           "\x78\x56\x34\x12"
                           "\x00\x00\x00\x80"
                           "\x08\x07\x06\x05\x04\x03\x02\x01"
                           "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
                           1 + 2 + 2 + 4 + 4 + 8 + 8);
    ByteReader reader(data);
    EXPECT_EQ(reader.readInt8(), -2);
    EXPECT_EQ(reader.readUInt16(), 0x1234);
    EXPECT_EQ(reader.readInt16(), -1);
    EXPECT_EQ(reader.readUInt32(), 0x12345678u);
    EXPECT_EQ(reader.readInt32(), INT32_MIN);
    EXPECT_EQ(reader.readUInt64(), 0x0102030405060708u);
    EXPECT_EQ(reader.readInt64(), -1);
    EXPECT_EQ(reader.remaining(), 0u);
}

TEST(ByteReader, ReadsIeeeFloats)
{
    // 1.5f = 0x3FC00000, -2.25 = 0xC002000000000000
    const std::string data("\x00\x00\xC0\x3F"
                           "\x00\x00\x00\x00\x00\x00\x02\xC0",
                           12);
    ByteReader reader(data);
    EXPECT_EQ(reader.readFloat32(), 1.5f);
    EXPECT_EQ(reader.readFloat64(), -2.25);
}

TEST(ByteReader, LengthPrefixedStringAndBytes)
{
    const std::string data("\x03\x00\x00\x00"
                           "abc"
                           "xy",
                           9);
    ByteReader reader(data);
    EXPECT_EQ(reader.readLengthPrefixedString(), "abc");
    EXPECT_EQ(reader.readBytes(2), "xy");
}

// Every read that does not fit throws ShortReadError and consumes nothing.
TEST(ByteReader, ReadsPastTheEndFailAndLeaveThePositionAlone)
{
    const std::string data("\x01\x02\x03", 3);
    const std::vector<std::pair<const char*, std::function<void(ByteReader&)>>> reads = {
        {"int32", [](ByteReader& r) { r.readInt32(); }},
        {"uint64", [](ByteReader& r) { r.readUInt64(); }},
        {"float32", [](ByteReader& r) { r.readFloat32(); }},
        {"float64", [](ByteReader& r) { r.readFloat64(); }},
        {"extended", [](ByteReader& r) { r.readExtended80(); }},
        {"bytes", [](ByteReader& r) { r.readBytes(3); }},
        {"skip", [](ByteReader& r) { r.skip(3); }},
        {"seek", [](ByteReader& r) { r.seek(4); }},
    };
    for (const auto& [what, read] : reads) {
        ByteReader reader(data);
        reader.readUInt8();
        EXPECT_THROW(read(reader), ShortReadError) << what;
        EXPECT_EQ(reader.position(), 1u) << what;
    }
}

TEST(ByteReader, LyingTextLengthsAreErrors)
{
    struct Case {
        const char* what;
        std::string data;
    };
    const Case cases[] = {
        {"negative length", std::string("\xFF\xFF\xFF\xFF"
                                        "abc",
                                        7)},
        {"length beyond the data", std::string("\x04\x00\x00\x00"
                                               "abc",
                                               7)},
        {"huge length", std::string("\xFF\xFF\xFF\x7F"
                                    "abc",
                                    7)},
        {"length itself cut short", std::string("\x01\x00", 2)},
    };
    for (const auto& c : cases) {
        ByteReader reader(c.data);
        EXPECT_THROW(reader.readLengthPrefixedString(), ShortReadError) << c.what;
        EXPECT_EQ(reader.position(), 0u) << c.what;
    }
}

TEST(ByteReader, SeekToTheEndIsAllowedAndSpanConstructorWorks)
{
    const std::vector<uint8_t> data = {1, 0, 2, 0};
    ByteReader reader{std::span<const uint8_t>(data)};
    reader.seek(4);
    EXPECT_EQ(reader.remaining(), 0u);
    reader.seek(2);
    EXPECT_EQ(reader.readUInt16(), 2);
    EXPECT_EQ(reader.size(), 4u);
}

} // namespace
} // namespace tevra
