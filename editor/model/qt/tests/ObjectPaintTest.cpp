// Painting objects from their library symbols onto the back-buffer image: the elements filled
// with the pen or with the fill colour (the background for a standalone object, the valve state
// on a pipe), and a valve turned with a vertical segment.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/testsupport/ObjectScheme.h"

#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

constexpr Colour kGreen = 0x00FF00;

class ObjectPaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override
    {
        registerObjectClasses();
        shape = DShape::Create(host, testScreen(), {400000, -400000, 300000, -300000}, builtInShapeColors(0));
    }
    void TearDown() override { registerTestEntities(); }

    ImageCanvas paint()
    {
        shape->packLayers();
        shape->RebuildIndexes();
        shape->RecalcVisibleLayers();
        shape->UpdateVisible();
        ImageCanvas canvas(host.viewWidth(), host.viewHeight());
        canvas.clear(shape->colors().background);
        shape->Paint(canvas);
        return canvas;
    }
    static QRgb pixelAt(const ImageCanvas& canvas, PixelPoint p, int dx, int dy)
    {
        return canvas.image().pixel(p.x + dx, p.y + dy) & 0xFFFFFFu;
    }

    SymbolHost<> host{800, 600};
    std::unique_ptr<DShape> shape;
};

TEST_F(ObjectPaintTest, SymbolsAreFilledWithThePenOrTheFillColourAndTurnWithTheirSegment)
{
    auto source = makeObject(*shape, 0, {-40000, 20000});
    source->params().penColour = kGreen;
    DObject& placedSource = static_cast<DObject&>(shape->addEntity(std::move(source)));

    auto line = makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {{0, 0}, {0, 40000}}, kGreen));
    DPolyline& section = static_cast<DPolyline&>(shape->addEntity(std::move(line)));
    DInLineObject& valve = putOnPolyline(*shape, section, -kValve, {0, 0.5f});
    valve.params().penColour = kGreen;
    valve.params().perKindByte = kSupplyClosed;
    valve.params().fillColour = ValveStateColour(kSupplyClosed); // magenta

    ImageCanvas canvas = paint();
    // The document paints objects on pipes from their layer; a polyline paints those on it when
    // it is painted itself.
    section.paint(*shape, canvas);
    const QRgb white = 0xFFFFFF, green = 0x00FF00, magenta = 0xFF00FF;

    const PixelPoint s = shape->WorldToScreen(placedSource.vertices().front());
    EXPECT_EQ(pixelAt(canvas, s, 0, 0), green) << "the centre ellipse is filled with the pen";
    EXPECT_EQ(pixelAt(canvas, s, 3, 3), white) << "the square is filled with the background";
    EXPECT_EQ(pixelAt(canvas, s, -5, 0), green) << "the square's outline";
    EXPECT_EQ(pixelAt(canvas, s, -7, 0), white) << "nothing outside the symbol";

    // The segment points up the screen: the valve turned by a quarter, its pen-filled left
    // wing now below the vertex, its right wing above and filled with the state colour.
    const PixelPoint v = shape->WorldToScreen(valve.vertices().front());
    EXPECT_EQ(pixelAt(canvas, v, 1, 4), green);
    EXPECT_EQ(pixelAt(canvas, v, 1, -4), magenta);
    EXPECT_EQ(pixelAt(canvas, v, 4, 1), white) << "nothing beside the turned wings";
}

} // namespace
} // namespace tevra::model::testing
