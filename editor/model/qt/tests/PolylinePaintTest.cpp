// The polyline classes on the back-buffer image: the rubber band and the outline drawn twice in
// not-XOR mode restore every pixel, a finished polyline looks as a fresh paint draws it, and a
// filled polygon fills its inside while an outlined one does not.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/testsupport/PolylineScheme.h"
#include "editor/model/testsupport/SelectionHost.h"

#include "editor/common/CommonState.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

class PolylinePaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override
    {
        sample = buildPolylineScheme(host);
        DShape& shape = *sample.shape;
        shape.view().scale().Zoom = 0.0005;
        shape.view().scale().GridRequested = 0;
        shape.view().recomputeScale();
        shape.UpdateGridStep();
        shape.RecalcVisibleLayers();
        shape.UpdateVisible();
        canvas.clear(shape.colors().background);
        shape.Paint(canvas);
        host.canvas = &canvas;
    }
    void TearDown() override { registerTestEntities(); }
    QRgb pixelAt(PixelPoint p) const { return canvas.image().pixel(p.x, p.y) & 0xFFFFFFu; }
    // The document painted afresh on a new image.
    QImage freshPaint()
    {
        DShape& shape = *sample.shape;
        shape.RecalcVisibleLayers();
        shape.UpdateVisible();
        ImageCanvas fresh(host.viewWidth(), host.viewHeight());
        fresh.clear(shape.colors().background);
        shape.Paint(fresh);
        return fresh.image().copy();
    }

    // The test's own settings, identifiers and pool, the defaults at its start, as a run has them.
    tevra::CommonState common;
    tevra::ProgramCommonState::Scope commonScope{common};
    SelectionHost host;
    ImageCanvas canvas{800, 600};
    PolylineScheme sample;
};

TEST_F(PolylinePaintTest, OutlineAndFrameDrawnTwiceRestoreEveryPixel)
{
    DShape& shape = *sample.shape;
    const QImage before = canvas.image().copy();
    for (DPolyline* entity : {static_cast<DPolyline*>(sample.line), static_cast<DPolyline*>(sample.outline),
                              static_cast<DPolyline*>(sample.filled)}) {
        entity->drawXorOutline(shape, canvas);
        EXPECT_NE(canvas.image(), before) << "the outline shows, kind " << int(entity->kind());
        EXPECT_EQ(canvas.pen.mode, PenMode::Copy) << "copy mode afterwards";
        entity->drawXorOutline(shape, canvas);
        EXPECT_EQ(canvas.image(), before) << "drawn again it is gone, kind " << int(entity->kind());

        entity->drawSelectionMarks(shape, canvas);
        EXPECT_NE(canvas.image(), before);
        entity->drawSelectionMarks(shape, canvas);
        EXPECT_EQ(canvas.image(), before);
    }
}

TEST_F(PolylinePaintTest, FilledPolygonFillsItsInsideWithItsPenColour)
{
    DShape& shape = *sample.shape;
    // The filled triangle (0,-60000) (60000,-60000) (30000,-20000), pen $800000 (blue 128); its
    // fill colour $00FF00 is not used for the body.
    EXPECT_EQ(pixelAt(shape.WorldToScreen({30000, -40000})), 0x000080u);
    EXPECT_EQ(pixelAt(shape.WorldToScreen({5000, -25000})), 0xFFFFFFu) << "outside, beside its slanted side";
    // The outlined square keeps the background inside and shows its pen colour $000080 on its
    // sides.
    EXPECT_EQ(pixelAt(shape.WorldToScreen({-40000, 20000})), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(shape.WorldToScreen({-60000, 20000})), 0x800000u);
    // The open polyline is drawn in its pen colour $008000 (green 128) and not closed.
    EXPECT_EQ(pixelAt(shape.WorldToScreen({20000, 0})), 0x008000u);
    EXPECT_EQ(pixelAt(shape.WorldToScreen({20000, 15000})), 0xFFFFFFu) << "no closing segment";
}

TEST_F(PolylinePaintTest, PaintShowsTheObjectsOnItAndThoseAtItsVertices)
{
    DShape& shape = *sample.shape;
    DPolyline& line = *sample.line;
    // An object at the polyline's first vertex, painted before the line: the line's paint
    // draws it again on top.
    auto object = makeEntity<TestObject>(shape, makeParams(kKindObject, {{0, 0}}, 0x000000, 0xFF00FF), kKindObject);
    DEntity::ConnectKeyPoints(*line.keyPoints().front(), *object->keyPoints().front());
    object->setState(kStateSelected, true);
    const PixelPoint start = shape.WorldToScreen({0, 0});
    const PixelPoint valve = shape.WorldToScreen(line.inLineObjects()[0]->vertices().front());

    canvas.clear(shape.colors().background);
    object->draw(shape, canvas);
    line.paint(shape, canvas);
    EXPECT_EQ(pixelAt({start.x + 1, start.y}), 0xFF00FFu) << "the object's fill over the line";
    EXPECT_TRUE(object->testState(kStateSelected)) << "its selection state is restored";
    EXPECT_EQ(pixelAt(valve), 0xFFFF00u) << "the object on the line in its fill colour $00FFFF";

    shape.layer(kLayerInLineObjects).setVisibleFlag(false);
    canvas.clear(shape.colors().background);
    line.paint(shape, canvas);
    EXPECT_EQ(pixelAt(valve), 0x008000u) << "with layer 5 hidden only the line shows there";
}

TEST_F(PolylinePaintTest, CancelledDrawingLeavesTheImageAsItWas)
{
    DShape& shape = *sample.shape;
    const QImage before = canvas.image().copy();
    auto line = std::make_unique<DPolyline>();
    line->create(shape, makeParams(kKindPolyline, {shape.ScreenToWorld({100, 500})}));
    DPolyline& drawn = *line;
    shape.creation().Begin(std::move(line));
    for (PixelPoint p : {PixelPoint{300, 520}, PixelPoint{320, 420}, PixelPoint{500, 430}}) {
        for (int step = 1; step <= 4; ++step)
            drawn.createMouseMove(shape, 0, p.x - 8 * (4 - step), p.y + 3 * (4 - step));
        drawn.createMouseDown(shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    }
    drawn.createMouseMove(shape, 0, 600, 560);
    EXPECT_NE(canvas.image(), before) << "the rubber band shows";
    drawn.createMouseDown(shape, kButtonRight, kShiftRightButton, 600, 560);
    EXPECT_NE(canvas.image(), before) << "one vertex taken back, the rest still shows";
    drawn.createMouseDown(shape, kButtonRight, kShiftRightButton | kShiftDoubleClick, 600, 560);
    EXPECT_EQ(shape.creation().entity(), nullptr);
    EXPECT_EQ(canvas.image(), before) << "every rubber-band pixel erased";
}

TEST_F(PolylinePaintTest, FinishedPolylineLooksAsAFreshPaintDrawsIt)
{
    DShape& shape = *sample.shape;
    auto line = std::make_unique<DPolyline>();
    DEntityParams params = makeParams(kKindPolyline, {shape.ScreenToWorld({100, 500})}, 0x0000FF);
    line->create(shape, params);
    DPolyline& drawn = *line;
    shape.creation().Begin(std::move(line));
    for (PixelPoint p : {PixelPoint{300, 520}, PixelPoint{320, 420}, PixelPoint{500, 430}}) {
        drawn.createMouseMove(shape, 0, p.x, p.y);
        drawn.createMouseDown(shape, kButtonLeft, kShiftLeftButton, p.x, p.y);
    }
    drawn.createMouseDown(shape, kButtonLeft, kShiftLeftButton | kShiftDoubleClick, 500, 430);
    ASSERT_EQ(shape.creation().entity(), nullptr);
    ASSERT_EQ(drawn.vertices().size(), 4u);
    EXPECT_EQ(canvas.image(), freshPaint()) << "no rubber band left, the line drawn in its colour";
}

} // namespace
} // namespace tevra::model::testing
