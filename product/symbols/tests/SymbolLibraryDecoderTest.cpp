// Reading library bytes: the written sample reads back field by field, larger records are
// skipped, and damaged files (cut short, lying counts, short records) are refused without
// overrunning, keeping only what was read whole.
#include "SampleLibrary.h"

#include "product/symbols/SymbolLibraryDecoder.h"
#include "product/symbols/SymbolLibraryEncoder.h"
#include "platform/bytes/ByteWriter.h"

#include <gtest/gtest.h>

#include <limits>

namespace tevra::storage {
namespace {

using samples::sampleLibraryFile;

// A file with one network-object symbol whose record size word and record bytes the test gives,
// named "A", without elements, constructions or line types.
std::string oneSymbolFile(int32_t recordSize, const std::string& record)
{
    ByteWriter out;
    out.writeInt32(1);
    out.writeInt32(0);
    out.writeInt32(recordSize);
    out.writeBytes(record);
    out.writeLengthPrefixedString("A");
    out.writeInt32(0); // elements
    out.writeInt32(0); // constructions
    out.writeInt32(0); // line types
    return out.takeBytes();
}

// The 28-byte object record: oriented flag 1, name prefix "TK-".
std::string objectRecord()
{
    std::string record(28, '\0');
    record[4] = 1;
    record[16] = 3;
    record.replace(17, 3, "TK-");
    return record;
}

TEST(SymbolLibraryDecoder, WrittenLibraryReadsBack)
{
    const SymbolLibraryFile sample = sampleLibraryFile();
    SymbolLibraryFile read;
    ASSERT_TRUE(DecodeSymbolLibrary(EncodeSymbolLibrary(sample), read));
    EXPECT_EQ(read, sample);
}

TEST(SymbolLibraryDecoder, RecordSizeLargerThanTheRecordSkipsTheRest)
{
    // Size 40 for an object symbol: 28 bytes read, 12 bytes of other data skipped.
    const std::string file = oneSymbolFile(40, objectRecord() + std::string(12, '\x7F'));
    SymbolLibraryFile read;
    ASSERT_TRUE(DecodeSymbolLibrary(file, read));
    ASSERT_EQ(read.objectSymbols.size(), 1u);
    EXPECT_TRUE(read.objectSymbols[0].oriented);
    EXPECT_EQ(read.objectSymbols[0].namePrefix, "TK-");
    EXPECT_EQ(read.objectSymbols[0].name, "A");
}

TEST(SymbolLibraryDecoder, EveryLargerRecordOfTheWriterIsSkipped)
{
    const SymbolLibraryFile sample = sampleLibraryFile();
    const std::string bytes = EncodeSymbolLibrary(sample, {12});
    // The first object record's size word stands after N1 and N2.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x28\x00\x00\x00", 4));
    SymbolLibraryFile read;
    ASSERT_TRUE(DecodeSymbolLibrary(bytes, read));
    EXPECT_EQ(read, sample);
}

TEST(SymbolLibraryDecoder, BytesAfterTheLastLineTypeAreIgnored)
{
    SymbolLibraryFile read;
    EXPECT_TRUE(DecodeSymbolLibrary(EncodeSymbolLibrary(sampleLibraryFile()) + "tail", read));
    EXPECT_EQ(read.lineTypes.size(), 2u);
}

TEST(SymbolLibraryDecoder, PrefixLengthAboveElevenTakesElevenCharacters)
{
    std::string record = objectRecord();
    record[16] = static_cast<char>(200);
    record.replace(17, 11, "0123456789A");
    SymbolLibraryFile read;
    ASSERT_TRUE(DecodeSymbolLibrary(oneSymbolFile(28, record), read));
    EXPECT_EQ(read.objectSymbols.at(0).namePrefix, "0123456789A");
}

TEST(SymbolLibraryDecoder, FileCutAtEveryOffsetIsRefusedAndKeepsWhatWasReadWhole)
{
    const SymbolLibraryFile sample = sampleLibraryFile();
    const std::string bytes = EncodeSymbolLibrary(sample);
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        SymbolLibraryFile read;
        EXPECT_FALSE(DecodeSymbolLibrary(std::string_view(bytes).substr(0, length), read));
        // Whatever was kept is the beginning of the library, each item whole.
        ASSERT_LE(read.objectSymbols.size(), sample.objectSymbols.size());
        for (size_t i = 0; i < read.objectSymbols.size(); ++i) {
            EXPECT_EQ(read.objectSymbols[i], sample.objectSymbols[i]);
        }
        ASSERT_LE(read.constructionSymbols.size(), sample.constructionSymbols.size());
        for (size_t i = 0; i < read.constructionSymbols.size(); ++i) {
            EXPECT_EQ(read.constructionSymbols[i], sample.constructionSymbols[i]);
        }
        ASSERT_LE(read.lineTypes.size(), sample.lineTypes.size());
        for (size_t i = 0; i < read.lineTypes.size(); ++i) {
            EXPECT_EQ(read.lineTypes[i], sample.lineTypes[i]);
        }
        if (!read.constructionSymbols.empty() || !read.lineTypes.empty()) {
            EXPECT_EQ(read.objectSymbols.size(), sample.objectSymbols.size());
        }
    }
}

TEST(SymbolLibraryDecoder, FailureKeepsTheSymbolsBeforeTheFault)
{
    const std::string bytes = EncodeSymbolLibrary(sampleLibraryFile());
    SymbolLibraryFile read;
    ASSERT_FALSE(DecodeSymbolLibrary(std::string_view(bytes).substr(0, bytes.size() - 1), read));
    EXPECT_EQ(read.networkObjectCount, 2);
    EXPECT_EQ(read.inLineObjectCount, 1);
    EXPECT_EQ(read.objectSymbols.size(), 3u);
    EXPECT_EQ(read.constructionSymbols.size(), 1u);
    EXPECT_EQ(read.lineTypes.size(), 1u);
}

// A damaged library: the bytes of the sample with an int32 replaced at a position.
struct DamageCase {
    const char* what;
    size_t at; // byte offset of the int32 in the sample's bytes
    int32_t value;
};

class DamagedLibrary : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLibrary, IsRefused)
{
    std::string bytes = EncodeSymbolLibrary(sampleLibraryFile());
    ByteWriter value;
    value.writeInt32(GetParam().value);
    ASSERT_LE(GetParam().at + 4, bytes.size());
    bytes.replace(GetParam().at, 4, value.bytes());
    SymbolLibraryFile read;
    EXPECT_FALSE(DecodeSymbolLibrary(bytes, read));
}

// Offsets in the sample: 0 N1, 4 N2, 8 size of symbol 0's record, 40 its name's length, 52 its
// element count, 56 size of its first element record, 92 that element's point count.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLibrary,
    ::testing::Values(DamageCase{"negative N1", 0, -1}, DamageCase{"absurd N1", 0, kMaxInt},
                      DamageCase{"negative N2", 4, kMinInt}, DamageCase{"N1 past the file", 0, 100},
                      DamageCase{"record size below 28", 8, 27}, DamageCase{"negative record size", 8, -28},
                      DamageCase{"record size past the file", 8, kMaxInt}, DamageCase{"negative name length", 40, -1},
                      DamageCase{"absurd name length", 40, kMaxInt}, DamageCase{"absurd element count", 52, kMaxInt},
                      DamageCase{"negative element count", 52, -1}, DamageCase{"element record below 32", 56, 31},
                      DamageCase{"absurd point count", 92, 1 << 29}, DamageCase{"negative point count", 92, -2}),
    [](const ::testing::TestParamInfo<DamageCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            if (c == ' ') {
                c = '_';
            }
        }
        return name;
    });

// The line type part of a file without object and construction symbols.
std::string lineTypeFile(int32_t elementCount, int32_t elementSize, const std::string& elements)
{
    ByteWriter out;
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(0); // constructions
    out.writeInt32(1); // line types
    out.writeInt32(8);
    out.writeZeros(8);
    out.writeLengthPrefixedString("L");
    out.writeInt32(elementCount);
    out.writeInt32(elementSize);
    out.writeBytes(elements);
    return out.takeBytes();
}

std::string lineElement(int32_t symbol, double position, uint8_t placement)
{
    ByteWriter out;
    out.writeInt32(symbol);
    out.writeZeros(4);
    out.writeFloat64(position);
    out.writeUInt8(placement);
    out.writeZeros(7);
    return out.takeBytes();
}

TEST(SymbolLibraryDecoder, LineElementsOfAnySizeFromTwentyFourBytes)
{
    SymbolLibraryFile read;
    ASSERT_TRUE(DecodeSymbolLibrary(lineTypeFile(1, 32, lineElement(9, 0.5, 1) + std::string(8, 'x')), read));
    ASSERT_EQ(read.lineTypes.at(0).elements.size(), 1u);
    EXPECT_EQ(read.lineTypes[0].elements[0], (LineTypeElement{9, 0.5, LinePlacement::MiddleSegment}));

    EXPECT_FALSE(DecodeSymbolLibrary(lineTypeFile(1, 23, lineElement(9, 0.5, 1).substr(0, 23)), read));
    EXPECT_FALSE(DecodeSymbolLibrary(lineTypeFile(kMaxInt, kMaxInt, lineElement(9, 0.5, 1)), read));
    EXPECT_FALSE(DecodeSymbolLibrary(lineTypeFile(-1, 24, ""), read));
    EXPECT_FALSE(
        DecodeSymbolLibrary(lineTypeFile(1, 24, lineElement(9, std::numeric_limits<double>::quiet_NaN(), 1)), read));
}

} // namespace
} // namespace tevra::storage
