// Painting a scheme onto the back-buffer image: sheet, grid and entities at two scales saved
// as PNG for a person to look at, and "draw twice to erase" holding pixel for pixel.
#include "tools/testsupport/TestApplication.h"
#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/testsupport/TestOutput.h"
#include "editor/model/testsupport/SampleScheme.h"

#include "editor/model/qt/DesktopScreenMetrics.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace tevra::model::testing {
namespace {

class PaintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tevra::testing::ensureApplication<QGuiApplication>(); }
    void SetUp() override { sample = buildSampleScheme(host); }

    // Sets the zoom with a grid of the given step and paints the whole view.
    ImageCanvas paintAt(double zoom, int32_t gridStep)
    {
        DShape& shape = *sample.shape;
        shape.view().scale().Zoom = zoom;
        shape.view().scale().GridRequested = 1;
        shape.view().scale().RequestedStepX = shape.view().scale().RequestedStepY = gridStep;
        shape.view().recomputeScale();
        shape.UpdateGridStep();
        shape.RecalcVisibleLayers();
        shape.UpdateVisible();
        ImageCanvas canvas(host.viewWidth(), host.viewHeight());
        QFont font("DejaVu Sans");
        font.setPixelSize(11);
        canvas.setFont(font);
        canvas.clear(shape.colors().background);
        shape.Paint(canvas);
        return canvas;
    }
    static QString outputPath(const QString& name) { return testOutputPath(name); }
    QRgb pixelAt(const ImageCanvas& canvas, PixelPoint p) { return canvas.image().pixel(p.x, p.y) & 0xFFFFFFu; }

    FixedViewHost host{800, 600};
    SampleScheme sample;
};

TEST_F(PaintTest, SchemeAtTwoScalesShowsSheetGridAndEntities)
{
    struct Scale {
        double zoom;
        int32_t grid;
        const char* file;
    };
    for (const Scale& s : {Scale{0.0002, 25000, "scheme_1to5000.png"}, Scale{0.0005, 10000, "scheme_1to2000.png"}}) {
        ImageCanvas canvas = paintAt(s.zoom, s.grid);
        ASSERT_TRUE(canvas.image().save(outputPath(s.file))) << s.file;
        DShape& shape = *sample.shape;
        ASSERT_TRUE(shape.view().scale().GridShown) << s.file;

        // The filled polygon's inside is its fill colour ($80FFFF is RGB 255, 255, 128).
        const PixelPoint inside = shape.WorldToScreen({-205000, 128000});
        EXPECT_EQ(pixelAt(canvas, inside), 0xFFFF80u) << s.file;
        // The pipe's middle segment is in its pen colour ($0000C0 is red 192).
        const PixelPoint onPipe = shape.WorldToScreen({0, 12000});
        EXPECT_EQ(pixelAt(canvas, onPipe), 0xC00000u) << s.file;
        // A grid line crossing in an empty part of the sheet is silver.
        const int32_t step = shape.view().gridStepPixelsX();
        const PixelPoint crossing{shape.view().referencePoint().x + 7 * step,
                                  shape.view().referencePoint().y + 5 * shape.view().gridStepPixelsY()};
        EXPECT_EQ(pixelAt(canvas, crossing), 0xC0C0C0u) << s.file;
        // Where the sheet lies inside the view its frame is black.
        if (shape.SheetLeft() >= 0) {
            EXPECT_EQ(pixelAt(canvas, {shape.SheetLeft(), shape.view().referencePoint().y + 3}), 0x000000u) << s.file;
        }
    }
}

TEST_F(PaintTest, DrawingTwiceInNotXorRestoresEveryPixel)
{
    ImageCanvas canvas = paintAt(0.0005, 10000);
    const QImage before = canvas.image().copy();
    DShape& shape = *sample.shape;

    shape.view().setFrame(true, -150000, 100000, 120000, -60000);
    shape.DrawSelectionFrame(canvas);
    EXPECT_NE(canvas.image(), before) << "the frame shows";
    shape.DrawSelectionFrame(canvas);
    EXPECT_EQ(canvas.image(), before) << "drawn again it is gone";

    sample.pipe->drawSelectionMarks(shape, canvas);
    EXPECT_NE(canvas.image(), before);
    sample.pipe->drawSelectionMarks(shape, canvas);
    EXPECT_EQ(canvas.image(), before);

    // A wide polygon outline and an ellipse, drawn through the painter in not-XOR mode.
    canvas.pen = {0x0000FF, 3, PenStyle::Solid, PenMode::NotXor};
    canvas.brush = {0x00FF00, BrushStyle::Solid};
    const std::vector<PixelPoint> triangle{{100, 100}, {300, 150}, {150, 320}};
    for (int i = 0; i < 2; ++i) {
        canvas.polygon(triangle);
        canvas.ellipse(400, 200, 470, 260);
        canvas.moveTo(10, 590);
        canvas.lineTo(790, 10);
    }
    EXPECT_EQ(canvas.image(), before);
}

TEST_F(PaintTest, HiddenLayerIsNotPainted)
{
    DShape& shape = *sample.shape;
    shape.layer(1).SetVisible(shape, false);
    ImageCanvas canvas = paintAt(0.0005, 10000);
    EXPECT_EQ(pixelAt(canvas, shape.WorldToScreen({-205000, 128000})), 0xFFFFFFu);
}

TEST_F(PaintTest, DocumentOnTheDesktopScreenHasUsablePixelsPerMillimetre)
{
    // The offscreen platform may report any physical size, 0 included: the document must still
    // get a usable scale.
    const ScreenMetrics metrics = DesktopScreenMetrics().screenMetrics();
    EXPECT_GT(metrics.widthPixels, 0);
    auto shape = DShape::Create(host, metrics, {}, builtInShapeColors(0));
    EXPECT_GE(shape->view().pixelsPerMmX(), 1.0);
    EXPECT_TRUE(isUsableScaleRecord(shape->view().scale()));
    EXPECT_GE(shape->view().gridStepPixelsX(), 1);

    auto headless = DShape::Create(host, {1024, 768, 0.0, 0.0}, {}, builtInShapeColors(0));
    EXPECT_EQ(headless->view().pixelsPerMmX(), 4.0);
    EXPECT_TRUE(isUsableScaleRecord(headless->view().scale()));
}

TEST(ImageCanvasPixels, ThinLinesLeaveOutTheirEndPixelAndRectanglesCoverLeftToRightMinusOne)
{
    ImageCanvas canvas(20, 20);
    canvas.clear(0xFFFFFF);
    canvas.pen = {0x000000, 1, PenStyle::Solid, PenMode::Copy};
    canvas.moveTo(2, 2);
    canvas.lineTo(8, 2);
    EXPECT_EQ(canvas.image().pixel(7, 2) & 0xFFFFFFu, 0u);
    EXPECT_EQ(canvas.image().pixel(8, 2) & 0xFFFFFFu, 0xFFFFFFu);
    canvas.brush = {0x0000FF, BrushStyle::Solid};
    canvas.rectangle(10, 10, 15, 15);
    EXPECT_EQ(canvas.image().pixel(10, 10) & 0xFFFFFFu, 0u);        // outline
    EXPECT_EQ(canvas.image().pixel(14, 14) & 0xFFFFFFu, 0u);        // last outline pixel
    EXPECT_EQ(canvas.image().pixel(15, 15) & 0xFFFFFFu, 0xFFFFFFu); // outside
    EXPECT_EQ(canvas.image().pixel(12, 12) & 0xFFFFFFu, 0xFF0000u); // red fill inside
}

} // namespace
} // namespace tevra::model::testing
