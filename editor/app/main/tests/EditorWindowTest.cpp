// The editor window and its paint frame offscreen: wheel zoom, trackbar scrolling, the pan tool,
// keys, zoom all, layers, the view records' undo and redo, and a picture of the window.
#include "AppTestSupport.h"

#include "editor/app/main/windows/NumberText.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/ViewHistory.h"
#include "editor/model/document/SelectedShape.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>

#include <cmath>

namespace tevra::app {
namespace {

using namespace tevra::model;
using testing::MainWindowFixture;

// Fixture with a scheme window that has a drawing. It holds the paint frame's horizontal and
// vertical trackbars, whose values are the view's positions, and has helpers that read the zoom
// and the history records.
class EditorWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        editor = addSchemeWindow();
        horz = editor->frmPaint()->scbrHorz();
        vert = editor->frmPaint()->scbrVert();
    }
    double zoom() const { return editor->Shape().view().scale().Zoom; }
    // Returned as size_t so it compares with the unsigned literals the tests use.
    size_t records() const { return static_cast<size_t>(editor->History().Count()); }
    HistoryKind kindOf(int index) const { return editor->History().At(index).kind(); }

    TfrmEdMain* editor = nullptr;
    QSlider* horz = nullptr;
    QSlider* vert = nullptr;
};

TEST_F(EditorWindowTest, FiveWheelTurnsMakeOneRecordWhoseUndoRestoresTheView)
{
    const double zoomBefore = zoom();
    const int h0 = horz->value();
    const int v0 = vert->value();
    for (int turn = 0; turn < 5; ++turn) {
        // 120 is one wheel notch. Each notch multiplies the zoom by 1.2, so five give 1.2^5 =
        // 2.48832 times the start, and the turns in a row merge into one Zoom record.
        editor->ZoomWheel(120);
    }
    EXPECT_EQ(records(), 1u);
    // The tolerance is relative to the starting zoom, since zooms can be very small numbers.
    EXPECT_NEAR(zoom(), zoomBefore * std::pow(1.2, 5), 1e-12 * zoomBefore);
    EXPECT_EQ(kindOf(0), HistoryKind::Zoom);

    // Undo restores the zoom and both trackbar positions. Undo and redo replay records without
    // adding any.
    editor->mnUndoClick();
    EXPECT_DOUBLE_EQ(zoom(), zoomBefore);
    EXPECT_EQ(horz->value(), h0);
    EXPECT_EQ(vert->value(), v0);
    EXPECT_EQ(records(), 1u) << "undo records nothing";
    editor->mnRedoClick();
    EXPECT_NEAR(zoom(), zoomBefore * std::pow(1.2, 5), 1e-12 * zoomBefore);

    // Turning the other way after a trackbar move starts a record of its own.
    horz->setValue(horz->value() + 100);
    // The trackbar move adds a TrackBarMove record, and the wheel turn after it starts a new Zoom
    // record: 1 + 1 + 1 = 3.
    editor->ZoomWheel(-120);
    EXPECT_EQ(records(), 3u);
}

TEST_F(EditorWindowTest, WheelKeepsTheWorldPointUnderTheMouse)
{
    // The mouse cursor's position in paint-box coordinates, the point the wheel zooms about.
    const QPoint p = editor->frmPaint()->PaintBox()->mapFromGlobal(QCursor::pos());
    const DShape& shape = editor->Shape();
    const int32_t wx = shape.ScreenToWorldX(p.x());
    const int32_t wy = shape.ScreenToWorldY(p.y());
    editor->ZoomWheel(120);
    editor->ZoomWheel(120);
    // Within the rounding of one trackbar step converted to pixels.
    EXPECT_NEAR(shape.ScreenToWorldX(p.x()), wx, 2.0 / shape.view().scale().PixelsPerUnitX + 1);
    EXPECT_NEAR(shape.ScreenToWorldY(p.y()), wy, 2.0 / shape.view().scale().PixelsPerUnitY + 1);
}

TEST_F(EditorWindowTest, ZoomOutsideTheScaleListIsIgnored)
{
    // At zoom 1.0 a wheel turn in, and at 1e-6 a turn out, finds no further scale in the list. The
    // zoom stays where it is and no record is made.
    editor->RecomputeZoom(1.0);
    editor->ZoomWheel(120);
    EXPECT_DOUBLE_EQ(zoom(), 1.0);
    EXPECT_EQ(records(), 0u);
    editor->RecomputeZoom(1e-6);
    editor->ZoomWheel(-120);
    EXPECT_DOUBLE_EQ(zoom(), 1e-6);
    EXPECT_EQ(records(), 0u);
}

TEST_F(EditorWindowTest, OneTrackbarMovedStepByStepLeavesOneRecord)
{
    const int h0 = horz->value();
    // Moves of the same trackbar in a row merge into one record, holding the first old position h0
    // and the last new one, h0 + 30.
    horz->setValue(h0 + 10);
    horz->setValue(h0 + 20);
    horz->setValue(h0 + 30);
    ASSERT_EQ(records(), 1u);
    ASSERT_EQ(kindOf(0), HistoryKind::TrackBarMove);
    EXPECT_EQ(static_cast<const TTrackBarMove&>(editor->History().At(0)).oldPosition, h0);
    EXPECT_EQ(static_cast<const TTrackBarMove&>(editor->History().At(0)).newPosition, h0 + 30);

    // Switching trackbars starts a new record each time: horizontal, vertical, horizontal again, 3
    // in all.
    vert->setValue(vert->value() + 5);
    horz->setValue(h0 + 40);
    EXPECT_EQ(records(), 3u);

    // The first undo takes the last horizontal move back from h0 + 40 to h0 + 30. The second
    // undoes the vertical move, and the third returns to h0.
    editor->mnUndoClick();
    EXPECT_EQ(horz->value(), h0 + 30);
    editor->mnUndoClick();
    editor->mnUndoClick();
    EXPECT_EQ(horz->value(), h0);
    EXPECT_EQ(records(), 3u) << "replaying records nothing";
    // The view follows the trackbar: offset = round(pixels per world unit * position).
    const DShape& shape = editor->Shape();
    EXPECT_EQ(shape.view().originOffset().x,
              static_cast<int32_t>(std::nearbyint(double(shape.view().scale().PixelsPerUnitX) * h0)));
}

TEST_F(EditorWindowTest, ArrowKeysScrollAQuarterScreenAndStopAtTheEnds)
{
    const int h0 = horz->value();
    const int v0 = vert->value();
    const int32_t hStep = editor->HorzScrollStep();
    const int32_t vStep = editor->VertScrollStep();
    // A quarter of the 1024 x 768 screen in world units.
    EXPECT_EQ(hStep, static_cast<int32_t>(std::trunc(256 / editor->Shape().view().scale().PixelsPerUnitX)));
    EXPECT_EQ(vStep, static_cast<int32_t>(std::trunc(192 / editor->Shape().view().scale().PixelsPerUnitY)));
    // 39, 37 and 40 are the Windows virtual-key codes for the right, left and down arrows.
    editor->FormKeyDown(39, 0);
    EXPECT_EQ(horz->value(), h0 + hStep);
    editor->FormKeyDown(37, 0);
    // From h0 + hStep, two left steps end at h0 - hStep.
    editor->FormKeyDown(37, 0);
    EXPECT_EQ(horz->value(), h0 - hStep);
    editor->FormKeyDown(40, 0);
    EXPECT_EQ(vert->value(), v0 + vStep);
    // The three horizontal presses merge into one record; the down arrow adds the second.
    EXPECT_EQ(records(), 2u);

    // At the maximum a right arrow cannot move further, so the value stays clamped.
    horz->setValue(horz->maximum());
    editor->FormKeyDown(39, 0);
    EXPECT_EQ(horz->value(), horz->maximum());
}

TEST_F(EditorWindowTest, NumericPlusAndMinusChangeTheScaleInOneRecord)
{
    const double zoomBefore = zoom();
    // 107 is the virtual-key code for the numeric-keypad plus. It multiplies the zoom by 1.2 and
    // records a ScaleChange.
    editor->FormKeyDown(107, 0);
    EXPECT_NEAR(zoom(), zoomBefore * 1.2, 1e-15);
    ASSERT_EQ(records(), 1u);
    EXPECT_EQ(kindOf(0), HistoryKind::ScaleChange);
    // Scale changes in a row change the last record in place.
    editor->FormKeyDown(107, 0);
    editor->menuItem("mnZoomIn")->trigger();
    editor->menuItem("mnZoomOut")->trigger();
    // 1.2 × 1.2 × 1.2 / 1.2 = 1.44 times the start, all held in the first record.
    EXPECT_NEAR(zoom(), zoomBefore * 1.44, 1e-15);
    EXPECT_EQ(records(), 1u);
    // Status panel 1 shows the scale as "1: " followed by the rounded reciprocal of the zoom. For
    // example, a zoom of 1/5000 times 1.44 gives "1: 3472".
    EXPECT_EQ(window->statusPanel(1)->text().toStdString(),
              "1: " + std::to_string(std::lround(1.0 / (zoomBefore * 1.44))));
    editor->mnUndoClick();
    EXPECT_NEAR(zoom(), zoomBefore, 1e-15);
    EXPECT_EQ(window->statusPanel(1)->text().toStdString(), "1: " + std::to_string(std::lround(1.0 / zoomBefore)));
}

TEST_F(EditorWindowTest, EscapeClearsTheSelection)
{
    editor->Shape().SelectAllVisible();
    ASSERT_GT(editor->Shape().SelectedCount(), 0);
    // 27 is the Escape virtual-key code.
    editor->FormKeyDown(27, 0);
    EXPECT_EQ(editor->Shape().SelectedCount(), 0);
}

TEST_F(EditorWindowTest, PanWithTheMiddleButtonMovesTheViewAndLeavesOneRecord)
{
    window->action("acSelect")->trigger();
    const int h0 = horz->value();
    const int v0 = vert->value();
    const DShape& shape = editor->Shape();
    // The shift-state flag tells the handlers the middle button is held, which starts the pan as
    // the Panning flag shows.
    editor->frmPaintPaintBoxMouseDown(kButtonMiddle, kShiftMiddleButton, 100, 100);
    EXPECT_TRUE(editor->frmPaint()->Panning);
    editor->frmPaintPaintBoxMouseMove(kShiftMiddleButton, 130, 100);
    editor->frmPaintPaintBoxMouseMove(kShiftMiddleButton, 150, 120);
    // The net drag is 50 pixels right and 20 down, from (100, 100) to (150, 120).
    editor->frmPaintPaintBoxMouseUp(kButtonMiddle, 0, 150, 120);
    EXPECT_FALSE(editor->frmPaint()->Panning);
    // A drag right and down by d pixels lowers each position by d pixels' worth of world units.
    const double unitsPerPixelX = 1.0 / shape.view().scale().PixelsPerUnitX;
    const double unitsPerPixelY = 1.0 / shape.view().scale().PixelsPerUnitY;
    // For example, at 0.1 pixels per unit, 50 pixels is 500 units, so the horizontal position
    // drops by 500.
    EXPECT_EQ(horz->value(), h0 + static_cast<int>(std::nearbyint(unitsPerPixelX * -50)));
    EXPECT_EQ(vert->value(), v0 + static_cast<int>(std::nearbyint(unitsPerPixelY * -20)));
    ASSERT_EQ(records(), 1u);
    EXPECT_EQ(kindOf(0), HistoryKind::Pan);

    editor->mnUndoClick();
    EXPECT_EQ(horz->value(), h0);
    EXPECT_EQ(vert->value(), v0);
    editor->mnRedoClick();
    EXPECT_EQ(horz->value(), h0 + static_cast<int>(std::nearbyint(unitsPerPixelX * -50)));
    // Redo reapplies the pan without a second record.
    EXPECT_EQ(records(), 1u);
}

TEST_F(EditorWindowTest, APanThatDoesNotMoveLeavesNoRecord)
{
    editor->frmPaintPaintBoxMouseDown(kButtonMiddle, kShiftMiddleButton, 100, 100);
    editor->frmPaintPaintBoxMouseMove(kShiftMiddleButton, 100, 100);
    editor->frmPaintPaintBoxMouseUp(kButtonMiddle, 0, 100, 100);
    EXPECT_EQ(records(), 0u);
}

TEST_F(EditorWindowTest, APanBeyondTheRangeGoesBackToItsStartAndResumes)
{
    window->action("acMove")->trigger();
    const int h0 = horz->value();
    // Ten units below the maximum. A drag to the left raises the position, so it quickly runs past
    // the range.
    horz->setValue(horz->maximum() - 10);
    const int start = horz->value();
    const size_t before = records();
    editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, 500, 300);
    // 400 pixels left would pass the maximum, so the view goes back to the pan's start instead of
    // stopping at the edge.
    editor->frmPaintPaintBoxMouseMove(kShiftLeftButton, 100, 300); // far beyond the maximum
    EXPECT_EQ(horz->value(), start);
    editor->frmPaintPaintBoxMouseMove(kShiftLeftButton, 510, 300); // back in range
    // From the start, the drag is now 10 pixels right, which lowers the position below it.
    EXPECT_LT(horz->value(), start);
    editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, 510, 300);
    // The one Pan record comes after the trackbar move made above.
    EXPECT_EQ(records(), before + 1);
    EXPECT_NE(h0, start);
}

TEST_F(EditorWindowTest, AMiddleReleaseElsewhereEndsTheMiddlePan)
{
    editor->frmPaintPaintBoxMouseDown(kButtonMiddle, kShiftMiddleButton, 100, 100);
    editor->frmPaintPaintBoxMouseMove(kShiftMiddleButton, 160, 100);
    ASSERT_TRUE(editor->frmPaint()->Panning);
    // The release reaches another widget: the application's event hook ends the pan.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window->statusPanel(0), &release);
    EXPECT_FALSE(editor->frmPaint()->Panning);
    EXPECT_EQ(records(), 1u);
}

TEST_F(EditorWindowTest, APanWithThePanToolFollowsRealMouseEvents)
{
    window->action("acMove")->trigger();
    QWidget* box = editor->frmPaint()->PaintBox();
    const int h0 = horz->value();
    const auto send = [box](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    };
    send(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, {230, 100}, Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(editor->frmPaint()->Panning) << "a left-button move keeps the pan tool's drag";
    send(QEvent::MouseMove, {260, 100}, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {260, 100}, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(editor->frmPaint()->Panning);
    const DShape& shape = editor->Shape();
    // The drag is 60 pixels to the right, so the position drops by 60 pixels' worth of world
    // units.
    EXPECT_EQ(horz->value(), h0 + static_cast<int>(std::nearbyint(-60 / double(shape.view().pixelsPerUnitX()))));
    EXPECT_EQ(records(), 1u);
}

TEST_F(EditorWindowTest, ZoomAllFitsTheDrawingAndIgnoresAnEmptyScheme)
{
    TfrmEdMain* empty = addSchemeWindow(false);
    // Zoom all on a scheme with no entities changes nothing and records nothing.
    empty->mnZoomAllClick();
    EXPECT_EQ(empty->History().Count(), 0);

    // Starts from 1/5000 and applies it, so zoom all has a view to change.
    editor->RecomputeZoom(1.0 / 5000);
    editor->ApplyScale();
    editor->mnZoomAllClick();
    ASSERT_EQ(records(), 1u);
    EXPECT_EQ(kindOf(0), HistoryKind::Zoom);
    // The drawing's extent (-70 000..60 000 by -30 000..40 000) is centred on the paint box, whose
    // centre is not the screen centre the trackbar positions refer to (within the few pixels by
    // which the lines' pen widens it), and at the new scale no larger than the view.
    const DShape& shape = editor->Shape();
    // The screen bounding box of every vertex of every entity, taken after the zoom.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (DEntity* entity : shape.allEntities()) {
        for (const WorldPoint& p : entity->params().vertices) {
            const PixelPoint s = shape.WorldToScreen(p);
            left = std::min(left, s.x);
            right = std::max(right, s.x);
            top = std::min(top, s.y);
            bottom = std::max(bottom, s.y);
        }
    }
    // The box's centre lies within 3 pixels of the paint box's centre, (size - 1) / 2.
    EXPECT_NEAR((left + right) / 2.0, (shape.ViewWidth() - 1) / 2.0, 3.0);
    EXPECT_NEAR((top + bottom) / 2.0, (shape.ViewHeight() - 1) / 2.0, 3.0);
    EXPECT_GE(left, 10);
    EXPECT_GE(top, 10);
    EXPECT_LE(right - left, shape.ViewWidth());
    EXPECT_LE(bottom - top, shape.ViewHeight());
    // It fills the view, less its ten-pixel margins, in one direction.
    EXPECT_TRUE(right - left > 0.95 * (shape.ViewWidth() - 20) || bottom - top > 0.95 * (shape.ViewHeight() - 20))
        << right - left << " x " << bottom - top << " in " << shape.ViewWidth() << " x " << shape.ViewHeight();
}

TEST_F(EditorWindowTest, LayerItemsShowAndHideLayers)
{
    QMenu* layers = editor->menu("mnLayers");
    // Clicking the menu fills it with one item per layer, and each item's data holds the layer
    // number.
    editor->mnLayersClick();
    QAction* pipes = nullptr;
    QAction* figures = nullptr;
    QAction* objectsOnPipes = nullptr;
    for (QAction* item : layers->actions()) {
        if (item->isSeparator()) {
            continue;
        }
        const int number = item->data().toInt();
        pipes = number == 4 ? item : pipes;
        figures = number == 1 ? item : figures;
        objectsOnPipes = number == 5 ? item : objectsOnPipes;
    }
    ASSERT_TRUE(pipes && figures && objectsOnPipes);
    // Layer 4 has no pipes in this drawing, so like the empty layer 5 its item is disabled. Layer
    // 1's text ends with its entity count, one.
    EXPECT_FALSE(pipes->isEnabled());
    EXPECT_FALSE(objectsOnPipes->isEnabled()) << "an empty layer";
    EXPECT_TRUE(figures->isEnabled());
    EXPECT_TRUE(figures->text().endsWith(QStringLiteral(" [1]")));

    DShape& shape = editor->Shape();
    shape.SelectAllVisible();
    const int32_t selected = shape.SelectedCount();
    // Hiding layer 1 also drops its one entity from the selection.
    editor->LayerItemClick(figures);
    EXPECT_FALSE(shape.layer(1).visible());
    EXPECT_FALSE(figures->isChecked());
    EXPECT_EQ(shape.SelectedCount(), selected - 1) << "the hidden layer's entity left the selection";
    editor->LayerItemClick(figures);
    EXPECT_TRUE(shape.layer(1).visible());

    // The empty layer's item is disabled, and clicking it leaves the layer as it was.
    editor->LayerItemClick(objectsOnPipes);
    EXPECT_TRUE(shape.layer(5).visible()) << "an empty layer is not toggled";
}

TEST_F(EditorWindowTest, MousePositionIsWrittenInMetresWithAPoint)
{
    // Values print with a decimal point and no trailing zeros, and negative zero prints as 0.
    const std::pair<std::pair<double, double>, const char*> cases[] = {
        {{0.0, 0.0}, "(0 м, 0 м)"},
        {{12.5, -0.25}, "(12.5 м, -0.25 м)"},
        {{-70.001, 1234.567}, "(-70.001 м, 1234.567 м)"},
        {{-0.0, 3.0}, "(0 м, 3 м)"},
    };
    for (const auto& [xy, text] : cases) {
        EXPECT_EQ(MousePositionText(xy.first, xy.second), text);
    }
    // A move with no buttons at (10, 20). Status panel 2 shows that point's world coordinates
    // divided by 1000, in metres.
    editor->frmPaintPaintBoxMouseMove(0, 10, 20);
    const DShape& shape = editor->Shape();
    EXPECT_EQ(window->statusPanel(2)->text().toStdString(),
              MousePositionText(shape.ScreenToWorldX(10) / 1000.0, shape.ScreenToWorldY(20) / 1000.0));
}

TEST_F(EditorWindowTest, TheWindowPaintsItsSchemeAndLeavesAPicture)
{
    // Gives the window a size, so the paint box has room for zoom all to fit the drawing.
    window->resize(1100, 760);
    editor->mnZoomAllClick();
    QApplication::processEvents();
    const QImage& buffer = editor->frmPaint()->PaintCanvas().image();
    // The filled block in its colour $800000 (navy: red is the low byte) and the blue line
    // $0000FF (red) show.
    int navy = 0;
    int red = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        for (int x = 0; x < buffer.width(); ++x) {
            // Counts only exact matches of each colour, so blended edge pixels are left out of the
            // counts.
            navy += buffer.pixelColor(x, y) == QColor(0, 0, 0x80) ? 1 : 0;
            red += buffer.pixelColor(x, y) == QColor(0xFF, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(navy, 1000);
    EXPECT_GT(red, 100) << "the line of colour word $0000FF is red";
    // Saves the window's picture to the test output folder for a person to look at.
    EXPECT_TRUE(window->grab().save(testing::testOutputPath("main_window_with_scheme.png")));
}

} // namespace
} // namespace tevra::app
