// The toolbar layout file's bytes: the written layout field by field, and damaged files that
// keep what was read before the damage.
#include "editor/app/main/layout/ToolbarLayout.h"

#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace tevra::app {
namespace {

// Eight docked bars in two rows: the tag cycles 0 to 3, top is 0 for bars 0 to 3 and 26 for bars 4
// to 7, and left grows by 100 a bar. For example, bar 5 gets tag 1, top 26, left 503 and width 95.
// Only bar 1 is hidden.
std::array<BarPlacement, kToolBarCount> sampleBars()
{
    std::array<BarPlacement, kToolBarCount> bars{};
    for (int i = 0; i < kToolBarCount; ++i) {
        BarPlacement& bar = bars[static_cast<size_t>(i)];
        bar.tag = i % 4;
        bar.top = 26 * (i / 4);
        bar.left = 100 * i + 3;
        bar.width = 90 + i;
        bar.height = 26;
        bar.visible = i != 1;
    }
    // A floating bar: its screen rectangle, right and bottom in the width and height fields.
    bars[6] = BarPlacement{0, 400, 700, 760, 430, true, true};
    return bars;
}

// Little-endian reads written out here, apart from the reader under test.
int32_t le32(const std::string& bytes, size_t at)
{
    // Each char is cast to uint8_t before widening, so a byte with its high bit set cannot
    // sign-extend into the upper bits. For example, bytes 40 80 FF 00 read as 0x00FF8040.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
}

// Takes the bytes by value and returns a copy with the four bytes at `at` replaced, low byte
// first; `at + 4` must not pass the end.
std::string withInt32(std::string bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        // The cast to uint32_t writes a negative value in two's complement, so -1 becomes FF FF FF
        // FF.
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    }
    return bytes;
}

TEST(ToolbarLayout, WrittenBytesFollowTheLayoutFieldByField)
{
    const auto bars = sampleBars();
    const LayoutSettings settings{false, 0x00FF8040, true};
    const std::string bytes = EncodeToolbarLayout(bars, settings);

    // An 8-byte head (bar count, record size), eight 24-byte records, then two 4-byte words and 12
    // settings bytes: 220 bytes in all.
    ASSERT_EQ(bytes.size(), 8u + 8u * 24u + 8u + 12u);
    EXPECT_EQ(le32(bytes, 0), 8);
    EXPECT_EQ(le32(bytes, 4), 24);
    for (size_t i = 0; i < bars.size(); ++i) {
        const size_t at = 8 + 24 * i;
        // The tag word of a floating bar is expected to be 0.
        EXPECT_EQ(le32(bytes, at), bars[i].floating ? 0 : bars[i].tag) << i;
        EXPECT_EQ(le32(bytes, at + 4), bars[i].top) << i;
        EXPECT_EQ(le32(bytes, at + 8), bars[i].left) << i;
        EXPECT_EQ(le32(bytes, at + 12), bars[i].width) << i;
        EXPECT_EQ(le32(bytes, at + 16), bars[i].height) << i;
        // Bytes 20 and 21 hold the flags; the last two bytes of a record are zero padding.
        EXPECT_EQ(bytes[at + 20], bars[i].floating ? 1 : 0) << i;
        EXPECT_EQ(bytes[at + 21], bars[i].visible ? 1 : 0) << i;
        EXPECT_EQ(bytes[at + 22], 0);
        EXPECT_EQ(bytes[at + 23], 0);
    }
    // The settings block starts at byte 200, right after the eighth record.
    const size_t s = 8 + 8 * 24;
    // The first word is the block's size and the second is the size of the data the reader knows.
    // The damaged cases below change each one separately.
    EXPECT_EQ(le32(bytes, s), 12);
    EXPECT_EQ(le32(bytes, s + 4), 12);
    EXPECT_EQ(bytes[s + 8], 0); // status bar hidden
    EXPECT_EQ(bytes.substr(s + 9, 3), std::string(3, '\0'));
    EXPECT_EQ(le32(bytes, s + 12), 0x00FF8040);
    EXPECT_EQ(bytes[s + 16], 1); // bars fixed
    EXPECT_EQ(bytes.substr(s + 17, 3), std::string(3, '\0'));
}

TEST(ToolbarLayout, ReadingGivesBackWhatWasWritten)
{
    const auto bars = sampleBars();
    const LayoutSettings settings{true, 0x0000FF, false};
    const ToolbarLayout layout = DecodeToolbarLayout(EncodeToolbarLayout(bars, settings));
    ASSERT_EQ(layout.placed.size(), 8u);
    for (size_t i = 0; i < bars.size(); ++i) {
        // The comparison covers every field, including the floating bar's rectangle kept in the
        // width and height fields.
        EXPECT_EQ(layout.placed[i], bars[i]) << i;
    }
    ASSERT_TRUE(layout.settings.has_value());
    EXPECT_EQ(*layout.settings, settings);
}

TEST(ToolbarLayout, DamagedFilesKeepWhatWasReadBeforeTheDamage)
{
    const std::string good = EncodeToolbarLayout(sampleBars(), LayoutSettings{false, 0x123456, true});
    const size_t settingsAt = 8 + 8 * 24;
    struct Case {
        const char* what;
        std::string bytes;
        size_t placed;
        bool settings;
    };
    // A bar count outside 0 to 8, or a record size other than 24, gives no bars at all. A docked
    // tag outside 0 to 3 stops reading at that bar. For example, bar 2's tag set to 4 keeps bars 0
    // and 1. A cut at 8 + 3 * 24 + 10 = 90 bytes keeps three whole records. Settings appear only
    // when the whole block fits: a block size of 1000 against the 20 bytes left gives none, and
    // neither does a data size of 13 in a 12-byte block.
    const Case cases[] = {
        {"empty file", std::string(), 0, false},
        {"only the bar count", good.substr(0, 4), 0, false},
        {"cut after the third bar record", good.substr(0, 8 + 3 * 24), 3, false},
        {"cut inside the fourth bar record", good.substr(0, 8 + 3 * 24 + 10), 3, false},
        {"cut inside the settings words", good.substr(0, settingsAt + 6), 8, false},
        {"cut inside the settings data", good.substr(0, settingsAt + 14), 8, false},
        {"bar count 9", withInt32(good, 0, 9), 0, false},
        {"bar count -1", withInt32(good, 0, -1), 0, false},
        {"bar count 2^31-1", withInt32(good, 0, 0x7FFFFFFF), 0, false},
        {"record size 25", withInt32(good, 4, 25), 0, false},
        {"record size 12", withInt32(good, 4, 12), 0, false},
        {"record size -24", withInt32(good, 4, -24), 0, false},
        {"docked tag 4 on bar 2", withInt32(good, 8 + 2 * 24, 4), 2, false},
        {"docked tag -1 on bar 0", withInt32(good, 8, -1), 0, false},
        {"settings block past the end", withInt32(good, settingsAt, 1000), 8, false},
        {"settings data size above the block", withInt32(good, settingsAt + 4, 13), 8, false},
    };
    for (const Case& c : cases) {
        const ToolbarLayout layout = DecodeToolbarLayout(c.bytes);
        EXPECT_EQ(layout.placed.size(), c.placed) << c.what;
        EXPECT_EQ(layout.settings.has_value(), c.settings) << c.what;
    }
}

TEST(ToolbarLayout, AShorterFileWithItsOwnCountReadsItsBarsAndSettings)
{
    // Three bar records followed by the settings: a file of a version with fewer bars.
    const auto bars = sampleBars();
    const std::string full = EncodeToolbarLayout(bars, LayoutSettings{true, 0x00AA00, true});
    // The head and the first three records are taken with the count rewritten to 3, and the
    // settings block from byte 200 is appended. The reader must therefore find the settings right
    // after the third record, at byte 80.
    std::string three = withInt32(full.substr(0, 8 + 3 * 24), 0, 3) + full.substr(8 + 8 * 24);
    const ToolbarLayout layout = DecodeToolbarLayout(three);
    ASSERT_EQ(layout.placed.size(), 3u);
    EXPECT_EQ(layout.placed[2], bars[2]);
    ASSERT_TRUE(layout.settings.has_value());
    EXPECT_EQ(layout.settings->currentColor, 0x00AA00);
}

TEST(ToolbarLayout, SettingsRecordsOfOtherSizesReadTheirKnownPart)
{
    const std::string good = EncodeToolbarLayout(sampleBars(), LayoutSettings{true, 0x0A0B0C, true});
    const size_t settingsAt = 8 + 8 * 24;
    const std::string head = good.substr(0, settingsAt);

    // Eight data bytes: the fixed flag reads as zero.
    std::string shorter = head + withInt32(withInt32(std::string(8, '\0'), 0, 8), 4, 8);
    // Block and data sizes of 8 followed by a status flag of 1, three padding bytes and the
    // colour. With no byte for the fixed flag, it keeps its default.
    shorter += std::string("\x01\0\0\0", 4) + withInt32(std::string(4, '\0'), 0, 0x0A0B0C);
    ToolbarLayout layout = DecodeToolbarLayout(shorter);
    ASSERT_TRUE(layout.settings.has_value());
    EXPECT_TRUE(layout.settings->statusBarVisible);
    EXPECT_EQ(layout.settings->currentColor, 0x0A0B0C);
    EXPECT_FALSE(layout.settings->barsFixed);

    // Sixteen data bytes: the extra four are skipped.
    std::string longer = head + withInt32(withInt32(std::string(8, '\0'), 0, 16), 4, 16) +
                         good.substr(settingsAt + 8, 12) + std::string("\xFF\xFF\xFF\xFF", 4);
    // Block and data sizes of 16, the 12 known data bytes copied from `good`, then four 0xFF bytes
    // that must not change any field.
    layout = DecodeToolbarLayout(longer);
    ASSERT_TRUE(layout.settings.has_value());
    EXPECT_TRUE(layout.settings->barsFixed);
    EXPECT_EQ(layout.settings->currentColor, 0x0A0B0C);
}

TEST(ToolbarLayout, FileIsReplacedWholeAndAFailedWriteLeavesTheOldOne)
{
    tevra::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "Tevraed.stg";
    const std::string first = EncodeToolbarLayout(sampleBars(), LayoutSettings{true, 1, false});
    ASSERT_TRUE(WriteToolbarLayoutBytes(file, first));
    EXPECT_EQ(ReadToolbarLayoutBytes(file), first);
    const std::string second = EncodeToolbarLayout(sampleBars(), LayoutSettings{false, 2, true});
    // The second write must replace the file entirely, not append to it or merge with the first
    // contents.
    ASSERT_TRUE(WriteToolbarLayoutBytes(file, second));
    EXPECT_EQ(ReadToolbarLayoutBytes(file), second);

    // A directory that cannot take the file: the write fails and nothing is left behind.
    EXPECT_FALSE(WriteToolbarLayoutBytes(dir.path() / "missing" / "Tevraed.stg", first));
    // The failed write to another path leaves the existing file's bytes as the second write left
    // them.
    EXPECT_EQ(ReadToolbarLayoutBytes(file), second);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
    }
    // Exactly one entry: the failed write left no temporary file and no `missing` directory.
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(ReadToolbarLayoutBytes(dir.path() / "missing.stg").has_value());
    // A path naming a directory reads as no value, the same as a missing file.
    EXPECT_FALSE(ReadToolbarLayoutBytes(dir.path()).has_value());
}

} // namespace
} // namespace tevra::app
