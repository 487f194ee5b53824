// Reading bodies of versions "00001" and "00002": single old records mapped field by field, and a
// whole scheme written in the old layout that reads into the same scheme the current writer
// stores, byte for byte.
#include "OldLayoutWriter.h"

#include "editor/exchange/schemefile/SchemeConverter.h"
#include "editor/exchange/schemefile/SchemeFileHead.h"
#include "editor/exchange/schemefile/SchemeStreamVersion.h"

#include "editor/common/SilentAbort.h"
#include "editor/model/testsupport/ObjectScheme.h"
#include "editor/model/testsupport/TextTestSupport.h"
#include "editor/model/fragments/StandardEntityFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevra::exchange {
namespace {

using namespace tevra::exchange::testing;
using namespace tevra::model;
using namespace tevra::model::testing;

// Sets the process-wide stream version for one scope and restores the current version on exit, so
// a test that changes it does not affect later tests.
struct StreamVersionScope {
    explicit StreamVersionScope(std::string_view version) { SetSchemeStreamVersion(version); }
    ~StreamVersionScope() { SetSchemeStreamVersion(SchemeFileVersion); }
};

TEST(SchemeConverter, OnlyTheOlderVersionsGetAConverter)
{
    for (const char* version : {"00001", "00002"}) {
        StreamVersionScope scope(version);
        EXPECT_NE(CreateSchemeConverter(), nullptr) << version;
    }
    // The current version, an unknown later one and an empty text each give no converter.
    for (const char* version : {"00003", "00004", ""}) {
        StreamVersionScope scope(version);
        EXPECT_EQ(CreateSchemeConverter(), nullptr) << version;
    }
}

TEST(SchemeConverter, EntityRecordTakesItsPerKindByteByKind)
{
    DEntityParams old;
    old.EntityID = 20261214123456789;
    old.layer = 4;
    old.kind = 3;
    old.perKindByte = 5;
    old.penColour = 0x00FF0000;
    old.fillColour = 0x0000FFFF;
    // A negative coordinate and one beyond 16 bits show that vertices are read as full signed
    // int32 values.
    old.vertices = {{-10, 20}, {30000, -40000}};
    // For kind 7 the writer puts 0x77 in byte 11 and the real value in byte 48. Reading 5 back for
    // both kinds shows the converter picks the byte by kind.
    for (uint8_t kind : {uint8_t{3}, uint8_t{7}}) {
        old.kind = kind;
        ByteWriter out;
        writeOldEntityParams(out, old);
        // Bytes after the record show that the reader stops exactly at record.end, neither short
        // of it nor past it.
        out.writeBytes("NEXT");
        ByteReader in(out.bytes());
        DEntityParams read;
        DConvert0001().ReadEntityParams(in, read);
        EXPECT_EQ(read.EntityID, old.EntityID);
        EXPECT_EQ(read.layer, 4);
        EXPECT_EQ(read.kind, kind);
        // kind 7 keeps its construction symbol in byte 48; byte 11 holds something else
        EXPECT_EQ(read.perKindByte, 5) << int(kind);
        EXPECT_EQ(read.penColour, old.penColour);
        EXPECT_EQ(read.fillColour, old.fillColour);
        EXPECT_EQ(read.vertices, old.vertices);
        EXPECT_EQ(in.readBytes(4), "NEXT");
    }
}

TEST(SchemeConverter, ObjectRecordSignAndAngle)
{
    struct Case {
        int8_t subtype;
        float angle;
    };
    // The cases cover a positive subtype, negative ones and zero, with angles that are exact in
    // float.
    for (const Case c : {Case{3, 0.0f}, Case{-3, 1.25f}, Case{-8, -3.1415927f}, Case{0, 0.5f}}) {
        ByteWriter out;
        writeOldObjectParams(out, c.subtype, c.angle);
        ByteReader in(out.bytes());
        DObjectParams read;
        DConvert0001().ReadObjectParams(in, read);
        // sign byte 0 means negative: magnitude 3 with sign byte 0 is -3; magnitude 0 stays 0
        EXPECT_EQ(read.subtype, c.subtype);
        // Exact equality holds because float to double to 80-bit and back loses nothing for these
        // values.
        EXPECT_EQ(read.angle, c.angle);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(SchemeConverter, TextRecordWithPooledFaceAndLines)
{
    DTextParams old;
    old.anchor = 5;
    old.alignment = 2;
    old.style = 3;
    old.angle = -450;
    old.height = 24;
    old.referenceScale = 0.125f;
    old.face = "Arial Cyr";
    // One line with non-ASCII ANSI bytes and one empty line check that the lengths, not
    // terminators, bound each text.
    old.lines = {"\xd2\xca-1", "", "line three"};
    ByteWriter out;
    writeOldTextParams(out, old);
    ByteReader in(out.bytes());
    DTextParams read;
    DConvert0001().ReadTextParams(in, read);
    EXPECT_EQ(read.anchor, 5);
    EXPECT_EQ(read.alignment, 2);
    EXPECT_EQ(read.style, 3);
    EXPECT_EQ(read.angle, -450);
    EXPECT_EQ(read.height, 24);
    EXPECT_EQ(read.referenceScale, 0.125f);
    EXPECT_EQ(read.face, "ARIAL CYR");
    EXPECT_EQ(read.lines, old.lines);
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(SchemeConverter, PlacementRecord)
{
    ByteWriter out;
    writeOldPlacement(out, {2, 0.375f});
    ByteReader in(out.bytes());
    DInLinePlacement read;
    DConvert0001().ReadInLinePlacement(in, read);
    EXPECT_EQ(read.segment, 2);
    EXPECT_EQ(read.position, 0.375f);
}

TEST(SchemeConverter, DamagedOldRecordsAreRefused)
{
    DTextParams text;
    text.face = "ARIAL";
    text.lines = {"a", "b"};
    ByteWriter out;
    writeOldTextParams(out, text);
    std::string bytes = out.bytes();
    // The offset skips 8 bytes of sizes, the 40-byte fixed part, the face's 4-byte length and
    // "ARIAL", landing on the line count's low byte. The count becomes 127 against a 10-byte tail
    // that admits at most 2.
    bytes[8 + 40 + 4 + 5] = '\x7F'; // line count far beyond the record
    ByteReader in(bytes);
    DTextParams read;
    EXPECT_THROW(DConvert0001().ReadTextParams(in, read), SilentAbort);

    ByteWriter placement;
    writeOldPlacement(placement, {0, 0.5f});
    std::string huge = placement.bytes();
    const double tooBig = 1e300;
    // Eight bytes of sizes plus offset 8 of the fixed part is the position real; 1e300 does not
    // fit a float.
    std::memcpy(huge.data() + 8 + 8, &tooBig, 8);
    ByteReader hugeIn(huge);
    DInLinePlacement readPlacement;
    EXPECT_THROW(DConvert0001().ReadInLinePlacement(hugeIn, readPlacement), SilentAbort);
}

// A scheme of objects, an object on a polyline and a text, written in the old layout and read as
// version 00001, is the scheme the current writer stores.
TEST(SchemeConverter, AnOldBodyReadsIntoTheSameScheme)
{
    SymbolHost<> host(1024, 768);
    std::unique_ptr<DShape> shape = buildObjectScheme(host);
    RegisterTextClasses(StandardEntityFactory());
    DTextParams text = textParams(*shape, {"\xd2\xca-1", "second line"}, 20, 4, 300);
    shape->addEntity(makeText(*shape, {1000, -2000}, text));
    // The layers are packed before both writes, so the current and old bodies describe the same
    // stored layout.
    shape->packLayers();

    ByteWriter current;
    shape->saveToStream(current);
    const std::string old = oldBody(*shape);
    // This guards against a trivial pass: the old layout must really differ from the current
    // bytes.
    ASSERT_NE(old, current.bytes());

    // The version is set only now, after the current writer has run, and is restored when the test
    // ends.
    StreamVersionScope scope("00001");
    const std::unique_ptr<IConverter> converter = CreateSchemeConverter();
    ByteReader in(old);
    std::unique_ptr<DShape> read =
        DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0), converter.get());
    // Every old byte is consumed; a leftover would mean some record size or count was misread.
    EXPECT_EQ(in.remaining(), 0u);
    ByteWriter again;
    read->saveToStream(again);
    // Saving the scheme read from the old body reproduces the current writer's bytes, which checks
    // every converted field at once.
    EXPECT_EQ(again.bytes(), current.bytes());
}

} // namespace
} // namespace tevra::exchange
