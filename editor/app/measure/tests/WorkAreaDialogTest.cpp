// The work area dialog: metres from world units, the content kept inside the bounds of a scheme
// that has entities (what its visible layers draw, texts to where they reach), only the order of
// the bounds in an empty one, the caption, the picture's mapping, and the editor window taking
// the chosen bounds.
#include "editor/app/measure/WorkAreaDialog.h"

#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/TextParams.h"
#include "editor/model/texts/Text.h"
#include "platform/codepage/CodePage.h"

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

// The content is what the scheme shows as it draws it: a line on a hidden layer, though the
// farthest of all, does not count, and a text counts to where it reaches, not only to its anchor.
TEST_F(WorkAreaDialogTest, TheContentIsWhatTheVisibleLayersDraw)
{
    TfrmEdMain* editor = addSchemeWindow(); // a district within x -70..60 m, y -30..40 m
    DShape& shape = editor->Shape();
    DEntityParams farParams = testing::polylineParams(kKindPolyline, {{-300000, 0}, {-250000, 0}}, 0x0000FF);
    farParams.layer = 2; // "Геодезическая подоснова", which nothing else uses here
    testing::addPolyline<DPolyline>(shape, farParams);
    // "Котельная районная 1" 20 pixels high, anchored by its top left corner at the district's
    // right edge: at 1:2000 on the test screen a pixel is half a metre, and 20 letters of 20
    // pixels take between 5 and 20 pixels each, 50 to 200 m.
    ASSERT_DOUBLE_EQ(shape.view().scale().PixelsPerUnitX, 0.002);
    DTextParams look;
    look.anchor = 0;
    look.face = "Liberation Sans";
    look.height = 20;
    look.referenceScale = static_cast<float>(shape.view().scale().PixelsPerUnitX);
    look.lines = {fromUtf8(CodePage::Ansi1251, "Котельная районная 1")};
    DEntityParams textParams;
    textParams.kind = kKindText;
    textParams.layer = static_cast<uint8_t>(defaultLayerOfKind(kKindText));
    textParams.EntityID = shape.generateId();
    textParams.vertices = {{60000, 0}};
    auto text = std::make_unique<DText>();
    text->createTextFromParams(shape, textParams, look);
    shape.addEntity(std::move(text));
    shape.RebuildIndexes();
    shape.UpdateVisible();
    QAction* geoLayer = editor->menu("mnLayers")->findChild<QAction*>(QStringLiteral("mnLayer2"));
    ASSERT_NE(geoLayer, nullptr);
    geoLayer->trigger();
    ASSERT_FALSE(shape.layer(2).visible());

    WorkAreaBounds content{};
    int32_t leftmost = 0;
    int32_t rightmost = 0;
    window->runDialog = [&](QDialog& d) {
        auto& form = static_cast<TfrmShapeExtent&>(d);
        content = form.Content;
        form.scbrHorzMin()->setValue(0);
        leftmost = form.scbrHorzMin()->value();
        form.scbrHorzMax()->setValue(0);
        rightmost = form.scbrHorzMax()->value();
        return false;
    };
    editor->menuItem("mnShapeExtent")->trigger();
    window->runDialog = nullptr;
    EXPECT_EQ(content.left, -70) << "the hidden line is left out";
    EXPECT_GE(content.right, 60 + 50) << "the text reaches past its anchor";
    EXPECT_LE(content.right, 60 + 200);
    EXPECT_EQ(content.top, -40);
    EXPECT_EQ(content.bottom, 30) << "the text hangs 10 m below its anchor at y 0, within the district";
    EXPECT_EQ(leftmost, -70) << "the left bound stops at the content";
    EXPECT_EQ(rightmost, content.right) << "the right bound stops where the text ends";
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
