// The record writer read back by the test's own decoder: framing, header counts, field
// layout of each record kind and the handle table.
#include "EmfDecoder.h"

#include "platform/emf/EmfRecords.h"

#include <gtest/gtest.h>

namespace tevra::emf {
namespace {

using testing::DecodedFile;
using testing::decodeEmf;

DecodedFile decodeSound(const RecordWriter& writer)
{
    DecodedFile file = decodeEmf(writer.fileBytes());
    for (const std::string& problem : file.problems)
        ADD_FAILURE() << problem;
    return file;
}

TEST(EmfRecords, EmptyPageIsHeaderAndEndOnly)
{
    RecordWriter writer(2480, 3508, 300, 300);
    const DecodedFile file = decodeSound(writer);
    ASSERT_EQ(file.records.size(), 2u);
    EXPECT_EQ(file.records[0].size, 108u);
    EXPECT_EQ(file.records[1].size, 20u);
    EXPECT_EQ(file.bytes.size(), 128u);
    // Empty bounds, a frame of the A4 page in hundredths of a millimetre (2480 px at 300 dpi
    // = 209.97 mm), the reference device in pixels and millimetres.
    EXPECT_EQ(file.i32(8), 0);
    EXPECT_EQ(file.i32(16), -1);
    EXPECT_EQ(file.i32(32), 20997 - 1);
    EXPECT_EQ(file.i32(36), 29701 - 1);
    EXPECT_EQ(file.i32(72), 2480);
    EXPECT_EQ(file.i32(76), 3508);
    EXPECT_EQ(file.i32(80), 210);
    EXPECT_EQ(file.i32(84), 297);
    EXPECT_EQ(file.u32(100), 209973u);
}

TEST(EmfRecords, DescriptionFollowsTheHeaderWithTwoTerminators)
{
    RecordWriter writer(100, 100, 96, 96);
    writer.setDescription(u"Tevraed", u"net");
    const DecodedFile file = decodeSound(writer);
    // "Tevraed\0net\0\0" is 13 units, 26 bytes padded to 28.
    EXPECT_EQ(file.records[0].size, 108u + 28u);
    EXPECT_EQ(file.u32(60), 13u);
    EXPECT_EQ(file.u32(64), 108u);
    EXPECT_EQ(file.utf16Text(file.records[0], 108, 7), "Tevraed");
    EXPECT_EQ(file.utf16Text(file.records[0], 108 + 16, 3), "net");
}

struct RecordCase {
    const char* name;
    void (*write)(RecordWriter&);
    uint32_t type;
    uint32_t size;
    std::vector<std::pair<size_t, int32_t>> fields; // offset in the record, value
};

class EmfRecordLayout : public ::testing::TestWithParam<RecordCase> {};

TEST_P(EmfRecordLayout, FieldsWhereTheFormatPutsThem)
{
    const RecordCase& c = GetParam();
    RecordWriter writer(1000, 1000, 96, 96);
    c.write(writer);
    const DecodedFile file = decodeSound(writer);
    ASSERT_GE(file.records.size(), 3u);
    const auto& record = file.records[file.records.size() - 2];
    EXPECT_EQ(record.type, c.type);
    EXPECT_EQ(record.size, c.size);
    for (const auto& [offset, value] : c.fields)
        EXPECT_EQ(file.signedField(record, offset), value) << c.name << " at " << offset;
}

INSTANTIATE_TEST_SUITE_P(
    Records, EmfRecordLayout,
    ::testing::Values(
        // Colours are 0x00BBGGRR: red 0x12, green 0x34, blue 0x56.
        // Extended pens: handle, four empty bitmap fields, style, width, brush style, colour.
        RecordCase{"wide_pen",
                   [](RecordWriter& w) { w.createPen(PS_DASH, 3, colorRef(0x12, 0x34, 0x56)); },
                   EMR_EXTCREATEPEN,
                   52,
                   {{8, 1}, {12, 0}, {28, 0x10001}, {32, 3}, {36, 0}, {40, 0x563412}, {48, 0}}},
        RecordCase{"thin_pen",
                   [](RecordWriter& w) { w.createPen(PS_SOLID, 0, colorRef(0, 0, 0xFF)); },
                   EMR_EXTCREATEPEN,
                   52,
                   {{28, 0}, {32, 1}, {40, 0xFF0000}}},
        RecordCase{"brush",
                   [](RecordWriter& w) { w.createBrush(BS_HATCHED, colorRef(255, 0, 0), HS_CROSS); },
                   EMR_CREATEBRUSHINDIRECT,
                   24,
                   {{8, 1}, {12, 2}, {16, 0xFF}, {20, 4}}},
        RecordCase{"move",
                   [](RecordWriter& w) {
                       w.moveTo({-5, 7});
                   },
                   EMR_MOVETOEX,
                   16,
                   {{8, -5}, {12, 7}}},
        RecordCase{"line",
                   [](RecordWriter& w) {
                       w.lineTo({40, 50});
                   },
                   EMR_LINETO,
                   16,
                   {{8, 40}, {12, 50}}},
        // Bounds (16 bytes), count, then the points.
        RecordCase{"polyline",
                   [](RecordWriter& w) {
                       w.polyline({{10, 20}, {30, 5}, {-4, 9}});
                   },
                   EMR_POLYLINE,
                   28 + 24,
                   {{8, -4}, {12, 5}, {16, 30}, {20, 20}, {24, 3}, {28, 10}, {32, 20}, {44, -4}, {48, 9}}},
        RecordCase{"polygon",
                   [](RecordWriter& w) {
                       w.polygon({{0, 0}, {10, 0}, {5, 8}});
                   },
                   EMR_POLYGON,
                   28 + 24,
                   {{24, 3}, {44, 5}, {48, 8}}},
        RecordCase{"rectangle",
                   [](RecordWriter& w) {
                       w.rectangle({1, 2, 30, 40});
                   },
                   EMR_RECTANGLE,
                   24,
                   {{8, 1}, {12, 2}, {16, 30}, {20, 40}}},
        RecordCase{"ellipse",
                   [](RecordWriter& w) {
                       w.ellipse({5, 6, 70, 80});
                   },
                   EMR_ELLIPSE,
                   24,
                   {{8, 5}, {12, 6}, {16, 70}, {20, 80}}},
        RecordCase{"select stock",
                   [](RecordWriter& w) { w.selectObject(kStockNullBrush); },
                   EMR_SELECTOBJECT,
                   12,
                   {{8, static_cast<int32_t>(0x80000005)}}},
        RecordCase{"text colour",
                   [](RecordWriter& w) { w.setTextColour(colorRef(1, 2, 3)); },
                   EMR_SETTEXTCOLOR,
                   12,
                   {{8, 0x030201}}},
        RecordCase{"clip",
                   [](RecordWriter& w) {
                       w.intersectClipRect({0, 0, 99, 50});
                   },
                   EMR_INTERSECTCLIPRECT,
                   24,
                   {{16, 99}, {20, 50}}},
        RecordCase{"reset clip", [](RecordWriter& w) { w.resetClip(); }, EMR_EXTSELECTCLIPRGN, 16, {{8, 0}, {12, 5}}},
        RecordCase{"restore", [](RecordWriter& w) { w.restoreDC(); }, EMR_RESTOREDC, 12, {{8, -1}}}),
    [](const ::testing::TestParamInfo<RecordCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(EmfRecords, TextRecordHoldsStringAndAdvancesAtTheirOffsets)
{
    RecordWriter writer(1000, 1000, 96, 96);
    // Five characters: ten bytes of text padded to twelve.
    writer.textOut({100, 200}, u"ТК-12", {10, 11, 5, 9, 9}, {100, 180, 144, 204});
    const DecodedFile file = decodeSound(writer);
    const auto texts = file.ofType(EMR_EXTTEXTOUTW);
    ASSERT_EQ(texts.size(), 1u);
    const auto& r = texts[0];
    EXPECT_EQ(r.size, 76u + 12u + 20u);
    EXPECT_EQ(file.field(r, 24), 1u);        // graphics mode
    EXPECT_EQ(file.signedField(r, 36), 100); // reference point
    EXPECT_EQ(file.signedField(r, 40), 200);
    EXPECT_EQ(file.field(r, 44), 5u); // characters
    const uint32_t offString = file.field(r, 48);
    const uint32_t offDx = file.field(r, 72);
    EXPECT_EQ(offString, 76u);
    EXPECT_EQ(offDx, 88u);
    EXPECT_EQ(file.utf16Text(r, offString, 5), "ТК-12");
    EXPECT_EQ(file.signedField(r, offDx), 10);
    EXPECT_EQ(file.signedField(r, offDx + 16), 9);
    // The header's bounds grew by the text's rectangle.
    EXPECT_EQ(file.i32(8), 100);
    EXPECT_EQ(file.i32(12), 180);
    EXPECT_EQ(file.i32(16), 144);
    EXPECT_EQ(file.i32(20), 204);
}

TEST(EmfRecords, FontRecordHoldsTheLogicalFont)
{
    RecordWriter writer(1000, 1000, 96, 96);
    LogicalFont font;
    font.height = -83;
    font.escapement = 900;
    font.weight = 700;
    font.italic = true;
    font.faceName = u"Arial";
    const uint32_t handle = writer.createFont(font);
    const DecodedFile file = decodeSound(writer);
    const auto fonts = file.ofType(EMR_EXTCREATEFONTINDIRECTW);
    ASSERT_EQ(fonts.size(), 1u);
    const auto& r = fonts[0];
    EXPECT_EQ(r.size, 104u);
    EXPECT_EQ(file.field(r, 8), handle);
    EXPECT_EQ(file.signedField(r, 12), -83);
    EXPECT_EQ(file.signedField(r, 20), 900);
    EXPECT_EQ(file.signedField(r, 24), 900);
    EXPECT_EQ(file.signedField(r, 28), 700);
    EXPECT_EQ(static_cast<unsigned char>(file.bytes[r.offset + 32]), 1u);
    EXPECT_EQ(file.utf16Text(r, 40, 5), "Arial");
    EXPECT_EQ(file.u16(r.offset + 40 + 10), 0u);
}

TEST(EmfRecords, DeletedHandlesAreReusedAndTheTableCountsTheHighest)
{
    RecordWriter writer(100, 100, 96, 96);
    const uint32_t pen = writer.createPen(PS_SOLID, 1, 0);
    const uint32_t brush = writer.createBrush(BS_SOLID, 0, HS_HORIZONTAL);
    EXPECT_EQ(pen, 1u);
    EXPECT_EQ(brush, 2u);
    writer.deleteObject(pen);
    EXPECT_EQ(writer.createPen(PS_SOLID, 2, 0), 1u);
    EXPECT_EQ(writer.createFont(LogicalFont{}), 3u);
    const DecodedFile file = decodeSound(writer);
    EXPECT_EQ(file.u16(56), 4u); // handles 1..3 and the reserved 0
}

TEST(EmfRecords, ImageRecordCarriesABottomUpBitmap)
{
    RecordWriter writer(100, 100, 96, 96);
    // A 2 x 2 image: red, green on the top row; blue, white below.
    writer.stretchImage({10, 10, 30, 30}, 2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    const DecodedFile file = decodeSound(writer);
    const auto images = file.ofType(EMR_STRETCHDIBITS);
    ASSERT_EQ(images.size(), 1u);
    const auto& r = images[0];
    const uint32_t offBits = file.field(r, 56);
    EXPECT_EQ(file.field(r, 52), 40u);                // information header size
    EXPECT_EQ(file.signedField(r, 80 + 8), 2);        // height: positive, bottom-up
    EXPECT_EQ(file.field(r, offBits), 0x0000FFu);     // bottom row first: blue
    EXPECT_EQ(file.field(r, offBits + 8), 0xFF0000u); // then the top row: red
    EXPECT_EQ(r.size, 80u + 40u + 16u);
}

TEST(EmfRecords, ClearStartsANewRecording)
{
    RecordWriter writer(100, 100, 96, 96);
    writer.createPen(PS_SOLID, 1, 0);
    writer.lineTo({5, 5});
    writer.polyline({{0, 0}, {50, 50}});
    writer.clear();
    writer.moveTo({1, 1});
    const DecodedFile file = decodeSound(writer);
    EXPECT_EQ(file.records.size(), 3u);
    EXPECT_EQ(file.u16(56), 1u);
    EXPECT_EQ(file.i32(16), -1); // no bounds: moving draws nothing
}

} // namespace
} // namespace tevra::emf
