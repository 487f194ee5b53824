// The binary settings file: a file written with every group set is read
// back by a decoder written here from the byte layout alone; truncating it
// at each group boundary leaves the later groups at their defaults; lying
// font lengths are read failures.
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace viewer {
namespace {

// The screen size every decode in these tests is given; DefaultsFromGroup hard-codes the window
// defaults it yields (1280 / 4 = 320, 1024 / 4 = 256, 1280 / 2 = 640, 1024 / 2 = 512), so the two
// must change together.
constexpr ScreenSize kScreen{1280, 1024};

// Sets every field away from its default, so a group that is dropped or read from the wrong offset
// cannot pass unnoticed: odd kinds get "Arial", even kinds the Cyrillic name followed by the kind
// digit, with size 8 + k, style k % 16 and colour 0x00102030 + k.
SettingsValues EveryGroupSet()
{
    SettingsValues v;
    for (int k = 0; k < kReportKindCount; ++k) {
        // "Arial" and a Cyrillic name in code page 1251 ("Шрифт").
        v.fonts[k] = ReportFont{k % 2 ? "Arial" : "\xD8\xF0\xE8\xF4\xF2" + std::to_string(k), 8 + k,
                                static_cast<std::uint8_t>(k % 16), 0x00102030 + k};
    }
    v.scaleIndex = {3, 7, 10};
    v.pressure = PressureSwitches{1, 0, 1, 1, 0, 1, 1, 0, 7, 1, 1, 0, 1, 1};
    v.temperature = TemperatureSwitches{1, 1};
    v.speed = SpeedSwitches{1, 1, 0, 1, 0};
    v.objectGridWidth = 420;
    v.wayListWidth = 233;
    v.showWays = 1;
    v.pageLeft = 57;
    // Negative, so the signed 16-bit path is exercised: stored as 0xFFF4 and read back as -12.
    v.pageTop = -12;
    v.landscape = 1;
    // Three entries that differ from the {1000, 20, 0} default and from each other, so an entry
    // shifted by one slot is caught.
    v.resolution = {GraphResolution{300, 15, 3}, GraphResolution{600, 25, 4}, GraphResolution{1200, 9, 5}};
    v.colourPrinting = 1;
    v.mainLeft = 11;
    v.mainTop = 22;
    v.mainWidth = 800;
    v.mainHeight = 600;
    v.mainState = 2;
    return v;
}

// --- A decoder written from the layout, independent of the one under test.

struct Cursor {
    const std::string& bytes;
    std::size_t at = 0;
    // Reads n bytes little-endian and advances the cursor; bytes.at throws std::out_of_range on a
    // short input, so this decoder is only fed whole files.
    std::uint32_t U(int n)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < n; ++i)
            value |= std::uint32_t(std::uint8_t(bytes.at(at + i))) << (8 * i);
        at += n;
        return value;
    }
    // Narrows the unsigned value to its signed width, so 0xFFFFFFFF reads as -1.
    std::int32_t I32() { return static_cast<std::int32_t>(U(4)); }
    std::int16_t I16() { return static_cast<std::int16_t>(U(2)); }
    std::uint8_t B() { return static_cast<std::uint8_t>(U(1)); }
};

// Groups follow the fonts in this order; the four pressure fields read near the end form group 13,
// apart from the other pressure fields of group 3.
SettingsValues DecodeByLayout(const std::string& bytes)
{
    SettingsValues v;
    Cursor c{bytes};
    for (auto& slot : v.fonts) {
        ReportFont f;
        const std::int32_t length = c.I32();
        // Each font is a 4-byte length, the name bytes, a 4-byte size, a 1-byte style and a 4-byte
        // colour, 13 bytes plus the name.
        f.name = bytes.substr(c.at, length);
        c.at += length;
        f.size = c.I32();
        f.style = c.B();
        f.colour = c.I32();
        slot = f;
    }
    for (auto& s : v.scaleIndex)
        s = c.I16();
    auto& p = v.pressure;
    p.N6 = c.B();
    p.NRestrictF = c.B();
    p.NRestrictB = c.B();
    p.NProc_Otm = c.B();
    p.NGeoOtm_5 = c.B();
    p.MenuNapF = c.B();
    p.MenuNapB = c.B();
    p.MenuGeoOtm = c.B();
    p.reserved = c.B();
    p.MenuHeightBuildings = c.B();
    v.temperature.MenuNapF = c.B();
    v.temperature.MenuNapB = c.B();
    auto& s = v.speed;
    s.N6 = c.B();
    s.NRestrictF = c.B();
    s.NRestrictB = c.B();
    s.MenuNapF = c.B();
    s.MenuNapB = c.B();
    v.objectGridWidth = c.I32();
    v.wayListWidth = c.I32();
    v.showWays = c.B();
    v.pageLeft = c.I16();
    v.pageTop = c.I16();
    v.landscape = c.B();
    for (auto& r : v.resolution) {
        r.dotsPerInch = static_cast<std::uint16_t>(c.U(2));
        r.step = c.B();
        r.reserved = c.B();
    }
    v.colourPrinting = c.B();
    v.mainLeft = c.I16();
    v.mainTop = c.I16();
    v.mainWidth = c.I16();
    v.mainHeight = c.I16();
    p.NOtmDiaf = c.B();
    p.NOporojSO = c.B();
    p.NPrTrub = c.B();
    p.NPrMestSys = c.B();
    v.mainState = c.B();
    // Ensures the layout accounts for every byte the encoder wrote.
    EXPECT_EQ(c.at, bytes.size()) << "bytes left over after the last group";
    return v;
}

// Checks the encoder against the independent layout decoder first, then the decoder under test
// against the same values.
TEST(SettingsFile, EveryGroupIsReadBackByALayoutDecoder)
{
    const SettingsValues values = EveryGroupSet();
    const std::string bytes = EncodeSettingsFile(values);
    EXPECT_EQ(DecodeByLayout(bytes), values);
    const SettingsDecodeResult decoded = DecodeSettingsFile(bytes, kScreen);
    EXPECT_FALSE(decoded.fontFailure);
    EXPECT_EQ(decoded.values, values);
}

// The groups before g copied from `from`; g and every later group at the
// defaults a truncated file leaves.
SettingsValues DefaultsFromGroup(const SettingsValues& from, int group)
{
    SettingsValues v; // every field zero
    v.fonts = from.fonts;
    // Group g is kept only when it lies wholly before the cut; fonts are always copied because
    // this helper only models cuts after them.
    auto keep = [&](int g) { return g < group; };
    if (keep(2))
        v.scaleIndex = from.scaleIndex;
    if (keep(3)) {
        v.pressure = from.pressure;
        // These four fields live in group 13, so they stay zero until that group is also kept.
        v.pressure.NOtmDiaf = v.pressure.NOporojSO = v.pressure.NPrTrub = v.pressure.NPrMestSys = 0;
    }
    if (keep(4))
        v.temperature = from.temperature;
    if (keep(5))
        v.speed = from.speed;
    v.objectGridWidth = keep(6) ? from.objectGridWidth : 350;
    v.wayListWidth = keep(6) ? from.wayListWidth : 140;
    if (keep(7))
        v.showWays = from.showWays;
    v.pageLeft = keep(8) ? from.pageLeft : 100;
    v.pageTop = keep(8) ? from.pageTop : 100;
    if (keep(9))
        v.landscape = from.landscape;
    for (int i = 0; i < 3; ++i)
        v.resolution[i] = keep(10) ? from.resolution[i] : GraphResolution{1000, 20, 0};
    if (keep(11))
        v.colourPrinting = from.colourPrinting;
    v.mainLeft = keep(12) ? from.mainLeft : 1280 / 4;
    v.mainTop = keep(12) ? from.mainTop : 1024 / 4;
    v.mainWidth = keep(12) ? from.mainWidth : 1280 / 2;
    v.mainHeight = keep(12) ? from.mainHeight : 1024 / 2;
    if (keep(13)) {
        v.pressure.NOtmDiaf = from.pressure.NOtmDiaf;
        v.pressure.NOporojSO = from.pressure.NOporojSO;
        v.pressure.NPrTrub = from.pressure.NPrTrub;
        v.pressure.NPrMestSys = from.pressure.NPrMestSys;
    }
    if (keep(14))
        v.mainState = from.mainState;
    return v;
}

// Dereferences every font, so all must be set, as EveryGroupSet does.
std::size_t FontsLength(const SettingsValues& v)
{
    std::size_t length = 0;
    for (auto& f : v.fonts)
        length += 4 + f->name.size() + 4 + 1 + 4;
    return length;
}

TEST(SettingsFile, TruncationAtEachGroupBoundaryLeavesTheDefaults)
{
    const SettingsValues values = EveryGroupSet();
    const std::string bytes = EncodeSettingsFile(values);
    // With nine fonts this is 9 × 13 + 5 × 6 + 4 × 5 = 167 bytes, making the whole file 230.
    const std::size_t fonts = FontsLength(values);
    // Where groups 2 to 14 start, and the end of the file.
    const struct {
        int group;
        std::size_t offset;
    } boundaries[] = {
        {2, fonts},       {3, fonts + 6},   {4, fonts + 16},  {5, fonts + 18},  {6, fonts + 23},
        {7, fonts + 31},  {8, fonts + 32},  {9, fonts + 36},  {10, fonts + 37}, {11, fonts + 49},
        {12, fonts + 50}, {13, fonts + 58}, {14, fonts + 62}, {15, fonts + 63},
    };
    // The last boundary must be the file's end, so a change in any group's width fails here before
    // the cuts are checked.
    ASSERT_EQ(bytes.size(), fonts + 63);
    for (const auto& b : boundaries) {
        const SettingsDecodeResult decoded = DecodeSettingsFile(bytes.substr(0, b.offset), kScreen);
        EXPECT_FALSE(decoded.fontFailure) << b.offset;
        // The cut is reported relative to the end of the fonts, matching the offsets in the table.
        EXPECT_EQ(decoded.values, DefaultsFromGroup(values, b.group)) << "cut at " << b.offset - fonts;
    }
}

TEST(SettingsFile, TruncationInsideTheFontsLeavesLaterFontsAbsent)
{
    const SettingsValues values = EveryGroupSet();
    const std::string bytes = EncodeSettingsFile(values);
    std::size_t offset = 0;
    // For each font, cuts at its start, inside its 4-byte length and two bytes into its name; that
    // font and all after it come back absent and every later group takes its default.
    for (int kept = 0; kept < kReportKindCount; ++kept) {
        for (std::size_t cut : {offset, offset + 2, offset + 6}) {
            const SettingsDecodeResult decoded = DecodeSettingsFile(bytes.substr(0, cut), kScreen);
            EXPECT_TRUE(decoded.fontFailure);
            // Even one lost font makes every later group default, since group 2 onward sit after
            // the fonts.
            SettingsValues expected = DefaultsFromGroup(values, 2);
            for (int k = kept; k < kReportKindCount; ++k)
                expected.fonts[k].reset();
            EXPECT_EQ(decoded.values, expected) << "font " << kept << " cut at " << cut;
        }
        // Steps past this font: 4 length bytes, the name, then 9 bytes of size, style and colour.
        offset += 4 + values.fonts[kept]->name.size() + 9;
    }
}

TEST(SettingsFile, TruncationInsideAGroup)
{
    const SettingsValues values = EveryGroupSet();
    const std::string bytes = EncodeSettingsFile(values);
    const std::size_t fonts = FontsLength(values);
    // Half of group 2: the first scale index is kept, the rest stays 0.
    SettingsValues expected = DefaultsFromGroup(values, 2);
    // fonts + 3 holds one whole 16-bit index and half of the next, so only the first index is
    // taken.
    expected.scaleIndex[0] = 3;
    EXPECT_EQ(DecodeSettingsFile(bytes.substr(0, fonts + 3), kScreen).values, expected);
    // Half of group 6: both widths take their defaults.
    EXPECT_EQ(DecodeSettingsFile(bytes.substr(0, fonts + 27), kScreen).values, DefaultsFromGroup(values, 6));
    // In the second resolution entry: the first is kept, the others default.
    expected = DefaultsFromGroup(values, 10);
    expected.resolution[0] = values.resolution[0];
    // Group 10 starts at fonts + 37; six bytes cover the first 4-byte entry and half the second,
    // so only the first entry is kept.
    EXPECT_EQ(DecodeSettingsFile(bytes.substr(0, fonts + 37 + 6), kScreen).values, expected);
}

TEST(SettingsFile, LyingFontLengthIsAReadFailure)
{
    const SettingsValues values = EveryGroupSet();
    // Each length is negative or larger than the 230-byte file, so the name cannot be read.
    for (std::int32_t length : {-1, 1 << 30, 0x7FFFFFFF, 400}) {
        std::string bytes = EncodeSettingsFile(values);
        // Overwrites the first font's length prefix, little-endian; all fonts, including the
        // well-formed later ones, then come back absent.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<char>((static_cast<std::uint32_t>(length) >> (8 * i)) & 0xFF);
        const SettingsDecodeResult decoded = DecodeSettingsFile(bytes, kScreen);
        EXPECT_TRUE(decoded.fontFailure) << length;
        SettingsValues expected = DefaultsFromGroup(values, 2);
        for (auto& f : expected.fonts)
            f.reset();
        EXPECT_EQ(decoded.values, expected) << length;
    }
}

TEST(SettingsFile, EmptyFileGivesFirstStartDefaults)
{
    // An empty file counts as a font failure; the window defaults follow from 1024 × 768: 256,
    // 192, 512 and 384.
    const SettingsDecodeResult decoded = DecodeSettingsFile("", ScreenSize{1024, 768});
    EXPECT_TRUE(decoded.fontFailure);
    const SettingsValues& v = decoded.values;
    for (auto& f : v.fonts)
        EXPECT_FALSE(f.has_value());
    EXPECT_EQ(v.objectGridWidth, 350);
    EXPECT_EQ(v.wayListWidth, 140);
    EXPECT_EQ(v.pageLeft, 100);
    EXPECT_EQ(v.pageTop, 100);
    for (auto& r : v.resolution)
        EXPECT_EQ(r, (GraphResolution{1000, 20, 0}));
    EXPECT_EQ(v.mainLeft, 256);
    EXPECT_EQ(v.mainTop, 192);
    EXPECT_EQ(v.mainWidth, 512);
    EXPECT_EQ(v.mainHeight, 384);
    EXPECT_EQ(v.mainState, 0);
}

} // namespace
} // namespace viewer
