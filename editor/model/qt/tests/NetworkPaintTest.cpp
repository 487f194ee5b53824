// Painting a small heat network with the product's library: sections drawn with its line types
// (valves, a drain and an air vent on them), a building and a thermal chamber. The picture is left
// in test-output/model/network.png for a person to look at.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/NetworkDrawing.h"
#include "editor/model/testsupport/TestOutput.h"

#include "editor/model/qt/ImageCanvas.h"
#include "product/symbols/SymbolLibraryDecoder.h"
#include "tools/testsupport/ReadWholeFile.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

// Reads HEAT.CML from the build tree and decodes it; a failed decode is recorded through
// EXPECT_TRUE, but the file is still returned, so the host is built anyway and later checks such
// as the count of line types report what is missing.
storage::SymbolLibraryFile productLibrary()
{
    const std::string bytes = tevra::testing::readWholeFile(std::string(TEVRA_BINARY_DIR) + "/product/HEAT.CML");
    storage::SymbolLibraryFile file;
    EXPECT_TRUE(storage::DecodeSymbolLibrary(bytes, file)) << "the product's HEAT.CML";
    return file;
}

class ProductLibraryHost : public FixedViewHost {
public:
    // The view is 800 by 600 pixels; unlike the fragment test's host, this one hands out no paint
    // canvas.
    ProductLibraryHost() : FixedViewHost(800, 600) {}
    const storage::SymbolLibrary* symbolLibrary() const override { return &symbols; }
    // Built with the host, so every fixture instance reads and decodes the library file anew.
    storage::SymbolLibrary symbols{productLibrary(), 1.0f};
};

class NetworkPaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override { shape = makeNetworkShape(host); }
    // The shape is released before registerTestEntities is called, so no entity of this test
    // outlives the registration the next test starts from.
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    // Indexes, visible layers and visibility are brought up to date before painting; the canvas
    // matches the host's view and starts as the shape's background colour.
    ImageCanvas paint()
    {
        shape->RebuildIndexes();
        shape->RecalcVisibleLayers();
        shape->UpdateVisible();
        ImageCanvas canvas(host.viewWidth(), host.viewHeight());
        canvas.clear(shape->colors().background);
        shape->Paint(canvas);
        return canvas;
    }
    // The pixels of a small square round a point that are not the background.
    static int inkAround(const ImageCanvas& canvas, PixelPoint p, int half)
    {
        int ink = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx)
                if ((canvas.image().pixel(p.x + dx, p.y + dy) & 0xFFFFFFu) != 0xFFFFFFu)
                    ++ink;
        return ink;
    }

    ProductLibraryHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(NetworkPaintTest, SectionsWithValvesDrainsAndVentsABuildingAndAChamber)
{
    const auto& lineTypes = host.symbols.lineTypes();
    // The network spread over the view (500 world units a pixel, the view's middle at about
    // (-56000, 41500)).
    const auto at = [](int32_t x, int32_t y) { return WorldPoint{x * 5 / 2 - 56000, y * 5 / 2 + 41500}; };
    // The indices 0, 1 and 2 below pick the plain, the valved and the drained type in this order.
    ASSERT_EQ(lineTypes.size(), 3u) << "plain, with valves, with drain and air vent";
    DObject& source = placeObject(*shape, 0, at(-60000, 30000));
    DObject& chamber = placeObject(*shape, 4, at(0, 30000));
    DObject& consumer = placeObject(*shape, 7, at(60000, 30000));
    DObject& second = placeObject(*shape, 7, at(0, -30000));
    DPipe* withValves = drawSection(*shape, source, {}, chamber, &lineTypes[1]);
    DPipe* withDrain = drawSection(*shape, chamber, {}, consumer, &lineTypes[2]);
    // The two bends make the middle segment run from at(-20000, 0) to at(-20000, -30000); its
    // midpoint is the point tested after painting.
    DPipe* plain = drawSection(*shape, chamber, {at(-20000, 0), at(-20000, -30000)}, second, &lineTypes[0]);
    ASSERT_NE(withValves, nullptr);
    ASSERT_NE(withDrain, nullptr);
    ASSERT_NE(plain, nullptr);
    // A non-empty list shows the line type placed its symbols along the section.
    EXPECT_FALSE(withValves->inLineObjects().empty());
    EXPECT_FALSE(withDrain->inLineObjects().empty());

    // A building round the second consumer and a thermal chamber round the first chamber.
    auto building = std::make_unique<DConstruction>();
    building->createFromParams(
        *shape, makeParams(kKindConstruction,
                           {at(-8000, -38000), at(12000, -38000), at(12000, -22000), at(-8000, -22000)}, 0x000000));
    shape->addEntity(std::move(building));
    const storage::ConstructionSymbol* symbol = host.symbols.constructionSymbol(0);
    ASSERT_NE(symbol, nullptr);
    // Starting at 1 keeps the division below from being by zero for a symbol whose points are all
    // at the origin.
    int32_t extent = 1;
    for (const auto& p : symbol->points)
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    // Example: an extent of 100 gives a scale of 150, so the outline reaches 15000 world units
    // from its centre; an extent above 15000 gives 0.
    const int32_t scale = 15000 / extent;
    PointArray outline;
    for (const auto& p : symbol->points)
        outline.push_back({at(0, 30000).x + p.x * scale, at(0, 30000).y + p.y * scale});
    DEntityParams params = makeParams(kKindProportionalConstruction, outline, 0x000000);
    params.perKindByte = 0;
    auto thermalChamber = std::make_unique<DProportionalConstruction>();
    thermalChamber->createFromParams(*shape, params);
    shape->addEntity(std::move(thermalChamber));

    ImageCanvas canvas = paint();
    ASSERT_TRUE(canvas.image().save(testOutputPath("network.png")));

    // More than 6 of the 49 pixels round each in-line object's first vertex must be ink, so a
    // symbol was drawn there, not just the section passing through.
    for (DPipe* pipe : {withValves, withDrain})
        for (DEntity* object : pipe->inLineObjects())
            EXPECT_GT(inkAround(canvas, shape->WorldToScreen(object->vertices().front()), 3), 6)
                << "a symbol on the section at segment " << static_cast<DInLineObject*>(object)->placement().segment;
    // The plain section's middle segment is drawn with the pipe's 3-pixel pen.
    const PixelPoint middle = shape->WorldToScreen(at(-20000, -15000));
    EXPECT_GE(inkAround(canvas, middle, 1), 3);
    // The building's outline.
    const PixelPoint wall = shape->WorldToScreen(at(2000, -38000));
    EXPECT_GT(inkAround(canvas, wall, 1), 0);
    // at(40000, -45000) lies away from every section, object and outline.
    EXPECT_EQ(inkAround(canvas, shape->WorldToScreen(at(40000, -45000)), 3), 0) << "nothing where nothing is drawn";
}

} // namespace
} // namespace tevra::model::testing

namespace tevra::model::testing {
namespace {

class PolylineMarksHost : public FixedViewHost {
public:
    PolylineMarksHost() : FixedViewHost(800, 600) {}
    // Selection marks are drawn on whatever canvas this returns; the test sets it while its local
    // canvas lives and clears it before the end.
    Canvas* paintCanvas() override { return canvas; }
    Canvas* canvas = nullptr;
};

class PolylineMarksTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override { shape = makeNetworkShape(host); }
    void TearDown() override
    {
        shape.reset();
        registerTestEntities();
    }
    // The polyline is green; after adding it the indexes and visibility are rebuilt so selection
    // and hit tests find it. The reference stays valid while the shape owns the entity.
    DPolyline& add(PointArray points)
    {
        auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, std::move(points), 0x00FF00));
        DPolyline& made = *line;
        shape->addEntity(std::move(line));
        shape->RebuildIndexes();
        shape->UpdateVisible();
        return made;
    }
    // Alpha is masked off so results compare as plain 0xRRGGBB values.
    static QRgb at(const ImageCanvas& canvas, PixelPoint p) { return canvas.image().pixel(p.x, p.y) & 0xFFFFFFu; }

    PolylineMarksHost host;
    std::unique_ptr<DShape> shape;
};

TEST_F(PolylineMarksTest, OneSelectedPolylineShowsSquaresSegmentHandlesAndTheFrameTwoShowBlueSquaresOnly)
{
    DPolyline& line = add({{-40000, 0}, {0, 0}, {0, 40000}});
    DPolyline& other = add({{20000, -20000}, {60000, -20000}});
    ImageCanvas canvas(host.viewWidth(), host.viewHeight());
    canvas.clear(0xFFFFFF);
    // The blank image is kept for the final check that deselecting removes every mark.
    const QImage before = canvas.image();
    host.canvas = &canvas;

    // Selecting draws its marks straight onto the host's canvas; nothing calls Paint here.
    line.SetSelected(*shape, true);
    const PixelPoint vertex = shape->WorldToScreen({-40000, 0});
    // The midpoint of the first segment, from (-40000, 0) to (0, 0).
    const PixelPoint handle = shape->WorldToScreen({-20000, 0});
    const PixelRect frame = line.FrameRect(*shape);
    // One pixel right and up lands inside the square rather than on the line through the vertex.
    EXPECT_EQ(at(canvas, {vertex.x + 1, vertex.y - 1}), 0x000000u) << "a black square at a free vertex";
    EXPECT_EQ(at(canvas, {handle.x + 1, handle.y - 1}), 0xFF0000u) << "a red segment handle (QRgb: red high)";
    // The frame's right edge (the frame of a multiple selection never runs there: the other
    // polyline reaches further right).
    const PixelPoint frameEdge{frame.right - 1, (frame.top + frame.bottom) / 2};
    EXPECT_NE(at(canvas, frameEdge), 0xFFFFFFu) << "the frame";
    // Two segments give two handles; the first one's centre must be the pixel of that midpoint.
    ASSERT_EQ(DPolyline::SegmentHandles.size(), 2u);
    EXPECT_EQ(DPolyline::SegmentHandles[0].centre, handle);

    // A vertex 2 pixels away wins over the segment handle of the same index; the handle of
    // segment i wins over vertex i + 1.
    line.editMouseMove(*shape, 0, vertex.x + 2, vertex.y);
    EXPECT_TRUE(line.testState(kStateVertexMove));
    EXPECT_EQ(DPolyline::HitIndex, 0);
    line.editMouseMove(*shape, 0, handle.x, handle.y + 2);
    EXPECT_TRUE(line.testState(kStateSegmentHandle));
    EXPECT_EQ(DPolyline::HitIndex, 0);

    // With a second polyline selected the marks are redrawn as for a multiple selection.
    other.SetSelected(*shape, true);
    EXPECT_EQ(at(canvas, {vertex.x + 1, vertex.y - 1}), 0x0000FFu) << "blue squares for one of several";
    EXPECT_EQ(at(canvas, {handle.x + 1, handle.y - 1}), 0xFFFFFFu) << "no segment handles";
    EXPECT_EQ(at(canvas, frameEdge), 0xFFFFFFu) << "no frame";

    // Both are deselected so the marks drawn on selection are drawn again and cancel out, leaving
    // the blank image.
    other.SetSelected(*shape, false);
    line.SetSelected(*shape, false);
    EXPECT_EQ(canvas.image(), before) << "drawn twice, every mark is gone";
    // The canvas is local and goes out of scope at the end of the test, so the host must not keep
    // pointing at it.
    host.canvas = nullptr;
}

} // namespace
} // namespace tevra::model::testing
