// The editor window's tools with real mouse events on the paint box: the select tool picks and
// the Delete key deletes as one undoable record; the zoom frame zooms as one record; a drawing
// tool starts its entity only after the double-click wait and a double click pops the insertion
// menu up instead; the undo and redo items follow the history.
#include "AppTestSupport.h"

#include "editor/model/document/DocumentHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/history/ViewHistory.h"
#include "editor/model/qt/ImageCanvas.h"
#include "editor/model/document/SelectedShape.h"

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>

namespace tevra::app {
namespace {

using namespace tevra::model;
using testing::MainWindowFixture;

class EditorToolsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        editor = addSchemeWindow();
        box = editor->frmPaint()->PaintBox();
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), box->mapToGlobal(QPointF(at)), button, buttons, modifiers);
        QApplication::sendEvent(box, &event);
    }
    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    QPoint screenOf(WorldPoint p) const
    {
        const PixelPoint s = editor->Shape().WorldToScreen(p);
        return {s.x, s.y};
    }
    void key(int qtKey)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    }

    TfrmEdMain* editor = nullptr;
    QWidget* box = nullptr;
};

TEST_F(EditorToolsTest, TheSelectToolPicksAndDeleteRemovesWhatIsSelectedInOneUndoableRecord)
{
    window->action("acSelect")->trigger();
    DShape& shape = editor->Shape();
    // A point on the long blue polyline only.
    click(screenOf({-40000, 0}));
    ASSERT_EQ(shape.SelectedCount(), 1);
    DEntity* picked = shape.selection()->GetSelected(0);
    ASSERT_EQ(picked->kind(), kKindPolyline);
    EXPECT_EQ(picked->params().penColour, 0x0000FFu);

    // Shift adds the filled polygon.
    click(screenOf({-30000, 30000}), Qt::ShiftModifier);
    ASSERT_EQ(shape.SelectedCount(), 2);
    DEntity* filled = shape.selection()->GetSelected(1);
    EXPECT_EQ(filled->kind(), kKindFilledPolygon);
    // A picture of the two selected entities with their marks and frame, for a person to look at.
    QApplication::processEvents();
    EXPECT_TRUE(editor->grab().save(testing::testOutputPath("select_tool_two_selected.png")));

    editor->mnEditClick();
    EXPECT_TRUE(editor->menuItem("mnDelete")->isEnabled());
    key(Qt::Key_Delete);
    EXPECT_EQ(shape.SelectedCount(), 0);
    EXPECT_TRUE(picked->testState(kStateRemoved));
    EXPECT_TRUE(filled->testState(kStateRemoved));
    ASSERT_EQ(editor->History().Count(), 1);
    EXPECT_EQ(editor->History().At(0).kind(), HistoryKind::DeleteRestore);
    EXPECT_TRUE(editor->menuItem("mnUndo")->isEnabled());
    EXPECT_TRUE(editor->IsModified());

    // A click where the polyline was finds nothing now.
    click(screenOf({-40000, 0}));
    EXPECT_EQ(shape.SelectedCount(), 0);

    editor->menuItem("mnUndo")->trigger();
    EXPECT_FALSE(picked->testState(kStateRemoved));
    EXPECT_FALSE(filled->testState(kStateRemoved));
    EXPECT_FALSE(editor->menuItem("mnUndo")->isEnabled());
    EXPECT_TRUE(editor->menuItem("mnRedo")->isEnabled());
    click(screenOf({-40000, 0}));
    EXPECT_EQ(shape.SelectedCount(), 1) << "the restored polyline can be picked again";

    editor->menuItem("mnRedo")->trigger();
    EXPECT_TRUE(picked->testState(kStateRemoved));
}

TEST_F(EditorToolsTest, TheZoomFrameToolZoomsToTheDraggedBandAsOneRecord)
{
    window->action("acZoom")->trigger();
    DShape& shape = editor->Shape();
    const double zoomBefore = shape.view().scale().Zoom;
    const int h0 = editor->frmPaint()->scbrHorz()->value();
    const double unitX = 1.0 / shape.view().scale().PixelsPerUnitX;
    const double unitY = 1.0 / shape.view().scale().PixelsPerUnitY;
    const QPoint from = screenOf({-20000, 20000});
    const QPoint to = screenOf({20000, -10000});
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(editor->History().Count(), 1);
    EXPECT_EQ(editor->History().At(0).kind(), HistoryKind::Zoom);
    EXPECT_GT(shape.view().scale().Zoom, zoomBefore) << "a band smaller than the view zooms in";
    // The band's centre (0, 5 000, within a pixel of the band's corners) lies in the middle of the
    // paint box, whose centre is not the screen centre the trackbar positions refer to.
    const auto& zoom = static_cast<const TZoom&>(editor->History().At(0));
    const PixelPoint middle = shape.WorldToScreen({0, 5000});
    EXPECT_NEAR(middle.x, shape.ViewWidth() / 2.0, 2 + unitX * shape.view().scale().PixelsPerUnitX);
    EXPECT_NEAR(middle.y, shape.ViewHeight() / 2.0, 2 + unitY * shape.view().scale().PixelsPerUnitY);
    EXPECT_EQ(editor->frmPaint()->scbrHorz()->value(), zoom.newHorizontal);
    editor->mnUndoClick();
    EXPECT_DOUBLE_EQ(shape.view().scale().Zoom, zoomBefore);
    EXPECT_EQ(editor->frmPaint()->scbrHorz()->value(), h0);
    EXPECT_EQ(editor->History().Count(), 1);
}

TEST_F(EditorToolsTest, ADrawingToolWaitsForADoubleClickBeforeItStartsTheEntity)
{
    window->action("acPrimitives")->trigger();
    DShape& shape = editor->Shape();
    const QPoint at = screenOf({20000, 20000});
    click(at);
    EXPECT_TRUE(testing::doubleClickTimer(*editor).isActive());
    EXPECT_EQ(shape.creation().entity(), nullptr);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    ASSERT_NE(shape.creation().entity(), nullptr) << "a single click starts a polyline after the wait";
    EXPECT_EQ(shape.creation().entity()->kind(), kKindPolyline);
    shape.creation().Cancel();

    // A double click pops the insertion menu up at the point and starts nothing.
    TfrmMain::PopupPoint().reset();
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(testing::doubleClickTimer(*editor).isActive());
    QMenu* insertions = editor->menu("mnInsertions");
    EXPECT_TRUE(insertions->isVisible());
    ASSERT_TRUE(TfrmMain::PopupPoint().has_value());
    const QPoint desktop = box->mapToGlobal(at);
    EXPECT_EQ(*TfrmMain::PopupPoint(), (PixelPoint{desktop.x(), desktop.y()}));
    insertions->hide();
    QTest::qWait(QApplication::doubleClickInterval());
    EXPECT_EQ(shape.creation().entity(), nullptr);
    TfrmMain::PopupPoint().reset();
}

TEST_F(EditorToolsTest, ThePrimitivesToolDrawsAPolylineThatOneUndoTakesAway)
{
    window->action("acPrimitives")->trigger();
    DShape& shape = editor->Shape();
    const int32_t before = shape.layer(3).Count();
    const QPoint a = screenOf({-60000, -40000});
    const QPoint b = screenOf({-20000, -40000});
    click(a);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    ASSERT_NE(shape.creation().entity(), nullptr);
    send(QEvent::MouseMove, b, Qt::NoButton, Qt::NoButton);
    click(b);
    // A double click on the last point finishes the polyline.
    send(QEvent::MouseButtonDblClick, b, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(shape.creation().entity(), nullptr);
    ASSERT_EQ(shape.layer(3).Count(), before + 1);
    DEntity* drawn = shape.layer(3).GetEntity(before);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->vertices().front(), (WorldPoint{shape.SnapWorldX(a.x()), shape.SnapWorldY(a.y())}));
    ASSERT_EQ(editor->History().Count(), 1);
    editor->mnUndoClick();
    EXPECT_TRUE(drawn->testState(kStateRemoved));
}

// What the window does for the document: a straightened pointer moves the mouse cursor to that
// point of the paint box; a rectangle asked for is painted again from the document while the rest
// of the back buffer (outlines drawn in not-XOR) stays as it is.
TEST_F(EditorToolsTest, TheWindowMovesTheMouseCursorAndPaintsARectangleAgainForTheDocument)
{
    editor->Host().moveMouseCursor({37, 54});
    EXPECT_EQ(QCursor::pos(), box->mapToGlobal(QPoint(37, 54)));

    editor->frmPaint()->RepaintDocument();
    QImage& buffer = editor->frmPaint()->PaintCanvas().image();
    const QImage painted = buffer.copy();
    const QRgb mark = qRgb(0x12, 0x34, 0x56);
    const QPoint inside(20, 30);
    const QPoint outside(120, 30);
    ASSERT_NE(painted.pixel(inside), mark);
    buffer.setPixel(inside, mark);
    buffer.setPixel(outside, mark);
    buffer.setPixel(QPoint(60, 70), mark); // the last row and column are outside the rectangle
    buffer.setPixel(QPoint(59, 69), mark);
    editor->Host().invalidateRect({10, 20, 60, 70});
    QImage& after = editor->frmPaint()->PaintCanvas().image();
    EXPECT_EQ(after.pixel(inside), painted.pixel(inside)) << "painted again from the document";
    EXPECT_EQ(after.pixel(QPoint(59, 69)), painted.pixel(QPoint(59, 69)));
    EXPECT_EQ(after.pixel(outside), mark) << "outside the rectangle the buffer stays";
    EXPECT_EQ(after.pixel(QPoint(60, 70)), mark);
}

} // namespace

} // namespace tevra::app
