// The record reader as the editor calls it: the edge cases of shorter and
// longer stored records.
#include "editor/common/StreamRecords.h"

#include <gtest/gtest.h>

#include <array>

namespace tevra {
namespace {

TEST(StreamRecords, ShorterAndLongerRecordsAndTheTextLength)
{
    ByteWriter writer;
    writeSizedRecord(writer, std::string(10, '\x11'));
    writeSizedRecord(writer, std::string(12, '\x22'));
    ByteReader reader(writer.bytes());

    std::array<uint8_t, 26> wide;
    wide.fill(0xFF);
    const size_t firstEnd = ReadSizedRecord(reader, wide);
    for (size_t i = 0; i < wide.size(); ++i) {
        EXPECT_EQ(wide[i], i < 10 ? 0x11 : 0) << i;
    }
    reader.seek(firstEnd);

    std::array<uint8_t, 8> narrow;
    const size_t secondEnd = ReadSizedRecord(reader, narrow);
    EXPECT_EQ(narrow, (std::array<uint8_t, 8>{0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22}));
    EXPECT_EQ(reader.position(), writer.bytes().size());
    EXPECT_EQ(secondEnd, writer.bytes().size());

    EXPECT_EQ(SizedStringLength("Times New Roman"), 19u);
}

} // namespace
} // namespace tevra
