// Copy, cut and paste between editor windows: a saved district copied whole, its window closed,
// the fragment pasted twice into another scheme (following the mouse, dropped with Enter): every
// entity arrives with a new identifier and its section record in the target's own table (read
// back with dbfread); a cut is undone in one step; nothing can be pasted before a copy.
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

constexpr int kKeyEnter = 13;

class ClipboardTest : public testing::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        fs::copy(fs::path(TEVRA_BINARY_DIR) / "product", dir.path(), fs::copy_options::recursive);
        window->show();
    }
    TfrmEdMain* newScheme(const char* name)
    {
        window->runDialog = [&](QDialog& d) {
            auto& dialog = static_cast<TfrmNewSchemeDlg&>(d);
            dialog.SetDirectory(dir.path().string());
            dialog.Edit1()->setText(QString::fromUtf8(name));
            dialog.cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
            dialog.OkBtn()->click();
            return d.result() == QDialog::Accepted;
        };
        window->menuItem("mnNewScheme")->trigger();
        QApplication::processEvents();
        TfrmEdMain* editor = window->ActiveEditorWindow();
        editor->Shape().SetZoom(1.0 / 2000, false);
        editor->ApplyScale();
        return editor;
    }
    void click(TfrmEdMain* editor, WorldPoint at)
    {
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->frmPaintPaintBoxMouseDown(kButtonLeft, kShiftLeftButton, p.x, p.y);
        QElapsedTimer timer;
        timer.start();
        while (editor->Shape().tools().waitingForDoubleClick() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
    // A source and a consumer joined by one section.
    void drawDistrict(TfrmEdMain* editor)
    {
        const InsertionMenus& insertion = editor->Insertion();
        auto symbolNamed = [&](const char* utf8) {
            for (QAction* item : insertion.items(InsertionGroup::Objects))
                if (item->text() == QString::fromUtf8(utf8))
                    return item;
            ADD_FAILURE() << utf8;
            return insertion.items(InsertionGroup::Objects)[0];
        };
        const WorldPoint source{-40000, 0}, consumer{40000, 0};
        symbolNamed("Источник теплоты")->trigger();
        click(editor, source);
        symbolNamed("Абонент")->trigger();
        click(editor, consumer);
        insertion.items(InsertionGroup::Pipes)[0]->trigger();
        click(editor, source);
        click(editor, {0, 5000});
        click(editor, consumer);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr);
    }
    void activate(TfrmEdMain* editor)
    {
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        QApplication::processEvents();
    }
    // Selects every object and section, as a frame drawn round the district does.
    static void selectDistrict(TfrmEdMain* editor)
    {
        editor->Shape().RebuildIndexes();
        editor->Shape().UpdateVisible();
        for (int layer : {kLayerObjects, kLayerPipes})
            for (DEntity* entity : live(editor, layer))
                entity->SetSelected(editor->Shape(), true);
    }
    static std::vector<DEntity*> live(TfrmEdMain* editor, int layer)
    {
        std::vector<DEntity*> entities;
        for (DEntity* entity : editor->Shape().layer(layer).entities())
            if (entity && !entity->testState(kStateRemoved))
                entities.push_back(entity);
        return entities;
    }
    // Every live record of a section table, its fields split: EntityID, both ends' kind, number, name.
    std::vector<std::vector<std::string>> sectionRecords(const fs::path& table)
    {
        const fs::path listing = dir.path() / "sections.txt";
        const std::string command = std::string("/usr/bin/python3 ") + TEVRA_SOURCE_DIR +
                                    "/editor/app/insertion/tests/check_saved_sections.py '" + table.string() + "' > '" +
                                    listing.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream lines(listing);
        std::vector<std::vector<std::string>> rows;
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, '|');)
                fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
};

TEST_F(ClipboardTest, PasteIsDisabledUntilSomethingIsCopied)
{
    TfrmEdMain* editor = newScheme("empty");
    window->UpdateActions();
    EXPECT_FALSE(window->action("acPaste")->isEnabled());
    EXPECT_FALSE(window->action("acCopy")->isEnabled()) << "nothing is selected";
    editor->mnEditClick();
    EXPECT_FALSE(editor->menuItem("mnPaste")->isEnabled());
    window->action("acPaste")->activate(QAction::Trigger);
    editor->menuItem("mnPaste")->trigger();
    EXPECT_EQ(editor->Shape().creation().entity(), nullptr);
    EXPECT_FALSE(window->Clipboard().HasFragment());
}

TEST_F(ClipboardTest, CopyCloseTheSourceAndPasteTwiceIntoAnotherScheme)
{
    TfrmEdMain* source = newScheme("origin");
    drawDistrict(source);
    window->action("acStdSave")->trigger();
    ASSERT_TRUE(fs::exists(dir.path() / "originuch.dbf"));
    std::set<int32_t> sourceIds;
    for (int layer : {kLayerObjects, kLayerPipes})
        for (DEntity* entity : live(source, layer))
            sourceIds.insert(entity->entityId());

    TfrmEdMain* target = newScheme("target");
    // Something of the target's own, so the pasted identifiers must step past it.
    drawDistrict(target);
    activate(source);
    selectDistrict(source);
    ASSERT_EQ(source->Shape().SelectedCount(), 3);
    window->UpdateActions();
    ASSERT_TRUE(window->action("acCopy")->isEnabled());
    window->action("acCopy")->trigger();
    ASSERT_TRUE(window->Clipboard().HasFragment());
    EXPECT_EQ(window->Clipboard().ClipboardSource(), source->FileName);
    if (source->IsModified())
        ui.answerNext(MessageAnswer::No);
    window->menuItem("mnCloseScheme")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    ASSERT_EQ(window->ActiveEditorWindow(), target);

    window->UpdateActions();
    ASSERT_TRUE(window->action("acPaste")->isEnabled()) << "the clipboard outlives its window";
    for (const WorldPoint at : {WorldPoint{0, 100000}, WorldPoint{0, 200000}}) {
        window->action("acPaste")->trigger();
        ASSERT_NE(dynamic_cast<DCopiedFragment*>(target->Shape().creation().entity()), nullptr)
            << "it follows the mouse";
        EXPECT_EQ(window->CurrentTool(), window->action("acObjects"));
        const PixelPoint p = target->Shape().WorldToScreen(at);
        target->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        QApplication::processEvents();
        if (at.y == 200000)
            window->grab().save(testing::testOutputPath(QStringLiteral("clipboard_following.png")));
        target->FormKeyDown(kKeyEnter, 0);
        ASSERT_EQ(target->Shape().creation().entity(), nullptr) << "dropped and merged at once";
    }
    QApplication::processEvents();
    target->frmPaint()->RepaintDocument();
    QApplication::processEvents();
    window->grab().save(testing::testOutputPath(QStringLiteral("clipboard_pasted.png")));
    ASSERT_EQ(live(target, kLayerObjects).size(), 6u);
    std::set<std::pair<int32_t, int32_t>> places;
    for (DEntity* object : live(target, kLayerObjects))
        places.insert({object->vertices().front().x, object->vertices().front().y});
    EXPECT_EQ(places.size(), 6u) << "each copy lies where it was dropped, apart from the other";
    ASSERT_EQ(live(target, kLayerPipes).size(), 3u);
    EXPECT_TRUE(live(target, kLayerInsertions).empty()) << "a paste leaves no fragment behind";
    std::set<int32_t> targetIds;
    for (int layer : {kLayerObjects, kLayerPipes})
        for (DEntity* entity : live(target, layer))
            targetIds.insert(entity->entityId());
    EXPECT_EQ(targetIds.size(), 9u) << "every pasted entity has an identifier of its own";

    window->action("acStdSave")->trigger();
    const std::vector<std::vector<std::string>> rows = sectionRecords(dir.path() / "targetuch.dbf");
    std::string listing;
    for (const std::vector<std::string>& row : rows)
        for (const std::string& field : row)
            listing += field + (&field == &row.back() ? "\n" : "|");
    ASSERT_EQ(rows.size(), 3u) << "each pasted section has its record in the target's table\n" << listing;
    std::set<std::string> recordIds, ends;
    for (const std::vector<std::string>& row : rows) {
        ASSERT_EQ(row.size(), 7u) << listing;
        ASSERT_FALSE(row[0].empty() || row[0] == "None") << listing;
        recordIds.insert(row[0]);
        EXPECT_TRUE(targetIds.count(static_cast<int32_t>(std::stoll(row[0])))) << listing;
        ends.insert(row[1] + "/" + row[2] + "/" + row[3]);
        ends.insert(row[4] + "/" + row[5] + "/" + row[6]);
    }
    EXPECT_EQ(recordIds.size(), 3u);
    EXPECT_EQ(ends.size(), 6u) << "the ends of the three sections are six different objects";
}

TEST_F(ClipboardTest, ADroppedPasteIsDrawnAtOnce)
{
    TfrmEdMain* source = newScheme("drawn");
    drawDistrict(source);
    selectDistrict(source);
    window->UpdateActions();
    window->action("acCopy")->trigger();
    ASSERT_TRUE(window->Clipboard().HasFragment());
    TfrmEdMain* target = newScheme("blank");
    activate(target);
    QImage& paintImage = target->frmPaint()->PaintCanvas().image();
    const QImage blank = paintImage.copy();

    window->UpdateActions();
    window->action("acPaste")->trigger();
    const WorldPoint at{0, 60000};
    const PixelPoint p = target->Shape().WorldToScreen(at);
    target->frmPaintPaintBoxMouseMove(0, p.x, p.y);
    target->FormKeyDown(kKeyEnter, 0);
    ASSERT_EQ(target->Shape().creation().entity(), nullptr);
    ASSERT_EQ(live(target, kLayerObjects).size(), 2u);
    const QImage dropped = paintImage.copy();

    // The dropped frame on the screen: every pasted vertex, widened by the symbols' size.
    QRect frame;
    for (int layer : {kLayerObjects, kLayerPipes})
        for (DEntity* entity : live(target, layer))
            for (const WorldPoint& v : entity->vertices()) {
                const PixelPoint s = target->Shape().WorldToScreen(v);
                frame |= QRect(s.x - 30, s.y - 30, 61, 61);
            }
    frame &= paintImage.rect();
    ASSERT_FALSE(frame.isEmpty());

    target->frmPaint()->RepaintDocument();
    const QImage repainted = paintImage.copy();
    int drawn = 0, differing = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            drawn += repainted.pixel(x, y) != blank.pixel(x, y);
            differing += dropped.pixel(x, y) != repainted.pixel(x, y);
        }
    EXPECT_GT(drawn, 100) << "the pasted district shows in the frame";
    EXPECT_EQ(differing, 0) << "the frame as dropped is the frame a repaint draws";
}

TEST_F(ClipboardTest, CutIsUndoneInOneStep)
{
    TfrmEdMain* editor = newScheme("cutting");
    drawDistrict(editor);
    selectDistrict(editor);
    ASSERT_EQ(editor->Shape().SelectedCount(), 3);
    window->UpdateActions();
    ASSERT_TRUE(window->action("acCut")->isEnabled());
    window->action("acCut")->trigger();
    EXPECT_TRUE(window->Clipboard().HasFragment());
    EXPECT_TRUE(live(editor, kLayerObjects).empty());
    EXPECT_TRUE(live(editor, kLayerPipes).empty());
    window->UpdateActions();
    ASSERT_TRUE(window->action("acUndo")->isEnabled());
    window->action("acUndo")->trigger();
    EXPECT_EQ(live(editor, kLayerObjects).size(), 2u);
    EXPECT_EQ(live(editor, kLayerPipes).size(), 1u);
}

} // namespace
} // namespace tevra::app
