// Entities started where the user pointed, on the demo scheme with real mouse events: the text
// tool places the text typed in its dialog at the grid point of the press (one undo takes it
// away; a cancelled dialog places nothing), and a double click while a section is being drawn
// pops the objects menu up at the section's end, whose choice puts the object there and ends the
// section on it.
#include "DemoWindowFixture.h"

#include "editor/app/measure/TextDialog.h"
#include "editor/model/texts/Text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QMenu>
#include <QPlainTextEdit>

namespace tevra::app {
namespace {

using namespace tevra::model;
using InsertionAtPointTest = testing::DemoWindowFixture;

std::string ansi(const char* utf8)
{
    return fromUtf8(CodePage::Ansi1251, utf8);
}

TEST_F(InsertionAtPointTest, TheTextToolPlacesTheTypedTextAndOneUndoTakesItAway)
{
    DShape& shape = editor->Shape();
    DLayer& texts = shape.layer(defaultLayerOfKind(kKindText));
    const int32_t before = texts.Count();
    bool everyAnchorOffered = false;
    bool linesEditable = false;
    std::string typed = "Насосная\nзона 2";
    window->runDialog = [&](QDialog& dialog) {
        auto* textDialog = dynamic_cast<TfrmTextParams*>(&dialog);
        if (textDialog == nullptr)
            return false;
        everyAnchorOffered = true;
        for (QAbstractButton* anchor : textDialog->rgAffixment()->buttons())
            everyAnchorOffered = everyAnchorOffered && anchor->isEnabled();
        linesEditable = !textDialog->memoText()->isReadOnly();
        textDialog->memoText()->setPlainText(QString::fromStdString(typed));
        return !typed.empty();
    };
    window->action("acText")->trigger();
    // An empty place of the view.
    const QPoint at(box->width() / 2 + 37, box->height() - 41);

    // Cancelling the dialog (nothing typed) places nothing. Each press is waited out: a second
    // press while the first still waits for its double click would be that double click.
    typed.clear();
    click(at);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    EXPECT_EQ(texts.Count(), before);
    EXPECT_EQ(shape.creation().entity(), nullptr);

    typed = "Насосная\nзона 2";
    const int historyBefore = editor->History().Count();
    click(at);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    ASSERT_EQ(texts.Count(), before + 1);
    EXPECT_TRUE(everyAnchorOffered);
    EXPECT_TRUE(linesEditable);
    EXPECT_EQ(shape.creation().entity(), nullptr) << "the text is placed at once";
    auto* text = dynamic_cast<DText*>(texts.GetEntity(before));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->textParams().lines, (std::vector<std::string>{ansi("Насосная"), ansi("зона 2")}));
    const WorldPoint grid{shape.SnapWorldX(shape.SnapScreenX(at.x())), shape.SnapWorldY(shape.SnapScreenY(at.y()))};
    EXPECT_EQ(text->vertices().front(), grid);
    EXPECT_EQ(text->params().penColour, static_cast<Colour>(window->CurrentColor()));
    EXPECT_EQ(editor->History().Count(), historyBefore + 1);

    editor->mnUndoClick();
    EXPECT_TRUE(text->testState(kStateRemoved));
    window->runDialog = nullptr;
}

TEST_F(InsertionAtPointTest, ASectionsDoubleClickPopsTheObjectsMenuUpAtItsEnd)
{
    DShape& shape = editor->Shape();
    DEntity* start = object("ТК-5");
    ASSERT_NE(start, nullptr);
    const QPoint from = pointOn(*start);
    const QPoint end = from + QPoint(0, 60); // empty space below the node
    const int32_t objectsBefore = shape.layer(kLayerObjects).Count();
    const int32_t pipesBefore = shape.layer(kLayerPipes).Count();

    QAction* pipes = window->action("acPipes");
    window->ExecuteTool(pipes, false);
    click(from);
    ASSERT_TRUE(testing::waitForDrawingPress(*editor));
    ASSERT_NE(shape.creation().entity(), nullptr);
    ASSERT_EQ(shape.creation().entity()->kind(), kKindPipe);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, end, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, end, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();

    // The menu stands at the section's end, given in desktop pixels (the paint box's point the
    // section gives turned into the screen's).
    QMenu* objects = editor->menu("mnObjects");
    ASSERT_TRUE(objects->isVisible());
    // The section ends at the grid point of the double click.
    const WorldPoint last{shape.SnapWorldX(end.x()), shape.SnapWorldY(end.y())};
    const PixelPoint lastOnBox = shape.WorldToScreen(last);
    const QPoint desktop = box->mapToGlobal(QPoint(lastOnBox.x, lastOnBox.y));
    EXPECT_NE(desktop, QPoint(lastOnBox.x, lastOnBox.y)) << "the window stands away from the screen's corner";
    EXPECT_TRUE(objects->geometry().contains(desktop))
        << objects->pos().x() << "," << objects->pos().y() << " " << desktop.x() << "," << desktop.y();
    EXPECT_LE((objects->pos() - desktop).manhattanLength(), 2 * objects->sizeHint().height());
    ASSERT_TRUE(TfrmMain::PopupPoint().has_value());
    EXPECT_EQ(*TfrmMain::PopupPoint(), (PixelPoint{desktop.x(), desktop.y()}));
    EXPECT_EQ(window->PendingToolAction, pipes);

    // The node symbol chosen there: the node stands at the section's end, the section ends on it,
    // and the pipes tool is current again.
    QAction* node = nullptr;
    int symbol = 0;
    for (QAction* item : objects->actions()) {
        if (item->isSeparator())
            continue;
        if (symbol++ == 4)
            node = item;
    }
    ASSERT_NE(node, nullptr);
    node->trigger();
    objects->hide();
    QApplication::processEvents();
    ASSERT_EQ(shape.layer(kLayerObjects).Count(), objectsBefore + 1);
    DEntity* placed = shape.layer(kLayerObjects).GetEntity(objectsBefore);
    EXPECT_EQ(std::abs(placed->Subtype()), 4);
    EXPECT_EQ(placed->vertices().front(), last);
    EXPECT_EQ(shape.creation().entity(), nullptr);
    ASSERT_EQ(shape.layer(kLayerPipes).Count(), pipesBefore + 1);
    auto* drawn = dynamic_cast<DPipe*>(shape.layer(kLayerPipes).GetEntity(pipesBefore));
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->startObject(), start);
    EXPECT_EQ(drawn->endObject(), placed);
    EXPECT_EQ(window->CurrentTool(), pipes);
    EXPECT_EQ(window->PendingToolAction, nullptr);
    TfrmMain::PopupPoint().reset();
}

} // namespace
} // namespace tevra::app
