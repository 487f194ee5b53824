// The work area dialog: metres from world units, the content kept inside the bounds of a scheme
// that has entities, only the order of the bounds in an empty one, the caption, the picture's
// mapping, and the editor window taking the chosen bounds.
#include "editor/app/measure/WorkAreaDialog.h"

#include "editor/app/main/tests/AppTestSupport.h"

#include <QAction>
#include <QSlider>
#include <QSpinBox>

namespace tevra::app {
namespace {

using namespace tevra::model;

class WorkAreaDialogTest : public testing::MainWindowFixture {};

TEST_F(WorkAreaDialogTest, MetresAndPictureMapping)
{
    EXPECT_EQ(BoundsInMetres({400000, -400499, 300500, -1500}), (WorkAreaBounds{-400, 400, -2, 300}))
        << "halves to even: 300.5 -> 300, -1.5 -> -2";
    EXPECT_EQ(WorkAreaPixel(-kWorkAreaLimit, 240), 0);
    EXPECT_EQ(WorkAreaPixel(kWorkAreaLimit, 240), 240);
    EXPECT_EQ(WorkAreaPixel(0, 240), 120);
}

TEST_F(WorkAreaDialogTest, ContentStaysInsideTheBounds)
{
    TfrmEdMain* editor = addSchemeWindow(); // a district within x -70..60 m, y -30..40 m
    TfrmShapeExtent dialog;
    EXPECT_TRUE(dialog.Execute(editor->Shape(), [](QDialog& d) {
        auto& form = static_cast<TfrmShapeExtent&>(d);
        EXPECT_FALSE(form.SchemeEmpty);
        EXPECT_EQ(form.Content, (WorkAreaBounds{-70, 60, -40, 30})) << "top is -40 in the trackbar's direction";
        EXPECT_EQ(form.scbrHorzMin()->value(), -400);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Рабочая область - (ширина 800 м, длина 600 м"));
        form.scbrHorzMin()->setValue(0); // would cut the content
        EXPECT_EQ(form.scbrHorzMin()->value(), -70);
        EXPECT_EQ(form.speHorzMin()->value(), -70);
        form.scbrVertMax()->setValue(-100);
        EXPECT_EQ(form.scbrVertMax()->value(), 30);
        form.scbrHorzMax()->setValue(1000);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Рабочая область - (ширина 1 070 м, длина 330 м"));
        return true;
    }));
    EXPECT_EQ(dialog.Chosen(), (WorkAreaBounds{-70, 1000, -300, 30}));
}

TEST_F(WorkAreaDialogTest, EmptySchemeKeepsOnlyTheOrder)
{
    TfrmEdMain* editor = addSchemeWindow(false);
    TfrmShapeExtent dialog;
    dialog.Execute(editor->Shape(), [](QDialog& d) {
        auto& form = static_cast<TfrmShapeExtent&>(d);
        EXPECT_TRUE(form.SchemeEmpty);
        form.scbrHorzMin()->setValue(350);
        EXPECT_EQ(form.scbrHorzMin()->value(), 350);
        form.scbrHorzMax()->setValue(100);
        EXPECT_EQ(form.scbrHorzMax()->value(), 350) << "not left of the left bound";
        form.scbrHorzMin()->setValue(500);
        EXPECT_EQ(form.scbrHorzMin()->value(), 350);
        return false;
    });
    // The picture: the extents hatched in green over white, the origin square in the middle.
    EXPECT_EQ(dialog.Picture.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_NE(dialog.Picture.pixelColor(dialog.Picture.width() / 2, dialog.Picture.height() / 2), QColor(Qt::white));
}

TEST_F(WorkAreaDialogTest, TheWindowTakesTheChosenBounds)
{
    TfrmEdMain* editor = addSchemeWindow();
    window->runDialog = [](QDialog& d) {
        auto& form = static_cast<TfrmShapeExtent&>(d);
        form.scbrHorzMax()->setValue(500);
        form.scbrVertMin()->setValue(-200);
        return true;
    };
    editor->menuItem("mnShapeExtent")->trigger();
    EXPECT_EQ(editor->Shape().extents().horizontalMax, 500000);
    EXPECT_EQ(editor->Shape().extents().verticalMin, -200000);
    EXPECT_EQ(editor->frmPaint()->scbrHorz()->maximum(), 500000);
    EXPECT_EQ(editor->Changed, 1);
}

} // namespace
} // namespace tevra::app
