// The stored records of pipe sections and constructions: a scheme of objects, sections carrying
// the line type's objects, a building and a chamber written and read back to the same bytes with
// the ends bound again; every truncation and every lying number ends in the silent abort.
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/editing/FixedViewHost.h"

#include "editor/common/SilentAbort.h"
#include "platform/bytes/ByteReader.h"
#include "platform/ui/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tevra::model::testing {
namespace {

// An 800 x 600 view whose symbol library is built from networkSymbolFile() at scale 1.0f.
class NetworkSymbolsHost : public FixedViewHost {
public:
    NetworkSymbolsHost() : FixedViewHost(800, 600) {}
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    // symbolLibrary() hands out this member's address, so the library lives exactly as long as the
    // host.
    storage::SymbolLibrary symbols{networkSymbolFile(), 1.0f};
};

// Each test starts from the same scheme: three objects, a section drawn with the first line type,
// an imported section, a plain construction and a proportional one.
class NetworkStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        shape = makeNetworkShape(host);
        DObject& source = placeObject(*shape, 0, {0, 0});
        DObject& first = placeObject(*shape, 4, {40000, 20000});
        DObject& second = placeObject(*shape, 4, {80000, 20000});
        // The line type makes the drawn section carry in-line objects; the round trip below
        // expects 3 of them on pipe 0.
        ASSERT_NE(drawSection(*shape, source, {{20000, 0}, {20000, 20000}}, first, &host.symbols.lineTypes().front()),
                  nullptr);
        ASSERT_NE(importSection(*shape, first, {{40000, 20000}, {80000, 20000}}, second), nullptr);
        auto building = std::make_unique<DConstruction>();
        building->createFromParams(*shape,
                                   makeParams(kKindConstruction, {{-20000, -20000}, {-5000, -20000}, {-5000, -5000}}));
        shape->addEntity(std::move(building));
        DEntityParams params =
            makeParams(kKindProportionalConstruction, {{30000, 10000}, {50000, 10000}, {50000, 30000}, {30000, 30000}});
        // perKindByte 1 is what reads back as SymbolIndex() == 1 on the loaded chamber.
        params.perKindByte = 1;
        auto chamber = std::make_unique<DProportionalConstruction>();
        chamber->createFromParams(*shape, params);
        shape->addEntity(std::move(chamber));
    }
    // The shape is destroyed first, while the current registrations still apply, and only then
    // does registerTestEntities() run.
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    // Parses a body into a new shape with the same host, testScreen() and built-in colour set 0.
    std::unique_ptr<DShape> read(const std::string& body)
    {
        tevra::ByteReader in(body);
        return DShape::CreateFromStream(host, testScreen(), in, builtInShapeColors(0));
    }

    NetworkSymbolsHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(NetworkStream, SectionsAndConstructionsRoundTripToTheSameBytesWithTheirEndsBound)
{
    const std::string body = bodyOf(*shape);
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    auto loaded = read(body);
    EXPECT_EQ(bodyOf(*loaded), body);
    // No UI message was shown, so no end needed asking about while binding.
    EXPECT_TRUE(ui.shown().empty()) << "every end is bound from the stored links";

    ASSERT_EQ(loaded->layer(kLayerPipes).Count(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* pipe = dynamic_cast<DPipe*>(loaded->layer(kLayerPipes).GetEntity(i));
        ASSERT_NE(pipe, nullptr);
        ASSERT_NE(pipe->startObject(), nullptr);
        ASSERT_NE(pipe->endObject(), nullptr);
        EXPECT_EQ(pipe->vertices().front(), pipe->startObject()->vertices().front());
        EXPECT_EQ(pipe->vertices().back(), pipe->endObject()->vertices().front());
    }
    auto* lined = static_cast<DPipe*>(loaded->layer(kLayerPipes).GetEntity(0));
    EXPECT_EQ(lined->inLineObjects().size(), 3u);
    EXPECT_EQ(loaded->layer(kLayerInLineObjects).Count(), 3);
    // Both sections meet at the first chamber, so it has two neighbours.
    EXPECT_EQ(GetNeighbours(*static_cast<DPipe*>(loaded->layer(kLayerPipes).GetEntity(1))->startObject()).size(), 2u);
    ASSERT_EQ(loaded->layer(kLayerConstructions).Count(), 2);
    EXPECT_NE(dynamic_cast<DConstruction*>(loaded->layer(kLayerConstructions).GetEntity(0)), nullptr);
    auto* chamber = dynamic_cast<DProportionalConstruction*>(loaded->layer(kLayerConstructions).GetEntity(1));
    ASSERT_NE(chamber, nullptr);
    EXPECT_EQ(chamber->SymbolIndex(), 1);
    EXPECT_EQ(chamber->TipCode(), 32);
}

TEST_F(NetworkStream, EveryTruncationEndsInTheSilentAbort)
{
    const std::string body = bodyOf(*shape);
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    // Every proper prefix, from the empty string up to one byte short, must throw SilentAbort; the
    // full body is left out.
    for (size_t length = 0; length < body.size(); ++length)
        EXPECT_THROW(read(body.substr(0, length)), SilentAbort) << "cut at " << length;
}

TEST_F(NetworkStream, ALyingNumberAnywhereIsReadOrEndsInTheSilentAbort)
{
    const std::string body = bodyOf(*shape);
    ScriptedUiServices ui;
    ScopedUiServices scope(ui);
    int aborted = 0;
    // Each value is copied over every 4-byte window in native byte order: the largest int32, -1
    // and 65536.
    for (int32_t lie : {0x7FFFFFFF, -1, 0x10000}) {
        for (size_t at = 0; at + 4 <= body.size(); ++at) {
            std::string damaged = body;
            std::memcpy(damaged.data() + at, &lie, 4);
            try {
                // Any exception other than SilentAbort escapes the try and fails the test.
                auto loaded = read(damaged);
                // What reads is a scheme that writes and reads again.
                const std::string again = bodyOf(*loaded);
                EXPECT_EQ(bodyOf(*read(again)), again) << "lie " << lie << " at " << at;
            } catch (const SilentAbort&) {
                ++aborted;
            }
        }
    }
    // At least one damaged body must abort, so the loop cannot pass just by reading everything.
    EXPECT_GT(aborted, 0);
}

} // namespace
} // namespace tevra::model::testing
