// The scheme body stream: byte-identical round trips, the stored layout, edge cases of reading
// and damaged bodies, which must end in the silent abort and never overrun.
#include "editor/model/testsupport/SampleScheme.h"
#include "editor/model/testsupport/WindowlessTestHost.h"

#include "editor/model/core/NullCanvas.h"
#include "editor/model/view/ScaleRecordCodec.h"
#include "editor/common/SilentAbort.h"

#include "platform/bytes/SizedRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

namespace tevra::model::testing {
namespace {

class ShapeStreamTest : public ::testing::Test {
protected:
    // Each test starts from a freshly built sample scheme.
    void SetUp() override { sample = buildSampleScheme(host); }
    std::unique_ptr<DShape> read(const std::string& body)
    {
        tevra::ByteReader in(body);
        // Parses a whole body into a new shape. On damaged input this throws SilentAbort, as the
        // tests below expect.
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }
    WindowlessTestHost host{800, 600};
    SampleScheme sample;
};

int32_t int32At(const std::string& bytes, size_t at)
{
    int32_t value = 0;
    // memcpy reads from any byte offset without an alignment requirement.
    std::memcpy(&value, bytes.data() + at, 4); // the test machine is little-endian like the file
    return value;
}

void putInt32(std::string& bytes, size_t at, int32_t value)
{
    // Overwrites four bytes in place. The caller must keep at + 4 within the string.
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST_F(ShapeStreamTest, WriteReadWriteGivesIdenticalBytes)
{
    // Writing, reading and writing again must give byte-identical bodies. Anything dropped or
    // reordered on reading would show up as a difference.
    const std::string first = bodyOf(*sample.shape);
    auto copy = read(first);
    const std::string second = bodyOf(*copy);
    EXPECT_EQ(first, second);

    EXPECT_EQ(copy->GetShapeID(), sample.shape->GetShapeID());
    EXPECT_EQ(copy->extents().horizontalMax, 400000);
    EXPECT_EQ(copy->extents().verticalMin, -300000);
    for (int number = 0; number < kLayerCount; ++number) {
        EXPECT_EQ(copy->layer(number).Count(), sample.shape->layer(number).Count()) << "layer " << number;
        // Each layer's name equals the built-in name for its number.
        EXPECT_EQ(copy->layer(number).name(), LayerNames[static_cast<size_t>(number)]);
    }
}

TEST_F(ShapeStreamTest, LinksCaptionsAndDerivedLayersAreRebuilt)
{
    auto copy = read(bodyOf(*sample.shape));
    DLayer& objects = copy->layer(kLayerObjects);
    ASSERT_EQ(objects.Count(), 2);
    DEntity* pipe = copy->layer(kLayerPipes).GetEntity(0);
    DEntity* a = objects.GetEntity(0);
    DEntity* b = objects.GetEntity(1);
    // The pipe's end key points are joined again to the first key points of objects a and b.
    EXPECT_EQ(pipe->keyPoints().front()->connected, a->keyPoints().front().get());
    EXPECT_EQ(pipe->keyPoints().back()->connected, b->keyPoints().front().get());
    EXPECT_TRUE(pipe->storedLinks().empty()) << "stored links are emptied after resolving";

    // The three objects on the pipe are on layer 5, in the pipe's order.
    ASSERT_EQ(copy->layer(kLayerInLineObjects).Count(), 3);
    // Layer 5 is filled from the pipe's in-line objects, so it must equal them in the same order.
    EXPECT_EQ(copy->layer(kLayerInLineObjects).entities(), pipe->inLineObjects());
    // Each object's caption is on the caption layer of objects, once.
    ASSERT_EQ(copy->layer(10).Count(), 2);
    EXPECT_EQ(copy->layer(10).GetEntity(0), a->caption());
    EXPECT_EQ(copy->layer(10).GetEntity(1), b->caption());

    // Moving an object moves the pipe end attached to it.
    *a->keyPoints().front()->position = {-120000, 10};
    pipe->storeKeyPoints();
    EXPECT_EQ(pipe->vertices().front(), (WorldPoint{-120000, 10}));
}

TEST_F(ShapeStreamTest, ReadEntitiesAreNeverSelectedAndVisibilityIsKept)
{
    sample.objectA->setState(kStateSelected, true);
    sample.shape->layer(10).setVisibleFlag(false);
    sample.shape->layer(kLayerInLineObjects).setVisibleFlag(false);
    sample.shape->layer(3).setVisibleFlag(false);
    auto copy = read(bodyOf(*sample.shape));
    EXPECT_FALSE(copy->layer(kLayerObjects).GetEntity(0)->testState(kStateSelected));
    EXPECT_FALSE(copy->layer(10).visible());
    // Layer 9 stays visible while layer 10 is hidden, so visibility is kept per layer.
    EXPECT_TRUE(copy->layer(9).visible());
    EXPECT_FALSE(copy->layer(kLayerInLineObjects).visible());
    EXPECT_FALSE(copy->layer(3).visible());
}

TEST_F(ShapeStreamTest, StoredLayoutHasZeroReservedBytes)
{
    const std::string body = bodyOf(*sample.shape);
    // The header record's two size words, block length and data size, are both 120 for the
    // header's data bytes.
    EXPECT_EQ(int32At(body, 0), 120);
    EXPECT_EQ(int32At(body, 4), 120);
    // The layer count sits at data offset 104. From 113 up to the header's end, at data byte 120,
    // every byte must be zero.
    EXPECT_EQ(int32At(body, 8 + 104), 13) << "layer count";
    for (size_t i = 113; i < 120; ++i)
        EXPECT_EQ(body[8 + i], 0) << "header byte " << i;
    // Layer 0: L = D = 8, one entry, visible, three zero bytes.
    const size_t layer0 = 128;
    EXPECT_EQ(int32At(body, layer0), 8);
    EXPECT_EQ(int32At(body, layer0 + 4), 8);
    EXPECT_EQ(int32At(body, layer0 + 8), 1);
    EXPECT_EQ(body[layer0 + 12], 1);
    EXPECT_EQ(std::string(body, layer0 + 13, 3), std::string(3, '\0'));
    // Its polygon: four vertices give L = 30 + 32, D = 26, reserved bytes zero.
    const size_t entity = layer0 + 16;
    EXPECT_EQ(int32At(body, entity), 62);
    EXPECT_EQ(int32At(body, entity + 4), 26);
    EXPECT_EQ(std::string(body, entity + 8 + 11, 3), std::string(3, '\0'));
    EXPECT_EQ(std::string(body, entity + 8 + 22, 4), std::string(4, '\0'));
}

TEST_F(ShapeStreamTest, TwoVertexEntityWithoutCaptionOrLinksEndsWithZeroByteAndZeroCount)
{
    auto line = makeEntity<TestObject>(*sample.shape, makeParams(kKindObject, {{1, 2}, {3, 4}}), kKindObject);
    tevra::ByteWriter out;
    // The qualified call runs DEntity's own saveToStream, not an override.
    line->DEntity::saveToStream(out);
    const std::string bytes = out.bytes();
    // The record is 8 size-word bytes plus 46 (26 data, 4 count, 2 x 8 vertex), then a caption
    // flag byte at 54 and a link count at 55.
    ASSERT_EQ(bytes.size(), 8u + 46u + 1u + 4u);
    EXPECT_EQ(int32At(bytes, 0), 46);
    EXPECT_EQ(int32At(bytes, 4), 26);
    EXPECT_EQ(bytes[54], 0);
    EXPECT_EQ(int32At(bytes, 55), 0);
}

// A body written by hand: a header declaring `layerCount` layers, then the given layers.
std::string handBody(int32_t layerCount, const std::vector<std::string>& layers, const DScaleParams& scale)
{
    tevra::ByteWriter out;
    tevra::SizedRecordBuilder header(out);
    // This is the shape identifier that the header tests read back as 77.
    out.writeInt64(77);
    out.writeZeros(16 + 8);
    writeScaleRecord(out, scale);
    // The declared count need not match the number of layer records passed. The tests pair a count
    // with one record fewer whenever layer 5 falls inside it.
    out.writeInt32(layerCount);
    out.writeZeros(16);
    // finish completes the header record's size words once its data is written, so the layer
    // records follow a complete header.
    header.finish();
    for (const std::string& layer : layers)
        out.writeBytes(layer);
    return out.takeBytes();
}

std::string emptyLayer()
{
    tevra::ByteWriter out;
    tevra::SizedRecordBuilder record(out);
    // The empty layer record has zero entries, a visibility byte of 1 and three zero bytes, giving
    // the same 8 data bytes as in the stored layout.
    out.writeInt32(0);
    out.writeUInt8(1);
    out.writeZeros(3);
    record.finish();
    return out.takeBytes();
}

DScaleParams soundScale()
{
    DScaleParams scale;
    scale.Zoom = 0.0005;
    scale.ScaleIndex = 5;
    // Zoom 0.0005 and index 5 are the new-document defaults. ComputeScaleRecord fills in the
    // remaining fields for a 1024 x 768 screen.
    return ComputeScaleRecord(scale, 1024, 768, 4.0, 4.0);
}

TEST_F(ShapeStreamTest, HeaderWithEightLayersLeavesTheRestEmpty)
{
    std::vector<std::string> layers;
    // Layer 5 has no record in the body, so a count of 8 takes only seven records.
    for (int stored = 0; stored < 7; ++stored) // layers 0, 1, 2, 3, 4, 6 and 7
        layers.push_back(emptyLayer());
    auto shape = read(handBody(8, layers, soundScale()));
    EXPECT_EQ(shape->GetShapeID(), 77);
    for (int number = 0; number < kLayerCount; ++number)
        EXPECT_EQ(shape->layer(number).Count(), 0);
    EXPECT_TRUE(shape->isEmpty());
}

TEST_F(ShapeStreamTest, OneVertexPolylineIsDroppedWhenRead)
{
    DShape& shape = *sample.shape;
    tevra::ByteWriter layer;
    tevra::SizedRecordBuilder record(layer);
    layer.writeInt32(3);
    layer.writeUInt8(1);
    layer.writeZeros(3);
    record.finish();
    for (auto points : {std::vector<WorldPoint>{{0, 0}, {5, 5}}, std::vector<WorldPoint>{{7, 7}},
                        std::vector<WorldPoint>{{1, 1}, {2, 2}, {3, 3}}})
        makeEntity<TestPolyline>(shape, makeParams(kKindPolyline, points), kKindPolyline)->saveToStream(layer);
    std::vector<std::string> layers(3, emptyLayer());
    layers.push_back(layer.takeBytes()); // layer 3
    auto read3 = read(handBody(4, layers, soundScale()));
    EXPECT_EQ(read3->layer(3).Count(), 2);
    EXPECT_EQ(read3->layer(3).GetEntity(1)->vertices().size(), 3u);
    EXPECT_EQ(read3->layer(3).GetEntity(1)->listIndex(), 2);
}

// An object record with the common data of another version: `dataSize` bytes of data, of which
// the first 22 are the known fields, then the vertex tail.
std::string objectRecordWithDataSize(int32_t dataSize, int64_t id)
{
    tevra::ByteWriter out;
    out.writeInt32(dataSize + 4 + 8); // block length: data, count and one vertex
    out.writeInt32(dataSize);
    tevra::ByteWriter data;
    // The known fields: identifier 8 bytes, layer byte at offset 8, kind byte at 9, four zero
    // bytes, pen at 14 and fill at 18, 22 bytes in all.
    data.writeInt64(id);
    data.writeUInt8(6);
    data.writeUInt8(kKindObject);
    data.writeZeros(4);
    data.writeUInt32(0x0000FF);
    data.writeUInt32(0x00FF00);
    std::string bytes = data.takeBytes();
    bytes.resize(static_cast<size_t>(dataSize), '\x77'); // unknown newer fields, or cut short
    out.writeBytes(bytes);
    out.writeInt32(1);
    out.writeInt32(1500);
    out.writeInt32(-2500);
    out.writeUInt8(0); // no caption
    out.writeInt32(0); // no links
    return out.takeBytes();
}

TEST_F(ShapeStreamTest, EntityRecordsWithShorterOrLongerCommonDataRead)
{
    // At 18 bytes the fill colour is cut off. At 26 and 40 the extra bytes must be skipped to
    // reach the vertex count.
    for (int32_t dataSize : {18, 26, 40}) {
        tevra::ByteWriter layer;
        tevra::SizedRecordBuilder record(layer);
        layer.writeInt32(1);
        layer.writeUInt8(1);
        layer.writeZeros(3);
        record.finish();
        layer.writeBytes(objectRecordWithDataSize(dataSize, 123456));
        std::vector<std::string> layers(5, emptyLayer()); // layers 0..4
        layers.push_back(layer.takeBytes());              // layer 6
        auto shape = read(handBody(7, layers, soundScale()));
        ASSERT_EQ(shape->layer(kLayerObjects).Count(), 1) << dataSize;
        const DEntityParams& p = shape->layer(kLayerObjects).GetEntity(0)->params();
        EXPECT_EQ(p.EntityID, 123456);
        EXPECT_EQ(p.penColour, 0x0000FFu);
        EXPECT_EQ(p.fillColour, dataSize >= 22 ? 0x00FF00u : 0u) << "missing data reads as zero";
        ASSERT_EQ(p.vertices.size(), 1u);
        EXPECT_EQ(p.vertices[0], (WorldPoint{1500, -2500}));
    }
}

TEST_F(ShapeStreamTest, LinkByListIndexAndByEntityId)
{
    // Re-target the pipe's first link: by list index 1 (the second object), then by that
    // object's identifier.
    for (bool byId : {false, true}) {
        DShape& shape = *sample.shape;
        DEntity* pipe = shape.layer(kLayerPipes).GetEntity(0);
        DEntity* second = shape.layer(kLayerObjects).GetEntity(1);
        // The fields are target, target layer, the pipe's own key point and the target's key
        // point. Target 1 is read as a list index, and a value at or above kFirstIdLinkTarget as
        // an identifier.
        pipe->storedLinks() = {DLinkRecord{byId ? second->entityId() : 1, kLayerObjects, 1, 0}};
        ASSERT_TRUE(!byId || second->entityId() >= kFirstIdLinkTarget);
        pipe->resolveLinks(shape);
        EXPECT_EQ(pipe->keyPoints()[1]->connected, second->keyPoints()[0].get()) << (byId ? "by id" : "by index");
        // Disconnecting first means that the next resolve starts from a free key point.
        DEntity::DisconnectKeyPoint(*second->keyPoints()[0], *pipe->keyPoints()[1]);
        // Targets outside the layer or on a missing layer are skipped.
        pipe->storedLinks() = {DLinkRecord{5, kLayerObjects, 1, 0}, DLinkRecord{0, 13, 1, 0},
                               DLinkRecord{0, kLayerObjects, 99, 0}, DLinkRecord{0, kLayerObjects, 1, 99}};
        pipe->resolveLinks(shape);
        EXPECT_TRUE(IsKeyPointFree(*pipe->keyPoints()[1]));
    }
}

TEST_F(ShapeStreamTest, ShorterHeaderAndLayerDataReadAsZerosLongerDataIsSkipped)
{
    // A layer record with 12 data bytes (4 more than known) and a header with 8 more bytes.
    std::string body = handBody(0, {}, soundScale());
    // The header of a body with no layers is 128 bytes. Eight extra data bytes are appended, and
    // both size words are set to 128 so the reader must skip them.
    std::string longer = body.substr(0, 8 + 120) + std::string(8, '\x55');
    putInt32(longer, 0, 128);
    putInt32(longer, 4, 128);
    auto shape = read(longer);
    EXPECT_EQ(shape->GetShapeID(), 77);

    // A header of 104 data bytes: the layer count and visibility bytes read as zeros.
    std::string shorter = body.substr(0, 8 + 104);
    putInt32(shorter, 0, 104);
    putInt32(shorter, 4, 104);
    auto short_ = read(shorter);
    EXPECT_EQ(short_->GetShapeID(), 77);
    EXPECT_FALSE(short_->layer(8).visible());
    EXPECT_EQ(short_->layer(0).Count(), 0);
}

// --- damaged bodies ---------------------------------------------------------------------------

TEST_F(ShapeStreamTest, EveryTruncationEndsInTheSilentAbort)
{
    const std::string body = bodyOf(*sample.shape);
    // Each strict prefix, from the empty string up to one byte short, must end in SilentAbort.
    for (size_t length = 0; length < body.size(); ++length)
        EXPECT_THROW(read(body.substr(0, length)), SilentAbort) << "cut at " << length;
}

TEST_F(ShapeStreamTest, LyingCountsAndSizesEndInTheSilentAbort)
{
    const std::string body = bodyOf(*sample.shape);
    const size_t layerCount = 8 + 104;
    const size_t layer0 = 128;
    const size_t entity = layer0 + 16;
    // The first entity's vertex count follows its 26 data bytes.
    const size_t vertexCount = entity + 8 + 26;
    // The pipe is the only entity on layer 4 and has two links: find its link count after its
    // common record (L = 30 + 8 x 4 vertices) and caption flag.
    const size_t pipeRecord = body.find(std::string("\x3e\0\0\0\x1a\0\0\0", 8), vertexCount);
    ASSERT_NE(pipeRecord, std::string::npos);
    size_t pipeLinkCount = std::string::npos;
    for (size_t at = pipeRecord; at + 16 < body.size();
         at = body.find(std::string("\x3e\0\0\0\x1a\0\0\0", 8), at + 1)) {
        if (at == std::string::npos)
            break;
        // Records of other kinds with the same sizes are passed over until the kind byte is 5.
        if (body[at + 8 + 9] == 5) { // kind byte of the common record
            // The link count comes after the 8 size-word bytes, the 62-byte block and the caption
            // flag byte.
            pipeLinkCount = at + 8 + 62 + 1;
            break;
        }
    }
    ASSERT_NE(pipeLinkCount, std::string::npos);
    ASSERT_EQ(int32At(body, pipeLinkCount), 2);
    struct Damage {
        const char* name;
        size_t at;
        int32_t value;
    };
    for (const Damage& d :
         {Damage{"layer count 14", layerCount, 14}, Damage{"negative layer count", layerCount, -1},
          Damage{"huge entry count", layer0 + 8, 0x7FFFFFFF}, Damage{"negative entry count", layer0 + 8, -5},
          Damage{"huge vertex count", vertexCount, 0x10000000}, Damage{"negative vertex count", vertexCount, -1},
          Damage{"vertex count beyond the block", vertexCount, 5}, Damage{"block length below data size", entity, 20},
          Damage{"negative block length", entity, -8}, Damage{"negative data size", entity + 4, -1},
          Damage{"header block past the end", 0, 0x40000000}, Damage{"huge link count", pipeLinkCount, 0x7FFFFFFF},
          Damage{"layer byte 13", entity + 8 + 8, 13}}) {
        // Each case overwrites one 32-bit word of an otherwise sound body.
        std::string damaged = body;
        putInt32(damaged, d.at, d.value);
        EXPECT_THROW(read(damaged), SilentAbort) << d.name;
    }
    // Links of zero bytes each would let a huge count run on without reading anything.
    std::string emptyLinks = body;
    putInt32(emptyLinks, pipeLinkCount, 0x7FFFFFFF);
    // The two words after the count are zeroed as well.
    putInt32(emptyLinks, pipeLinkCount + 4, 0);
    putInt32(emptyLinks, pipeLinkCount + 8, 0);
    EXPECT_THROW(read(emptyLinks), SilentAbort);
}

TEST_F(ShapeStreamTest, EntityStoredWithAnotherLayerByteLiesOnTheLayerItIsStoredIn)
{
    // The second object (the pipe is linked to it) claims layer 0 while stored in layer 6.
    const std::string body = bodyOf(*sample.shape);
    const int64_t id = sample.objectB->entityId();
    // The identifier opens the record's data, so the layer byte follows it at +8.
    const size_t at = body.find(std::string(reinterpret_cast<const char*>(&id), 8));
    ASSERT_NE(at, std::string::npos);
    std::string damaged = body;
    damaged[at + 8] = 0;
    auto copy = read(damaged);
    EXPECT_EQ(copy->layer(kLayerObjects).GetEntity(1)->layerNumber(), kLayerObjects);
    // The entity is placed on the layer it is stored in, and the next save writes that layer
    // again, giving back the original bytes.
    EXPECT_EQ(bodyOf(*copy), body) << "the link to it survives the next save";
}

TEST_F(ShapeStreamTest, RandomDamageNeverCrashes)
{
    const std::string body = bodyOf(*sample.shape);
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> position(0, body.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    // Each of the 400 rounds changes 3 random bytes. Any exception other than SilentAbort
    // propagates and fails the test.
    for (int round = 0; round < 400; ++round) {
        std::string damaged = body;
        for (int i = 0; i < 3; ++i)
            damaged[position(random)] = static_cast<char>(byte(random));
        try {
            auto shape = read(damaged);
            bodyOf(*shape); // what was read can be written again
        } catch (const SilentAbort&) {}
    }
}

TEST_F(ShapeStreamTest, UnusableScaleRecordIsRecomputedOrFailsTheOpen)
{
    // Zero grid steps and zero pixels per unit leave the record unusable, so the reader must
    // rebuild it from the zoom.
    DScaleParams broken = soundScale();
    broken.StepX = 0;
    broken.StepY = 0;
    broken.PixelsPerUnitX = 0.0;
    auto repaired = read(handBody(0, {}, broken));
    EXPECT_TRUE(isUsableScaleRecord(repaired->view().scale()));
    EXPECT_EQ(repaired->view().scale().StepX, 500);
    EXPECT_GE(repaired->view().gridStepPixelsX(), 1);
    // With the rebuilt record, 1000 world units map to 2 pixels right of the reference point.
    EXPECT_EQ(repaired->WorldToScreenX(1000), repaired->view().referencePoint().x + 2);

    DScaleParams zoomless = soundScale();
    // With no zoom the reader falls back to the scale index: index 4 gives 0.001, and index 40
    // cannot supply a zoom, so the open fails.
    zoomless.Zoom = 0.0;
    zoomless.ScaleIndex = 4;
    EXPECT_DOUBLE_EQ(read(handBody(0, {}, zoomless))->view().scale().Zoom, 0.001);

    zoomless.ScaleIndex = 40;
    EXPECT_THROW(read(handBody(0, {}, zoomless)), SilentAbort);
}

TEST(ShapeCreate, NewDocumentDefaults)
{
    registerTestEntities();
    WindowlessTestHost host(800, 600);
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    // The second shape is there to check that creation hands out a different identifier each time.
    auto other = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    EXPECT_EQ(shape->view().scale().ScaleIndex, 5);
    EXPECT_DOUBLE_EQ(shape->view().scale().Zoom, 0.0005);
    EXPECT_EQ(shape->view().originOffset(), (PixelPoint{0, 0}));
    EXPECT_NE(shape->GetShapeID(), other->GetShapeID());
    for (int number = 0; number < kLayerCount; ++number) {
        EXPECT_TRUE(shape->layer(number).visible());
        EXPECT_EQ(shape->layer(number).Count(), 0);
        EXPECT_EQ(shape->layer(number).name(), LayerNames[static_cast<size_t>(number)]);
    }
    EXPECT_TRUE(shape->isEmpty());
}

TEST(ShapeCreate, BackgroundPenBecomesTheSubstituteAndRemovedEntitiesLeaveTheSchemeEmpty)
{
    registerTestEntities();
    WindowlessTestHost host(800, 600);
    auto shape = DShape::Create(host, testScreen(), {}, builtInShapeColors(0));
    auto& line = shape->addEntity(
        makeEntity<TestPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {1, 1}}, 0xFFFFFF), kKindPolyline));
    // The builtInShapeColors(0) palette turns a white pen into black.
    EXPECT_EQ(line.params().penColour, 0x000000u) << "white on white becomes black";
    EXPECT_FALSE(shape->isEmpty());
    // A removed entity is still counted by entityCount, but isEmpty ignores it.
    line.setState(kStateRemoved, true);
    EXPECT_TRUE(shape->isEmpty());
    EXPECT_EQ(shape->entityCount(), 1);
}

// Hostile view and text values are range-checked before any arithmetic on them: a stored view
// origin of INT_MIN is brought into the range a view can have, and a font height of INT_MIN
// measures as the largest height.
TEST_F(ShapeStreamTest, HostileOriginAndTextHeightStayInRange)
{
    std::string body = bodyOf(*sample.shape);
    const size_t originAt = 8 + 8 + 16; // after the header record's words, identifier and extents
    putInt32(body, originAt, INT32_MIN);
    putInt32(body, originAt + 4, INT32_MIN);
    const std::unique_ptr<DShape> shape = read(body);
    // The bound checks only that the origin was brought back from the extreme, not its exact
    // value.
    EXPECT_GT(shape->view().originOffset().x, INT32_MIN / 2);
    EXPECT_GT(shape->view().originOffset().y, INT32_MIN / 2);

    NullCanvas canvas;
    canvas.font.height = INT32_MIN;
    // A height of INT32_MIN measures as INT32_MAX rather than wrapping, and a 100-character width
    // saturates at INT32_MAX too.
    EXPECT_EQ(canvas.textHeight("x"), INT32_MAX);
    EXPECT_EQ(canvas.textWidth(std::string(100, 'x')), INT32_MAX);
}

} // namespace
} // namespace tevra::model::testing
