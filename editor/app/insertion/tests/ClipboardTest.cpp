// Copy, cut and paste between editor windows: a saved district copied whole, its window closed,
// the fragment pasted twice into another scheme (following the mouse, dropped with Enter): every
// entity arrives with a new identifier and its section record in the target's own table (read
// back with dbfread); the valves, drains and air vents of a pasted section name its ends as
// renamed by the paste, each end's new name taken once; a cut is undone in one step; nothing can
// be pasted before a copy.
#include "editor/app/dialogs/NewSchemeDialog.h"
#include "editor/app/insertion/InsertionMenus.h"
#include "editor/app/insertion/tests/SavedTableRows.h"
#include "editor/app/main/tests/AppTestSupport.h"
#include "editor/model/document/MouseInput.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using namespace tevra::model;

constexpr int kKeyEnter = 13;

// The objects on a section that name its ends: their symbols, their tables and where they are
// placed along it.
struct Fitting {
    const char* symbol;
    const char* table;
    double along;
};
constexpr Fitting kFittings[] = {{"Задвижка", "zad", 0.25}, {"Дренаж", "dre", 0.5}, {"Воздушник", "voz", 0.75}};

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
        ASSERT_TRUE(testing::waitForDrawingPress(*editor));
        editor->frmPaintPaintBoxMouseUp(kButtonLeft, 0, p.x, p.y);
    }
    // The objects menu's item of a library symbol, by its name.
    static QAction* symbolNamed(TfrmEdMain* editor, const char* utf8)
    {
        const InsertionMenus& insertion = editor->Insertion();
        for (QAction* item : insertion.items(InsertionGroup::Objects))
            if (item->text() == QString::fromUtf8(utf8))
                return item;
        ADD_FAILURE() << utf8;
        return insertion.items(InsertionGroup::Objects)[0];
    }
    // A source and a consumer joined by one section.
    void drawDistrict(TfrmEdMain* editor)
    {
        const WorldPoint source{-40000, 0}, consumer{40000, 0};
        symbolNamed(editor, "Источник теплоты")->trigger();
        click(editor, source);
        symbolNamed(editor, "Абонент")->trigger();
        click(editor, consumer);
        editor->Insertion().items(InsertionGroup::Pipes)[0]->trigger();
        click(editor, source);
        click(editor, {0, 5000});
        click(editor, consumer);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr);
    }
    // Copies what is selected in the active window.
    void copy()
    {
        window->UpdateActions();
        ASSERT_TRUE(window->action("acCopy")->isEnabled());
        window->action("acCopy")->trigger();
    }
    // Pastes what was copied into the window, its frame dropped at the point (Enter).
    void paste(TfrmEdMain* editor, WorldPoint at)
    {
        window->UpdateActions();
        ASSERT_TRUE(window->action("acPaste")->isEnabled());
        window->action("acPaste")->trigger();
        ASSERT_NE(dynamic_cast<DCopiedFragment*>(editor->Shape().creation().entity()), nullptr);
        const PixelPoint p = editor->Shape().WorldToScreen(at);
        editor->frmPaintPaintBoxMouseMove(0, p.x, p.y);
        editor->FormKeyDown(kKeyEnter, 0);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr) << "dropped and merged at once";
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
    // "Точка" nodes at the points, named ТК-1, ТК-2, ... in their order.
    void placeNodes(TfrmEdMain* editor, const std::vector<WorldPoint>& points)
    {
        symbolNamed(editor, "Точка")->trigger();
        for (const WorldPoint& at : points)
            click(editor, at);
    }
    // A straight section between two nodes on the x axis, with a valve, a drain and an air vent
    // on it (each placed from the objects menu by a click on the section).
    void drawFittedSection(TfrmEdMain* editor, WorldPoint from, WorldPoint to)
    {
        editor->Insertion().items(InsertionGroup::Pipes)[0]->trigger();
        click(editor, from);
        click(editor, to);
        ASSERT_EQ(editor->Shape().creation().entity(), nullptr);
        const size_t before = live(editor, kLayerInLineObjects).size();
        for (const Fitting& fitting : kFittings) {
            symbolNamed(editor, fitting.symbol)->trigger();
            click(editor, {from.x + static_cast<int32_t>((to.x - from.x) * fitting.along), from.y});
        }
        ASSERT_EQ(live(editor, kLayerInLineObjects).size(), before + std::size(kFittings));
    }
    // Saves the scheme, closes its window and opens it again.
    void saveAndReopen(TfrmEdMain* editor, const char* scheme)
    {
        activate(editor);
        window->action("acStdSave")->trigger();
        if (editor->IsModified())
            ui.answerNext(MessageAnswer::No);
        window->menuItem("mnCloseScheme")->trigger();
        QApplication::processEvents();
        const size_t windows = window->EditorWindows().size();
        window->OpenSchemePath((dir.path() / scheme).string());
        ASSERT_EQ(window->EditorWindows().size(), windows + 1) << (ui.shown().empty() ? "" : ui.shown().back().text);
    }
    // Each saved section's end names by its identifier.
    using SectionEnds = std::map<std::string, std::pair<std::string, std::string>>;
    SectionEnds savedSectionEnds(const std::string& scheme)
    {
        SectionEnds ends;
        for (const std::vector<std::string>& row :
             testing::savedTableRows(dir.path(), scheme + "uch", "ENTITYID NAIM1 NAIM2"))
            ends[row.at(0)] = {row.at(1), row.at(2)};
        return ends;
    }
    // Every saved valve, drain and air vent names the ends of its own section: both ends, and the
    // first as the place of its supply and return fittings. Each section has one of each.
    void expectFittingsNameTheirSectionEnds(const std::string& scheme, const SectionEnds& ends)
    {
        for (const Fitting& fitting : kFittings) {
            const auto rows =
                testing::savedTableRows(dir.path(), scheme + fitting.table, "NOMER2 NAIM1 NAIM2 F_NAIM_OBJ B_NAIM_OBJ");
            std::set<std::string> sections;
            for (const std::vector<std::string>& row : rows) {
                ASSERT_EQ(row.size(), 5u) << fitting.symbol;
                const auto section = ends.find(row[0]);
                ASSERT_NE(section, ends.end()) << fitting.symbol << " on no section: " << row[0];
                const auto& [start, end] = section->second;
                EXPECT_EQ((std::vector<std::string>{row[1], row[2], row[3], row[4]}),
                          (std::vector<std::string>{start, end, start, start}))
                    << fitting.symbol << " on the section " << start << " - " << end;
                sections.insert(row[0]);
            }
            EXPECT_EQ(sections.size(), ends.size()) << fitting.symbol << ": one on each section";
            EXPECT_EQ(rows.size(), ends.size()) << fitting.symbol;
        }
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

TEST_F(ClipboardTest, PastedFittingsNameTheRenamedEndsOfTheirSection)
{
    // Two nodes (ТК-1, ТК-2) joined by a section with a valve, a drain and an air vent on it,
    // copied and pasted into the same scheme: the pasted nodes' names clash with their
    // originals', so they are renamed (ТК-3, ТК-4).
    TfrmEdMain* editor = newScheme("fittings");
    const WorldPoint first{-40000, 0}, second{40000, 0};
    placeNodes(editor, {first, second});
    drawFittedSection(editor, first, second);
    selectDistrict(editor);
    ASSERT_EQ(editor->Shape().SelectedCount(), 3);
    copy();
    paste(editor, {0, 100000});
    ASSERT_EQ(live(editor, kLayerInLineObjects).size(), 6u);
    saveAndReopen(editor, "fittings");

    const SectionEnds ends = savedSectionEnds("fittings");
    std::set<std::string> names;
    for (const auto& [id, section] : ends)
        names.insert({section.first, section.second});
    ASSERT_EQ(names, (std::set<std::string>{"ТК-1", "ТК-2", "ТК-3", "ТК-4"}))
        << "the pasted section names its renamed ends";
    expectFittingsNameTheirSectionEnds("fittings", ends);
}

TEST_F(ClipboardTest, PastedFittingsTakeEachEndsNewNameOnce)
{
    // A section ТК-1 - ТК-3 pasted into a scheme that has a ТК-1 and a ТК-2: the pasted ТК-1
    // becomes ТК-3, the first free name, and the pasted ТК-3 then clashes with it and becomes
    // ТК-4. A fitting's ТК-1 is the new ТК-3, not passed on to ТК-4.
    TfrmEdMain* source = newScheme("origin");
    const WorldPoint first{-40000, 0}, middle{0, 40000}, last{40000, 0};
    placeNodes(source, {first, middle, last});
    drawFittedSection(source, first, last);
    source->Shape().RebuildIndexes();
    source->Shape().UpdateVisible();
    for (DEntity* object : live(source, kLayerObjects))
        if (object->vertices().front() != middle)
            object->SetSelected(source->Shape(), true);
    live(source, kLayerPipes).front()->SetSelected(source->Shape(), true);
    ASSERT_EQ(source->Shape().SelectedCount(), 3);
    copy();

    TfrmEdMain* target = newScheme("target");
    placeNodes(target, {{-40000, -60000}, {40000, -60000}});
    paste(target, {0, 100000});
    saveAndReopen(target, "target");

    const SectionEnds ends = savedSectionEnds("target");
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_EQ(ends.begin()->second, (std::pair<std::string, std::string>{"ТК-3", "ТК-4"}));
    expectFittingsNameTheirSectionEnds("target", ends);
}

} // namespace
} // namespace tevra::app
