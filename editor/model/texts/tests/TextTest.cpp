// Texts and captions: the font at the document's scale, the frame layout, visibility and hit
// test, the placement of a caption on its pipe and the stored records.
#include "editor/model/testsupport/TextTestSupport.h"
#include "editor/model/testsupport/CaptionTestHost.h"

#include "editor/model/document/Layer.h"
#include "editor/model/core/NullCanvas.h"
#include "editor/common/SilentAbort.h"
#include "editor/model/texts/TextEditing.h"
#include "editor/model/texts/TextFont.h"
#include "platform/bytes/ByteReader.h"
#include "platform/bytes/ByteWriter.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tevra::model::testing {
namespace {

// Each test gets its own shape on an 800 x 600 caption host; SetUp registers the text entity kinds
// before creating the shape, and TearDown switches the registration back to the one from
// registerTestEntities.
class Texts : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerTextTestEntities();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    CaptionTestHost host{800, 600};
    std::unique_ptr<DShape> shape;
};

TEST(TextFont, HeightEscapementAndCap)
{
    struct Case {
        int16_t height;
        int16_t angle;
        float reference;
        double scale;
        double lineFactor;
        int32_t fontHeight;
        int32_t escapement;
    };
    // The font height is the stored height times the scale divided by the reference scale, rounded
    // half to even: 16 x 1 / 2 = 8, 10 x 1.5 / 0.5 = 30, and 5 x 2 / 4 = 2.5 gives 2. A reference
    // of 0 leaves the height as stored. The height is capped at 300 x lineFactor, so 400 becomes
    // 300, and 1300 at a factor of 4 becomes 1200. An unturned font of 16 pixels or more gets an
    // escapement of 1, a smaller one gets 0.
    const Case cases[] = {
        {16, 0, 1.0f, 1.0, 1.0, 16, 1},                                         // unturned and 16 pixels: a slight turn
        {15, 0, 1.0f, 1.0, 1.0, 15, 0},     {16, 450, 1.0f, 1.0, 1.0, 16, 450}, // a turned text keeps its angle
        {16, 0, 2.0f, 1.0, 1.0, 8, 0},                                      // half the reference scale: half the height
        {10, 0, 0.5f, 1.5, 1.0, 30, 1},                                     // scaled up past 16
        {400, 0, 1.0f, 1.0, 1.0, 300, 1},                                   // capped on screen
        {1300, 0, 1.0f, 1.0, 4.0, 1200, 1},                                 // printing at a ratio of 4
        {1000, 0, 1.0f, 1.0, 4.0, 1000, 1}, {20, 0, 0.0f, 2.0, 1.0, 20, 1}, // no reference scale: the height as stored
        {5, 0, 4.0f, 2.0, 1.0, 2, 0},                                       // 2.5 rounds to the even 2
    };
    for (const Case& c : cases) {
        DTextParams text;
        text.height = c.height;
        text.angle = c.angle;
        text.referenceScale = c.reference;
        // Bold and underline are set in every row, so each case also checks weight 700, underline
        // on and italic off.
        text.style = kTextBold | kTextUnderline;
        const FontState font = TextFont(text, c.scale, c.lineFactor);
        EXPECT_EQ(font.height, c.fontHeight) << c.height << " at " << c.scale;
        EXPECT_EQ(font.escapement, c.escapement) << c.height << " at " << c.scale;
        EXPECT_EQ(font.weight, 700);
        EXPECT_TRUE(font.underline);
        EXPECT_FALSE(font.italic);
    }
}

// The fixed-pitch canvas: cells 6 pixels wide for a 10-pixel font.
DTextLayout layOut(std::vector<std::string> lines, uint8_t anchor, int16_t angle = 0, uint8_t style = 0)
{
    // Only the font height is set on the NullCanvas, and every frame size expected below is worked
    // out for this 10-pixel font.
    NullCanvas canvas;
    canvas.font.height = 10;
    DTextParams text;
    text.lines = std::move(lines);
    text.anchor = anchor;
    text.angle = angle;
    text.style = style;
    return LayOutText(text, canvas);
}

using Corners = std::array<PixelPoint, 4>;

TEST(TextLayout, FrameByAnchor)
{
    // W = 18 ("abc") + round(0.6) = 19, frame width 19 + 6 = 25, H = 2 x 10 = 20.
    struct Case {
        uint8_t anchor;
        Corners corners;
    };
    // Corners run top-left, bottom-left, bottom-right, top-right in screen pixels, with y downward
    // and relative to the vertex. Anchor 0 hangs the frame right and down from the vertex, 2 right
    // and up, 8 left and up, and 6 left and down. Anchor 4 puts the vertex 9 pixels in from the
    // left edge, at half the 20-pixel height.
    const Case cases[] = {
        {0, {PixelPoint{0, 0}, {0, 20}, {25, 20}, {25, 0}}},
        {2, {PixelPoint{0, -20}, {0, 0}, {25, 0}, {25, -20}}},
        {4, {PixelPoint{-9, -10}, {-9, 10}, {16, 10}, {16, -10}}},
        {8, {PixelPoint{-25, -20}, {-25, 0}, {0, 0}, {0, -20}}},
        {6, {PixelPoint{-25, 0}, {-25, 20}, {0, 20}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const DTextLayout layout = layOut({"ab", "abc"}, c.anchor);
        EXPECT_EQ(layout.corners, c.corners) << "anchor " << int{c.anchor};
        // widestLine is the index of the longest line, "abc", whatever the anchor.
        EXPECT_EQ(layout.widestLine, 1);
    }
}

TEST(TextLayout, UnderlineNoLinesAndTurn)
{
    // Underline adds a tenth of the font height, rounded, to the frame's height.
    EXPECT_EQ(layOut({"ab"}, 0, 0, kTextUnderline).corners[1], (PixelPoint{0, 11})) << "10 + round(1.0)";
    // With no lines the frame has no height, and widestLine is -1 rather than 0, so it cannot be
    // taken as a line index.
    const DTextLayout empty = layOut({}, 0);
    EXPECT_EQ(empty.corners[1].y, 0) << "no lines: zero height";
    EXPECT_EQ(empty.widestLine, -1);
    // A quarter turn counter-clockwise on screen: right becomes up, down becomes right.
    const DTextLayout turned = layOut({"ab", "abc"}, 0, 900);
    EXPECT_EQ(turned.corners, (Corners{PixelPoint{0, 0}, {20, 0}, {20, -25}, {0, -25}}));
}

TEST(TextLayout, AHugeFontsFrameSaturatesAtTheIntegerRange)
{
    // The least 32-bit font height: "W" is 1 288 490 188 pixels wide, "WW" and the line height
    // already saturate at INT32_MAX, and the tenth of "W" and the margins come on top of them.
    // One "W" a line: 1 288 490 188 + 128 849 019 + 2 x 3 pixels wide, two lines too high.
    constexpr int32_t kMax = INT32_MAX;
    // 1 288 490 188 + 128 849 019 + 6 = 1 417 339 213. One "W" a line stays under INT32_MAX in
    // width, while the two underlined lines saturate the height.
    constexpr int32_t kOneW = 1417339213;
    struct Case {
        std::vector<std::string> lines;
        uint8_t anchor;
        uint8_t style;
        Corners corners;
    };
    // With anchors 8 and 6 the far edge is -INT32_MAX, not INT32_MIN: a saturated extent negated
    // stays in the int32 range.
    const Case cases[] = {
        {{"WW"}, 0, 0, {PixelPoint{0, 0}, {0, kMax}, {kMax, kMax}, {kMax, 0}}},
        {{"W", "W"}, 0, kTextUnderline, {PixelPoint{0, 0}, {0, kMax}, {kOneW, kMax}, {kOneW, 0}}},
        {{"WW"}, 8, 0, {PixelPoint{-kMax, -kMax}, {-kMax, 0}, {0, 0}, {0, -kMax}}},
        {{"W", "WW"}, 6, 0, {PixelPoint{-kMax, 0}, {-kMax, kMax}, {0, kMax}, {0, 0}}},
    };
    for (const Case& c : cases) {
        NullCanvas canvas;
        canvas.font.height = INT32_MIN;
        DTextParams text;
        text.lines = c.lines;
        text.anchor = c.anchor;
        text.style = c.style;
        EXPECT_EQ(LayOutText(text, canvas).corners, c.corners) << c.lines.size() << " lines, anchor " << int{c.anchor};
    }
}

TEST(TextLayout, FrameContainsByCrossings)
{
    // (0, 0) and (4, 5) have |x| + |y| of 0 and 9, inside the diamond whose points lie 10 pixels
    // out. (8, 8) at 16 and (11, 0) at 11 lie outside.
    const Corners diamond{PixelPoint{0, -10}, {-10, 0}, {0, 10}, {10, 0}};
    EXPECT_TRUE(FrameContains(diamond, {0, 0}));
    EXPECT_TRUE(FrameContains(diamond, {4, 5}));
    EXPECT_FALSE(FrameContains(diamond, {8, 8}));
    EXPECT_FALSE(FrameContains(diamond, {11, 0}));
}

TEST_F(Texts, ThreePixelTextIsInvisibleAndNotHitFourIsVisible)
{
    // Height 3 is invisible: the text is not drawable, is not hit even on its own vertex, and its
    // screen rectangle has no width. Height 4 has all three.
    for (int16_t height : {3, 4}) {
        auto text = makeText(*shape, {0, 0}, textParams(*shape, {"ТК"}, height));
        const bool visible = height > 3;
        EXPECT_EQ(text->testState(kStateDrawable), visible) << height;
        EXPECT_EQ(text->hitTest(*shape, {0, 0}), visible) << height;
        EXPECT_EQ(text->screenRect().right > text->screenRect().left, visible) << height;
    }
}

TEST_F(Texts, HitInsideTheTurnedFrameOnly)
{
    // 16-pixel cells 9 wide: "abcd" is 36 + round(0.9) = 37 wide, frame 43 x 16, turned a
    // quarter: it stands above the vertex, 16 wide and 43 high.
    auto text = makeText(*shape, {0, 0}, textParams(*shape, {"abcd"}, 16, 0, 900));
    // v is the vertex in screen pixels, and hits tests a point offset from it in pixels. Screen y
    // grows downward, so a negative dy is above the vertex.
    const PixelPoint v = shape->WorldToScreen({0, 0});
    const auto hits = [&](int dx, int dy) { return text->hitTest(*shape, shape->ScreenToWorld({v.x + dx, v.y + dy})); };
    // (8, -30) lies inside the 16 x 43 frame standing above the vertex.
    EXPECT_TRUE(hits(8, -30));
    EXPECT_TRUE(hits(-2, 2)) << "within 3 pixels of the vertex";
    EXPECT_FALSE(hits(30, -8)) << "where the unturned frame would be";
    // (8, 10) is below the vertex, past the 3-pixel tolerance, where neither frame lies.
    EXPECT_FALSE(hits(8, 10));
}

TEST(ResTextLeader, SideAndOrderByAnchor)
{
    // Corner indices follow the frame's order: 0 top-left, 1 bottom-left, 2 bottom-right, 3
    // top-right. The first corner is the one on the vertex for that anchor: 0 top-left, 2
    // bottom-left, 6 top-right, 8 bottom-right. The centred anchor 4 uses the left side from the
    // top.
    EXPECT_EQ(DResText::LeaderCorners(0), (std::pair{0, 1}));
    EXPECT_EQ(DResText::LeaderCorners(2), (std::pair{1, 0}));
    EXPECT_EQ(DResText::LeaderCorners(4), (std::pair{0, 1}));
    EXPECT_EQ(DResText::LeaderCorners(6), (std::pair{3, 2}));
    EXPECT_EQ(DResText::LeaderCorners(8), (std::pair{2, 3})) << "bottom-right first, then up the right side";
}

TEST_F(Texts, CaptionOnPipePlacement)
{
    // An open pipe of two segments: from (0,0) to (10000,0), then on up to (10000,20000).
    auto pipe =
        makeEntity<TestPolyline>(*shape, makeParams(kKindPipe, {{0, 0}, {10000, 0}, {10000, 20000}}), kKindPipe);
    auto caption = makeText<DInLineResText>(*shape, {0, 0}, textParams(*shape, {"1"}), kKindInLineResText);
    struct Case {
        int16_t segment;
        float position;
        int16_t correctedSegment;
        WorldPoint anchor;
    };
    // A placement is a segment index and a fraction along it, so segment 0 at 0.5 is (5000,0). A
    // fraction outside 0..1 is held to the segment's ends: 1.4 on segment 0 and -0.5 on segment 1
    // both land on (10000,0). A segment below 0 becomes 0, and one past the last segment becomes
    // the last, 1, whose middle is (10000,10000).
    const Case cases[] = {
        {0, 0.5f, 0, {5000, 0}},      {0, 1.4f, 0, {10000, 0}}, // past the end: drawn at the end point
        {1, -0.5f, 1, {10000, 0}},    {-3, 0.25f, 0, {2500, 0}},
        {2, 0.5f, 1, {10000, 10000}}, // the last vertex of an open owner: its last segment
        {9, 0.5f, 1, {10000, 10000}},
    };
    for (const Case& c : cases) {
        // The placement is set before attachToOwner, which computes the anchor point from it and
        // corrects the segment in place.
        caption->placement() = {c.segment, c.position};
        caption->attachToOwner(*shape, *pipe);
        EXPECT_EQ(caption->anchorPoint(), c.anchor) << c.segment << " " << c.position;
        EXPECT_EQ(caption->placement().segment, c.correctedSegment);
        // Only the segment is corrected; the fraction is kept even when the drawn point was
        // clamped.
        EXPECT_EQ(caption->placement().position, c.position) << "the stored position stays";
    }
}

TEST_F(Texts, RecordLayoutIsExact)
{
    auto text = makeText(*shape, {100, 200}, textParams(*shape, {"ab", ""}, 12, 5, -30));
    text->textParams().alignment = kAlignRight;
    text->textParams().style = kTextItalic;
    tevra::ByteWriter out;
    WriteTextParams(out, text->textParams());
    const std::string bytes = out.takeBytes();
    tevra::ByteReader in(bytes);
    // The leading length counts the bytes after the second int32. They are the 19 fixed bytes, the
    // face with its 4-byte length (4 + 5), the line count (4) and each line with its length: 19 +
    // 9 + 4 + 6 + 4 = 42. The second int32 is the size of the fixed part.
    EXPECT_EQ(in.readInt32(), 19 + 4 + 5 + 4 + (4 + 2) + (4 + 0));
    EXPECT_EQ(in.readInt32(), 19);
    // The 19 fixed bytes are anchor 1, alignment 1, a zero uint32 4, style 1, angle 2, height 2,
    // reference scale 4 and a second zero uint32 4.
    EXPECT_EQ(in.readUInt8(), 5);
    EXPECT_EQ(in.readUInt8(), kAlignRight);
    EXPECT_EQ(in.readUInt32(), 0u);
    EXPECT_EQ(in.readUInt8(), kTextItalic);
    EXPECT_EQ(in.readInt16(), -30);
    EXPECT_EQ(in.readInt16(), 12);
    // The stored reference scale is the view's PixelsPerUnitX narrowed to float.
    EXPECT_FLOAT_EQ(in.readFloat32(), static_cast<float>(shape->view().scale().PixelsPerUnitX));
    EXPECT_EQ(in.readUInt32(), 0u);
    // The face is written as ARIAL although this test never sets one.
    EXPECT_EQ(in.readLengthPrefixedString(), "ARIAL");
    EXPECT_EQ(in.readInt32(), 2);
    EXPECT_EQ(in.readLengthPrefixedString(), "ab");
    EXPECT_EQ(in.readLengthPrefixedString(), "");
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(TextRecord, ShortAndLongRecordsAndDamage)
{
    // Only the 19 bytes: no face, no lines.
    tevra::ByteWriter shortRecord;
    // A record of the fixed part alone: anchor 2 as its first fixed byte, then 18 zero bytes.
    shortRecord.writeInt32(19);
    shortRecord.writeInt32(19);
    shortRecord.writeUInt8(2);
    shortRecord.writeZeros(18);
    shortRecord.writeInt32(77); // what follows the record
    const std::string shortBytes = shortRecord.takeBytes();
    tevra::ByteReader shortIn(shortBytes);
    const DTextParams read = ReadTextParams(shortIn);
    EXPECT_EQ(read.anchor, 2);
    EXPECT_TRUE(read.face.empty());
    EXPECT_TRUE(read.lines.empty());
    // Reading the 77 next shows the reader stopped exactly at the record's declared end.
    EXPECT_EQ(shortIn.readInt32(), 77);

    // A line count that runs past the record ends in the silent abort.
    tevra::ByteWriter damaged;
    // 31 = 19 fixed bytes + an empty face (4) + the line count (4) + one 4-byte field.
    damaged.writeInt32(19 + 4 + 4 + 4);
    damaged.writeInt32(19);
    damaged.writeZeros(19);
    damaged.writeLengthPrefixedString("");
    // A million lines cannot fit in the 4 bytes left in the record.
    damaged.writeInt32(1000000);
    damaged.writeInt32(0);
    const std::string damagedBytes = damaged.takeBytes();
    tevra::ByteReader damagedIn(damagedBytes);
    EXPECT_THROW(ReadTextParams(damagedIn), SilentAbort);

    // A line longer than what is left of the record.
    tevra::ByteWriter longLine;
    longLine.writeInt32(19 + 4 + 4 + 4);
    longLine.writeInt32(19);
    longLine.writeZeros(19);
    longLine.writeLengthPrefixedString("");
    longLine.writeInt32(1);
    // The single line declares 50 bytes, with none left in the record.
    longLine.writeInt32(50);
    const std::string longLineBytes = longLine.takeBytes();
    tevra::ByteReader longLineIn(longLineBytes);
    EXPECT_THROW(ReadTextParams(longLineIn), SilentAbort);
}

TEST_F(Texts, BodyRoundTripKeepsTextsAndCaptions)
{
    // A free text of height 20, anchor 4 and angle 150; it is kept as a reference because the
    // shape owns it after addEntity.
    DText& free = static_cast<DText&>(
        shape->addEntity(makeText(*shape, {1000, 2000}, textParams(*shape, {"Тепловая", "сеть"}, 20, 4, 150))));
    auto pipe =
        makeEntity<TestPolyline>(*shape, makeParams(kKindPipe, {{0, 0}, {10000, 0}, {10000, 20000}}), kKindPipe);
    auto onPipe =
        makeText<DInLineResText>(*shape, {5000, 0}, textParams(*shape, {"L=100", "D=150"}, 14, 8), kKindInLineResText);
    // Position 1.4 on segment 1 puts the caption at the pipe's end, (10000,20000), which the read
    // copy must reproduce.
    onPipe->placement() = {1, 1.4f};
    onPipe->attachToOwner(*shape, *pipe);
    onPipe->params().layer = 8;
    // The layer is given the raw pointer before setCaption moves the caption's ownership into the
    // pipe.
    shape->layer(8).AddEntity(onPipe.get());
    pipe->setCaption(std::move(onPipe));
    shape->addEntity(std::move(pipe));
    auto object = makeEntity<TestObject>(*shape, makeParams(kKindObject, {{-5000, 0}}), kKindObject);
    auto caption = makeText<DResText>(*shape, {-5000, 3000}, textParams(*shape, {"ТК-1"}, 16, 2), kKindResText);
    caption->params().layer = 10;
    caption->attachToOwner(*shape, *object);
    shape->layer(10).AddEntity(caption.get());
    object->setCaption(std::move(caption));
    shape->addEntity(std::move(object));

    // Writing the read copy must give the very same bytes as the first write.
    const std::string first = bodyOf(*shape);
    tevra::ByteReader in(first);
    auto copy = DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    EXPECT_EQ(bodyOf(*copy), first);

    // The copy is looked up by the original's layer number, as that layer's first entity.
    const auto* text = dynamic_cast<DText*>(copy->layer(free.layerNumber()).GetEntity(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textParams().lines, (std::vector<std::string>{"Тепловая", "сеть"}));
    EXPECT_EQ(text->textParams().angle, 150);
    EXPECT_EQ(text->keyPoints().size(), 1u) << "its vertex has a key point, so storing key points keeps it";
    const auto* readOnPipe = dynamic_cast<DInLineResText*>(copy->layer(8).GetEntity(0));
    ASSERT_NE(readOnPipe, nullptr);
    // The read caption is linked back to the read pipe, the first entity of layer 4.
    EXPECT_EQ(readOnPipe->owner(), copy->layer(4).GetEntity(0));
    EXPECT_EQ(readOnPipe->anchorPoint(), (WorldPoint{10000, 20000}));
    EXPECT_FLOAT_EQ(readOnPipe->placement().position, 1.4f);
    const auto* readCaption = dynamic_cast<DResText*>(copy->layer(10).GetEntity(0));
    ASSERT_NE(readCaption, nullptr);
    // GetAnchor gives the owner object's point (-5000,0), not the caption's own vertex
    // (-5000,3000).
    EXPECT_EQ(readCaption->GetAnchor(), (WorldPoint{-5000, 0}));

    // A body cut anywhere inside the last text records ends in the silent abort.
    for (size_t cut = first.size() - 60; cut < first.size(); cut += 7) {
        // Cuts fall 60, 53, 46 and so on down to 4 bytes before the end: nine truncated bodies in
        // all.
        tevra::ByteReader damaged(std::string_view(first).substr(0, cut));
        EXPECT_THROW(DShape::CreateFromStream(host, testScreen(), damaged, builtInShapeColors(0)), SilentAbort) << cut;
    }
}

} // namespace
} // namespace tevra::model::testing

namespace tevra::model::testing {
namespace {

TEST(TextRotation, AngleAfterTurn)
{
    struct Case {
        int32_t angle;
        double turnDegrees;
        int16_t expected;
    };
    // The expected angle is the angle minus 10 x turnDegrees, reduced by whole turns of 3600 with
    // the sign kept. So -1000 - 2700 = -3700 becomes -100, and 450 - 900 = -450. 0 + 3600 = 3600
    // is not reduced.
    const Case cases[] = {
        {0, 0.0, 0},          // pointer straight to the left of the vertex: no turn
        {0, 180.0, -1800},    // pointer to the right: half a turn
        {-1000, 270.0, -100}, // -3700 keeps its sign
        {0, -360.0, 3600},    // exactly 3600 stays
        {450, 90.0, -450},
    };
    // The turn is listed in degrees and converted to radians for the call.
    for (const Case& c : cases)
        EXPECT_EQ(RotatedTextAngle(c.angle, c.turnDegrees * std::numbers::pi / 180.0), c.expected)
            << c.angle << " turned by " << c.turnDegrees;
}

TEST_F(Texts, CaptionAnchorMovesToTheNearestCornerKeepingTheFrame)
{
    auto object = makeEntity<TestObject>(*shape, makeParams(kKindObject, {{-5000, 0}}), kKindObject);
    auto caption = makeText<DResText>(*shape, {0, 0}, textParams(*shape, {"TK-1", "L=1"}, 16, 0), kKindResText);
    caption->attachToOwner(*shape, *object);
    // The screen frame before the anchor change, ordered top-left, bottom-left, bottom-right,
    // top-right.
    const std::array<PixelPoint, 4> before = caption->screenFrame(*shape);

    // A point 2 pixels right of and 1 above the bottom-left corner, so its nearest corner is that
    // one, anchor 2.
    const PixelPoint nearBottomLeft{before[1].x + 2, before[1].y - 1};
    const uint8_t anchor = NearestCornerAnchor(*caption, *shape, nearBottomLeft);
    EXPECT_EQ(anchor, 2);
    // Moving the anchor keeps the frame in place on screen and puts the vertex on the chosen
    // corner.
    ASSERT_TRUE(ChangeCaptionAnchor(*caption, *shape, anchor));
    EXPECT_EQ(caption->textParams().anchor, 2);
    EXPECT_EQ(caption->screenFrame(*shape), before) << "the frame stays where it was";
    EXPECT_EQ(shape->WorldToScreen(caption->vertices().front()), before[1]);

    EXPECT_EQ(NearestCornerAnchor(*caption, *shape, nearBottomLeft), 2);
    // The anchor is already 2, so ChangeCaptionAnchor answers false.
    EXPECT_FALSE(ChangeCaptionAnchor(*caption, *shape, 2)) << "a second time changes nothing";
    // The bottom-right corner maps to anchor 8 and the top-right to 6.
    EXPECT_EQ(NearestCornerAnchor(*caption, *shape, before[2]), 8);
    EXPECT_EQ(NearestCornerAnchor(*caption, *shape, before[3]), 6);
}

} // namespace
} // namespace tevra::model::testing
