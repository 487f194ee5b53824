// A trackbar scroll moves the back buffer's pixels and paints only the strip that came into
// view. The oracle is a full repaint at the same position: after every step of a run over the
// product's demo scheme (symbols, sections with wide pens, captions, a selection drawn in
// not-XOR) the scrolled back buffer must be pixel for pixel what painting everything gives.
#include "AppTestSupport.h"

#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/app/main/paintframe/ShiftImage.h"
#include "editor/model/core/Entity.h"
#include "editor/model/core/LayerTable.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QSlider>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

class ScrollRepaintTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const auto product = std::filesystem::path(TEVRA_BINARY_DIR) / "product";
        std::filesystem::copy_file(product / "HEAT.CML", dir.path() / "HEAT.CML");
        std::filesystem::copy(product / "PROJECT", dir.path() / "PROJECT");
        std::filesystem::copy_file(product / "config.dbf", dir.path() / "config.dbf");
    }

    // The demo scheme opened in a window, the whole of it in view.
    TfrmEdMain* openDemo()
    {
        const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
        EXPECT_TRUE(std::filesystem::exists(demo / "DEMO.wgrf")) << "the build writes the demo scheme";
        std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
        window->show();
        window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
        TfrmEdMain* editor = window->ActiveEditorWindow();
        if (editor == nullptr)
            return nullptr;
        editor->mnZoomAllClick();
        QApplication::processEvents();
        return editor;
    }

    // The back buffer as it stands, then as a full repaint at the same position leaves it.
    static std::pair<QImage, QImage> scrolledAndRepainted(TfrmEdMain& editor)
    {
        const QImage scrolled = editor.frmPaint()->PaintCanvas().image().copy();
        editor.frmPaint()->RepaintDocument();
        return {scrolled, editor.frmPaint()->PaintCanvas().image().copy()};
    }

    // How many pixels of two images of one size differ.
    static int differingPixels(const QImage& a, const QImage& b)
    {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

    // Takes every step of kSteps in turn from the middle of both ranges and compares the
    // scrolled back buffer with a full repaint.
    void runSteps(TfrmEdMain& editor, const std::string& label);
};

struct Step {
    const char* what;
    bool vertical;
    // Quarter screens (the arrow keys' step) added to the trackbar's position; a small fraction
    // gives a step of a few pixels, more than four quarters a step past the view's size.
    double quarters;
};

// From the middle of the range: there and back on each axis by quarter screens, steps of a few
// pixels, and jumps of more than the view's size to the ends of the range and back.
const Step kSteps[] = {
    {"horizontal +1/4", false, 1},          {"horizontal -1/4", false, -1},   {"horizontal -1/4 again", false, -1},
    {"horizontal +1/4 again", false, 1},    {"vertical +1/4", true, 1},       {"vertical -1/4", true, -1},
    {"vertical -1/4 again", true, -1},      {"vertical +1/4 again", true, 1}, {"horizontal, a few pixels", false, 0.02},
    {"vertical, a few pixels", true, 0.03}, {"horizontal +9/4", false, 9},    {"horizontal -9/4", false, -9},
    {"horizontal +3/4", false, 3},          {"vertical -9/4", true, -9},      {"vertical +9/4", true, 9},
};

void ScrollRepaintTest::runSteps(TfrmEdMain& editor, const std::string& label)
{
    QSlider* horz = editor.frmPaint()->scbrHorz();
    QSlider* vert = editor.frmPaint()->scbrVert();
    horz->setValue((horz->minimum() + horz->maximum()) / 2);
    vert->setValue((vert->minimum() + vert->maximum()) / 2);
    editor.frmPaint()->RepaintDocument();
    for (const Step& step : kSteps) {
        QSlider* trackbar = step.vertical ? vert : horz;
        const int32_t quarter = step.vertical ? editor.VertScrollStep() : editor.HorzScrollStep();
        const QImage before = editor.frmPaint()->PaintCanvas().image().copy();
        const int from = trackbar->value();
        trackbar->setValue(from + static_cast<int>(step.quarters * quarter));
        ASSERT_NE(trackbar->value(), from) << label << step.what << ": the steps stay in the trackbar's range";
        const auto [scrolled, repainted] = scrolledAndRepainted(editor);
        EXPECT_NE(scrolled, before) << label << step.what << ": the view moved";
        EXPECT_EQ(differingPixels(scrolled, repainted), 0) << label << step.what;
    }
}

// The window's first paint shows the document as painting it whole at that size gives, although
// the painting waited through the window's set-up, scaling and resizes until that paint.
TEST_F(ScrollRepaintTest, TheFirstPaintShowsTheDocumentPaintedWhole)
{
    const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
    window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr);
    window->showMaximized();
    QApplication::processEvents();
    TPaintBox* box = editor->frmPaint()->PaintBox();
    ASSERT_TRUE(box->isVisible());
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);

    model::DShape& shape = *editor->frmPaint()->Shape();
    model::ImageCanvas whole(box->width(), box->height());
    whole.clear(shape.colors().background);
    shape.Paint(whole);
    ASSERT_EQ(shown.size(), whole.image().size());
    EXPECT_EQ(differingPixels(shown, whole.image()), 0);
    model::ImageCanvas background(box->width(), box->height());
    background.clear(shape.colors().background);
    EXPECT_GT(differingPixels(shown, background.image()), 1000) << "the demo's drawing is shown";
}

// As the program starts: the scheme of the command line is opened in the hidden main window,
// which is then shown maximised. The window is set up, scaled, laid out and shown before its
// first paint; the document is painted once, for that paint, and its screen positions (what a
// click right after the start hits) are already those of the painting before it happens.
TEST_F(ScrollRepaintTest, TheDocumentIsPaintedOnceForTheFirstPaintAndPlacedBeforeIt)
{
    const auto demo = std::filesystem::path(TEVRA_BINARY_DIR) / "product" / "Project" / "DEMO";
    std::filesystem::copy(demo, dir.path() / "DEMO", std::filesystem::copy_options::recursive);
    window->OpenSchemePath((dir.path() / "DEMO" / "DEMO").string());
    TfrmEdMain* editor = window->ActiveEditorWindow();
    ASSERT_NE(editor, nullptr);
    TfrmPaint& frame = *editor->frmPaint();
    EXPECT_EQ(frame.DocumentPaints(), 0) << "a hidden window's document is not painted";

    window->showMaximized();
    TPaintBox* box = frame.PaintBox();
    ASSERT_TRUE(box->isVisible());
    model::DShape& shape = *frame.Shape();
    // A trackbar step before the first paint moves the view without painting it.
    frame.scbrHorz()->setValue(frame.scbrHorz()->value() + editor->HorzScrollStep());
    // The objects in view and where they are on the screen before any paint.
    std::vector<std::pair<model::DEntity*, model::PixelPoint>> inView;
    for (model::DEntity* entity : shape.layer(model::kLayerObjects).visibleList()) {
        const model::PixelPoint at = shape.WorldToScreen(entity->vertices().front());
        if (at.x > 0 && at.y > 0 && at.x < box->width() && at.y < box->height())
            inView.emplace_back(entity, at);
    }
    ASSERT_GE(inView.size(), 3u) << "the demo's objects are in view at the start";
    std::vector<model::DEntity*> hitBefore;
    for (const auto& [entity, at] : inView) {
        EXPECT_TRUE(shape.FindObjectAt(at)) << "a click on an object's place finds one";
        hitBefore.push_back(shape.foundObject());
    }
    EXPECT_EQ(frame.DocumentPaints(), 0) << "placing the view paints nothing";

    QApplication::processEvents();
    EXPECT_EQ(frame.DocumentPaints(), 1) << "the document is painted once for the first paint";
    for (size_t i = 0; i < inView.size(); ++i) {
        const auto& [entity, at] = inView[i];
        const model::PixelPoint painted = shape.WorldToScreen(entity->vertices().front());
        EXPECT_EQ(painted.x, at.x);
        EXPECT_EQ(painted.y, at.y);
        // The layout may still have narrowed the box before the paint: only what stays in view.
        if (at.x >= box->width() || at.y >= box->height())
            continue;
        shape.setFoundObject(nullptr);
        EXPECT_TRUE(shape.FindObjectAt(at));
        EXPECT_EQ(shape.foundObject(), hitBefore[i]) << "the same object at " << at.x << "," << at.y;
    }
}

TEST_F(ScrollRepaintTest, EveryScrollStepLeavesTheBackBufferAsAFullRepaint)
{
    TfrmEdMain* editor = openDemo();
    ASSERT_NE(editor, nullptr);
    ASSERT_GT(editor->Shape().layer(model::kLayerObjects).Count(), 0);
    runSteps(*editor, "");
}

TEST_F(ScrollRepaintTest, ASelectionScrollsWithTheDrawing)
{
    TfrmEdMain* editor = openDemo();
    ASSERT_NE(editor, nullptr);
    editor->Shape().SelectAllVisible();
    editor->frmPaint()->RepaintDocument();
    ASSERT_GT(editor->Shape().SelectedCount(), 1);
    runSteps(*editor, "selected: ");
}

// A pan drag moves the view on both axes at once: the moved back buffer with a column strip and
// a row strip painted again equals a full repaint after every mouse move, selection included.
TEST_F(ScrollRepaintTest, EveryPanMoveLeavesTheBackBufferAsAFullRepaint)
{
    TfrmEdMain* editor = openDemo();
    ASSERT_NE(editor, nullptr);
    editor->Shape().SelectAllVisible();
    QSlider* horz = editor->frmPaint()->scbrHorz();
    QSlider* vert = editor->frmPaint()->scbrVert();
    horz->setValue((horz->minimum() + horz->maximum()) / 2);
    vert->setValue((vert->minimum() + vert->maximum()) / 2);
    editor->frmPaint()->RepaintDocument();
    TShiftImage& pan = editor->ShiftImage();
    const int startX = 400;
    const int startY = 300;
    pan.MouseDown(model::kButtonLeft, 0, startX, startY);
    // Mouse positions relative to the press: small and large, every direction, one far past the
    // trackbars' range (the view goes back to where the drag began) and back into it.
    const QPoint moves[] = {{37, 21}, {80, -45}, {-120, 66}, {3, 1}, {-3, -200}, {250, 170}, {5000, 5000}, {-60, 40}};
    for (const QPoint& move : moves) {
        const QImage before = editor->frmPaint()->PaintCanvas().image().copy();
        pan.MouseMove(model::kShiftLeftButton, startX + move.x(), startY + move.y());
        const auto [scrolled, repainted] = scrolledAndRepainted(*editor);
        EXPECT_NE(scrolled, before) << move.x() << ", " << move.y() << ": the view moved";
        EXPECT_EQ(differingPixels(scrolled, repainted), 0) << move.x() << ", " << move.y();
    }
    pan.MouseUp(model::kButtonLeft, 0, startX, startY);
}

// Only the strip that came into view is painted: a mark set on the back buffer where the
// drawing stays in view moves with the drawing instead of being painted over.
TEST_F(ScrollRepaintTest, AQuarterStepMovesThePixelsAndPaintsOnlyTheNewStrip)
{
    TfrmEdMain* editor = openDemo();
    ASSERT_NE(editor, nullptr);
    TfrmPaint& frame = *editor->frmPaint();
    QImage& image = frame.PaintCanvas().image();
    const int width = image.width();
    const int height = image.height();
    ASSERT_GT(width, 40);
    const QPoint mark(width / 2, height / 2);
    image.setPixel(mark, 0xFF123456u);
    const model::PixelPoint before = editor->Shape().view().originOffset();
    frame.scbrHorz()->setValue(frame.scbrHorz()->value() + editor->HorzScrollStep());
    const int dx = before.x - editor->Shape().view().originOffset().x;
    ASSERT_NE(dx, 0);
    ASSERT_LT(std::abs(dx), width / 2) << "a quarter screen keeps the mark in view";
    EXPECT_EQ(frame.PaintCanvas().image().pixel(mark.x() + dx, mark.y()), 0xFF123456u);
}

} // namespace
} // namespace tevra::app
