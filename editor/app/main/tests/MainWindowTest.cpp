// The main window driven through its actions offscreen: texts, update rules, modes, the tool
// stack, the colour, opening schemes by path, the layout file and the status bar.
#include "AppTestSupport.h"

#include "editor/app/main/layout/ToolbarLayout.h"
#include "editor/model/document/SelectedShape.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <fstream>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

// The fixture supplies what every test here uses: the main window `window`, the directory `dir`
// where layout and scheme files are written, the recorder `ui` of shown messages, and
// `addSchemeWindow` for opening scheme windows.
class MainWindowTest : public MainWindowFixture {};

// Each action is looked up by object name and its caption and status tip are compared. For acCard
// and acPaste the expected caption is the object name itself.
TEST_F(MainWindowTest, ActionsCarryTheirCaptionsAndHints)
{
    struct Text {
        const char* action;
        const char* caption;
        const char* hint;
    };
    const Text texts[] = {
        {"acStdSaveFragment", "Сохранить фрагмент..", "Сохранить фрагмент.."},
        {"acStdSave", "Сохранить", "Сохранить"},
        {"acImport", "Импорт", "Импорт"},
        {"acTevraOpen", "Выбрать", "Выбрать схему из списка"},
        {"acDataFind", "Найти", "Поиск объекта по имени"},
        {"acCard", "acCard", "Карточка объекта"},
        {"acLayers", "Видимость слоев", "Видимость слоев"},
        {"acZoomIn", "Увеличить", "Приблизить"},
        {"acZoomOut", "Уменьшить", "Отдалить"},
        {"acMove", "Сдвиг", "Сдвиг изображения"},
        {"acShapeExtent", "Рабочая область", "Настройка рабочей области"},
        {"acPaste", "acPaste", "Вставить"},
        {"acChangeColor", "Поменять цвет", "Изменить цвет выделенных объектов"},
        {"acObjects", "Объекты расчетной схемы", "Ввод объектов расчетной схемы"},
        {"acText", "Текст", "Ввод текста"},
    };
    for (const Text& t : texts) {
        QAction* action = window->action(t.action);
        // ASSERT rather than EXPECT, so a missing action ends the test here instead of
        // dereferencing a null pointer on the next two lines.
        ASSERT_NE(action, nullptr) << t.action;
        EXPECT_EQ(action->text().toStdString(), t.caption) << t.action;
        EXPECT_EQ(action->statusTip().toStdString(), t.hint) << t.action;
    }
    EXPECT_EQ(window->action("acStdSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The scheme menu's caption begins with the Latin C.
    EXPECT_EQ(window->menu("mnScheme")->title().toStdString(), "C\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0");
    // The title is checked as the exact string, so any change to the caption text fails this line.
    EXPECT_EQ(window->windowTitle().toStdString(), "Lumisol 2.2 b1");
    // With no scheme open, panel 1 shows the scale "1: 100" and panel 2 shows the cursor position
    // at the origin in metres.
    EXPECT_EQ(window->statusPanel(1)->text().toStdString(), "1: 100");
    EXPECT_EQ(window->statusPanel(2)->text().toStdString(), "(0 м, 0 м)");
}

// Each toolbar is checked against its object name and window title at the same index of
// ToolBars(). The first two bars share the caption "Схема"; the modes test below shows only one of
// them at a time.
TEST_F(MainWindowTest, ToolBarsStandInTheirOrderWithTheirButtons)
{
    const char* names[] = {"tlbrStandart", "tlbrTevra",      "tlbrData",     "tlbrImage",
                           "tlbrSettings", "tlbrEditScheme", "tlbrUndoRedo", "tlbrInsertions"};
    const char* captions[] = {"Схема",     "Схема",          "Данные", "Изображение",
                              "Настройки", "Редактирование", "Откат",  "Вставка"};
    // The two arrays hold one entry per bar in ToolBars() order, so index i names the i-th bar.
    for (int i = 0; i < kToolBarCount; ++i) {
        EXPECT_EQ(window->ToolBars()[static_cast<size_t>(i)]->objectName().toStdString(), names[i]);
        EXPECT_EQ(window->ToolBars()[static_cast<size_t>(i)]->windowTitle().toStdString(), captions[i]);
    }
    for (const char* button : {"btnStdNew", "btnStdOpen", "btnZoom", "btnMove", "btnSelect", "btnObjects", "btnPipes",
                               "btnConstructions", "btnPrimitives", "btnText", "btnCard", "btnLayers", "btnDataFind"}) {
        EXPECT_NE(window->toolButton(button), nullptr) << button;
    }
}

// Enabling is computed in UpdateActions, so it is called first. With no scheme window open, every
// action that needs one must come out disabled.
TEST_F(MainWindowTest, WithoutASchemeWindowRuleActionsAndSchemeItemsAreDisabled)
{
    window->UpdateActions();
    for (const char* name : {"acStdSave",    "acInsertFragment",
                             "acExport",     "acPreview",
                             "acPrintSetup", "acRefresh",
                             "acZoomAll",    "acLayers",
                             "acZoomIn",     "acZoomOut",
                             "acGrid",       "acShapeExtent",
                             "acSetColor",   "acStdSaveFragment",
                             "acCut",        "acCopy",
                             "acDelete",     "acChangeColor",
                             "acZoom",       "acMove",
                             "acSelect",     "acObjects",
                             "acText",       "acCard",
                             "acUndo",       "acRedo",
                             "acPaste",      "acRotate"}) {
        EXPECT_FALSE(window->action(name)->isEnabled()) << name;
    }
    // Import needs no open scheme, so it stays enabled even here.
    EXPECT_TRUE(window->action("acImport")->isEnabled());
    // SchemeMenuOpen sets the scheme menu's items as opening that menu would. Before this call
    // their enabled state is not yet meaningful.
    window->SchemeMenuOpen();
    for (const char* item :
         {"mnSaveAs", "mnCloseScheme", "mnExport", "mnsepPrint", "mnPrintSetup", "mnPrintPreview", "mnBlackWhite"}) {
        EXPECT_FALSE(window->menuItem(item)->isEnabled()) << item;
    }
}

// The rules are split between those that need only an active scheme window and those that also
// need a selection in it.
TEST_F(MainWindowTest, WindowAndSelectionRulesFollowTheActiveScheme)
{
    TfrmEdMain* editor = addSchemeWindow();
    window->UpdateActions();
    for (const char* name :
         {"acStdSave", "acZoomAll", "acLayers", "acGrid", "acZoom", "acMove", "acSelect", "acRotate"}) {
        EXPECT_TRUE(window->action(name)->isEnabled()) << name;
    }
    for (const char* name : {"acStdSaveFragment", "acCut", "acCopy", "acDelete", "acChangeColor"}) {
        EXPECT_FALSE(window->action(name)->isEnabled()) << name << " without a selection";
    }
    // The ASSERT makes sure the scheme really has something selected. Otherwise the
    // selection-dependent expectations below would test nothing.
    editor->Shape().SelectAllVisible();
    ASSERT_GT(editor->Shape().SelectedCount(), 0);
    window->UpdateActions();
    for (const char* name : {"acStdSaveFragment", "acCut", "acCopy", "acDelete", "acChangeColor"}) {
        EXPECT_TRUE(window->action(name)->isEnabled()) << name << " with a selection";
    }
    window->SchemeMenuOpen();
    EXPECT_TRUE(window->menuItem("mnCloseScheme")->isEnabled());
    EXPECT_TRUE(window->menuItem("mnPrintPreview")->isEnabled());
    // The window's menus take the place of the main window's settings menu.
    QStringList titles;
    // The top-level menu titles are joined with '|' so the whole bar can be compared as one
    // string.
    for (QAction* top : window->menuBar()->actions()) {
        titles << top->text();
    }
    EXPECT_EQ(titles.join('|').toStdString(),
              "C\xd1\x85\xd0\xb5\xd0\xbc\xd0\xb0|Редактирование|Вставка|Данные|Изображение|Настройки|Помощь");
    // Without tables there is neither common data nor search: the data menu is hidden and so
    // are the actions that need it.
    EXPECT_FALSE(editor->menu("mnData")->menuAction()->isVisible());
    EXPECT_FALSE(window->action("acDataCommon")->isEnabled());
    EXPECT_FALSE(window->action("acDataFind")->isEnabled());
}

// The menu bar holds the menus of the window the MDI area makes active, each window's own, and
// the main window's settings menu again once no scheme window is left; a window activated again
// keeps the menus it shows.
TEST_F(MainWindowTest, TheMenuBarFollowsTheActiveWindowAndComesBackWhenTheLastCloses)
{
    // Both lambdas read the menu bar afresh on each call. Comparison is by QAction pointer, so it
    // tells whose menus are shown, not just their titles.
    const auto barMenus = [&] { return testing::menuBarMenus(*window); };
    const auto menusOf = [&](TfrmEdMain* editor) { return testing::schemeWindowMenuBar(*window, *editor); };
    const std::vector<QAction*> withoutScheme = barMenus();
    // Without a scheme window the bar holds three top-level menus, and the settings menu is the
    // second of them.
    ASSERT_EQ(withoutScheme.size(), 3u);
    EXPECT_EQ(withoutScheme[1], window->menu("mnSettings")->menuAction());

    TfrmEdMain* first = addSchemeWindow(false);
    TfrmEdMain* second = addSchemeWindow(false);
    // Activation goes through the editor's QMdiSubWindow parent. processEvents lets the activation
    // reach the main window before the menu bar is read.
    const auto activate = [&](TfrmEdMain* editor) {
        window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        QApplication::processEvents();
    };
    activate(first);
    EXPECT_EQ(barMenus(), menusOf(first));
    activate(second);
    EXPECT_EQ(barMenus(), menusOf(second));
    // Each scheme window owns separate menu actions, so the two lists must differ even though
    // their titles match.
    EXPECT_NE(menusOf(first), menusOf(second));
    // Activating the already active window must leave its menus in place.
    activate(second);
    EXPECT_EQ(barMenus(), menusOf(second));
    activate(first);
    EXPECT_EQ(barMenus(), menusOf(first));

    for (TfrmEdMain* editor : {first, second}) {
        // ASSERT that each close is accepted, since a refused close would leave a window and spoil
        // the final check.
        ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(editor->parentWidget())->close());
        QApplication::processEvents();
    }
    // The same QAction pointers come back, so the original menus are put back rather than rebuilt.
    EXPECT_EQ(barMenus(), withoutScheme);
}

// In the default mode bar 0 is shown and bar 1 is hidden. The Tevra-specific items are hidden and
// mnNewScheme is visible.
TEST_F(MainWindowTest, ModesShowTheirSchemeBarAndItems)
{
    window->show();
    EXPECT_TRUE(window->ToolBars()[1]->isHidden());
    EXPECT_FALSE(window->ToolBars()[0]->isHidden());
    for (const char* hidden : {"mnTevraChoiceScheme", "mnTevraInsertFragment", "mnTevraSaveFragment"}) {
        EXPECT_FALSE(window->menuItem(hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(window->menuItem("mnNewScheme")->isVisible());

    // Controlled mode swaps the two scheme bars, hides the file-based items and shows the Tevra
    // ones, while mnCloseScheme stays visible.
    window->SetControlledMode();
    EXPECT_TRUE(window->Controlled());
    EXPECT_TRUE(window->ToolBars()[0]->isHidden());
    EXPECT_FALSE(window->ToolBars()[1]->isHidden());
    for (const char* hidden :
         {"mnSaveAs", "mnNewScheme", "N12", "mnImport", "mnOpenScheme", "mnInsertFragment", "mnSaveFragment"}) {
        EXPECT_FALSE(window->menuItem(hidden)->isVisible()) << hidden;
    }
    for (const char* shown : {"mnTevraChoiceScheme", "mnTevraInsertFragment", "mnTevraSaveFragment", "mnCloseScheme"}) {
        EXPECT_TRUE(window->menuItem(shown)->isVisible()) << shown;
    }
}

// Triggering a tool action puts it on a stack of at most one entry. Choosing another tool replaces
// it, clears the old action's check and tag, and installs the new one on every scheme window,
// inactive ones too.
TEST_F(MainWindowTest, ToolStackHoldsOneToolAndInstallsItOnEveryWindow)
{
    TfrmEdMain* first = addSchemeWindow();
    TfrmEdMain* second = addSchemeWindow(false);
    EXPECT_EQ(window->ToolStackSize(), 0u);
    EXPECT_EQ(window->CurrentToolNumber(), 0);

    window->action("acMove")->trigger();
    EXPECT_EQ(window->ToolStackSize(), 1u);
    EXPECT_EQ(window->CurrentTool(), window->action("acMove"));
    EXPECT_EQ(window->ToolTag(window->action("acMove")), 1);
    EXPECT_TRUE(window->action("acMove")->isChecked());
    for (TfrmEdMain* editor : {first, second}) {
        EXPECT_EQ(editor->ToolCursor(), Qt::SizeAllCursor);
        // Installing a tool sets a mouse-down handler on each window's paint area as well as its
        // cursor.
        EXPECT_TRUE(static_cast<bool>(editor->frmPaint()->MouseDownHandler));
    }
    // UpdateActions copies the tool's check state onto each scheme window's own menu items, here
    // the second window's mnMove.
    window->UpdateActions();
    EXPECT_TRUE(second->menuItem("mnMove")->isChecked());

    window->action("acSelect")->trigger();
    EXPECT_EQ(window->ToolStackSize(), 1u);
    EXPECT_FALSE(window->action("acMove")->isChecked());
    EXPECT_EQ(window->ToolTag(window->action("acMove")), 0);
    EXPECT_TRUE(window->action("acSelect")->isChecked());
    EXPECT_EQ(first->ToolCursor(), Qt::ArrowCursor);

    // Choosing the current tool again leaves the stack alone and installs it again everywhere.
    first->Move();
    // First->Move() was called on the first window alone. Triggering acSelect again keeps the
    // stack at one entry and restores the arrow cursor there.
    window->action("acSelect")->trigger();
    EXPECT_EQ(window->ToolStackSize(), 1u);
    EXPECT_TRUE(window->action("acSelect")->isChecked());
    EXPECT_EQ(first->ToolCursor(), Qt::ArrowCursor);
}

// Drawing tools report numbers 1 to 5 and viewing tools report 0. Each ExecuteTool call replaces
// the previous tool, so the stack size stays 1 throughout.
TEST_F(MainWindowTest, CurrentToolNumberNamesTheDrawingTools)
{
    addSchemeWindow();
    const std::pair<const char*, int> tools[] = {{"acObjects", 1},    {"acPipes", 2},  {"acConstructions", 3},
                                                 {"acPrimitives", 4}, {"acText", 5},   {"acZoom", 0},
                                                 {"acMove", 0},       {"acSelect", 0}, {"acCard", 0}};
    for (const auto& [name, number] : tools) {
        window->ExecuteTool(window->action(name), false);
        EXPECT_EQ(window->CurrentToolNumber(), number) << name;
        EXPECT_EQ(window->ToolStackSize(), 1u);
    }
}

// A window opened after the tool was chosen gets no handler until RerunCurrentTool installs the
// current tool on every window again.
TEST_F(MainWindowTest, ANewWindowGetsTheCurrentToolOnlyWhenItIsRunAgain)
{
    addSchemeWindow();
    window->action("acMove")->trigger();
    TfrmEdMain* later = addSchemeWindow(false);
    EXPECT_FALSE(static_cast<bool>(later->frmPaint()->MouseDownHandler));
    window->RerunCurrentTool();
    EXPECT_TRUE(static_cast<bool>(later->frmPaint()->MouseDownHandler));
    EXPECT_EQ(later->ToolCursor(), Qt::SizeAllCursor);
}

// Worked example: the word 0x336699 has 0x99 in its low byte, giving red 0x99, green 0x66 and blue
// 0x33. The default 0x008000 gives green 128.
TEST_F(MainWindowTest, ColourSwatchShowsTheCurrentColourWord)
{
    // Colour words hold red in the low byte.
    EXPECT_EQ(window->CurrentColor(), 0x008000);
    EXPECT_EQ(window->ColorSwatch().pixelColor(15, 15), QColor(0, 128, 0));
    const std::pair<int32_t, QColor> colours[] = {{0x0000FF, QColor(255, 0, 0)},
                                                  {0xFF0000, QColor(0, 0, 255)},
                                                  {0x00FFFF, QColor(255, 255, 0)},
                                                  {0x336699, QColor(0x99, 0x66, 0x33)}};
    for (const auto& [word, rgb] : colours) {
        window->SetCurrentColor(word);
        // The swatch is 30 by 30. Checking pixels (0,0) and (29,29) shows it is filled corner to
        // corner.
        EXPECT_EQ(window->ColorSwatch().size(), QSize(30, 30));
        EXPECT_EQ(window->ColorSwatch().pixelColor(0, 0), rgb);
        EXPECT_EQ(window->ColorSwatch().pixelColor(29, 29), rgb);
    }
    TfrmEdMain* editor = addSchemeWindow();
    // chooseColor replaces the colour dialog. A value sets the main colour and the active scheme's
    // current colour; an empty optional means cancelled and leaves both unchanged.
    window->chooseColor = [](int32_t) { return std::optional<int32_t>(0x0000C0); };
    window->action("acSetColor")->trigger();
    EXPECT_EQ(window->CurrentColor(), 0x0000C0);
    EXPECT_EQ(editor->Shape().GetCurrentColor(), 0x0000C0u);
    window->chooseColor = [](int32_t) { return std::optional<int32_t>(); };
    window->action("acSetColor")->trigger();
    EXPECT_EQ(window->CurrentColor(), 0x0000C0);
}

// Closing writes Tevraed.stg in the test directory. A second TfrmMain built on that file must read
// back the colour, the fixed flag and the hidden status bar.
TEST_F(MainWindowTest, ColourAndSettingsComeBackAfterTheNextStart)
{
    window->SetCurrentColor(0x123456);
    window->SetBarsFixed(true);
    window->StatusBar()->hide();
    window->show();
    window->close();
    TfrmMain next(dir.path() / "Tevraed.stg");
    EXPECT_EQ(next.CurrentColor(), 0x123456);
    EXPECT_TRUE(next.BarsFixed());
    EXPECT_TRUE(next.StatusBar()->isHidden());
    // With bars fixed the toolbars come back not movable; bar 3 is checked as an example.
    EXPECT_FALSE(next.ToolBars()[3]->isMovable());
}

// Every bar, hidden or not, is in the top area. Visible bars share one y, and each starts no
// earlier than the previous bar's right edge (x > lastRight - 1 means x >= lastRight).
TEST_F(MainWindowTest, WithoutALayoutFileTheBarsStandInOneRowOnTop)
{
    window->show();
    QApplication::processEvents();
    int lastRight = -1;
    int rowTop = -1;
    for (QToolBar* bar : window->ToolBars()) {
        EXPECT_EQ(window->toolBarArea(bar), Qt::TopToolBarArea) << bar->objectName().toStdString();
        if (bar->isHidden()) {
            continue;
        }
        if (rowTop < 0) {
            rowTop = bar->y();
        }
        EXPECT_EQ(bar->y(), rowTop) << bar->objectName().toStdString();
        EXPECT_GT(bar->x(), lastRight - 1) << bar->objectName().toStdString();
        lastRight = bar->x() + bar->width();
    }
    EXPECT_FALSE(window->BarsFixed());
    EXPECT_EQ(window->CurrentColor(), 0x008000);
}

TEST_F(MainWindowTest, ALayoutFileCutAfterTheThirdBarPlacesThoseAndRowsTheRest)
{
    std::array<BarPlacement, kToolBarCount> bars{};
    bars[0] = BarPlacement{kControlBarBottom, 0, 0, 200, 26, false, true};
    bars[1] = BarPlacement{kControlBarTop, 0, 0, 200, 26, false, false};
    bars[2] = BarPlacement{kControlBarLeft, 0, 0, 30, 100, false, true};
    // Only the first 8 + 3 * 24 = 80 bytes are kept, cutting the encoding after the third bar
    // record as the test's name says. The remaining bars and the settings record are lost.
    const std::string bytes = EncodeToolbarLayout(bars, LayoutSettings{false, 0x0000FF, true}).substr(0, 8 + 3 * 24);
    ASSERT_TRUE(WriteToolbarLayoutBytes(dir.path() / "cut.stg", bytes));
    TfrmMain cut(dir.path() / "cut.stg");
    EXPECT_EQ(cut.toolBarArea(cut.ToolBars()[0]), Qt::BottomToolBarArea);
    // Bar 1 was encoded with its last field false and comes back hidden.
    EXPECT_TRUE(cut.ToolBars()[1]->isHidden());
    EXPECT_EQ(cut.toolBarArea(cut.ToolBars()[2]), Qt::LeftToolBarArea);
    // Bars past the cut fall back to the default: top area and visible.
    for (size_t i = 3; i < kToolBarCount; ++i) {
        EXPECT_EQ(cut.toolBarArea(cut.ToolBars()[i]), Qt::TopToolBarArea) << i;
        EXPECT_FALSE(cut.ToolBars()[i]->isHidden()) << i;
    }
    // The settings record was lost: status bar, colour and fixed flag keep their defaults.
    EXPECT_EQ(cut.CurrentColor(), 0x008000);
    // The fixed flag and status bar in the lost settings record differed from the defaults, so
    // these checks show they were not read.
    EXPECT_FALSE(cut.BarsFixed());
    EXPECT_FALSE(cut.StatusBar()->isHidden());
}

// A missing .wgrf path produces exactly one error message with only an Ok button. ui.clear()
// empties the record before the next step.
TEST_F(MainWindowTest, OpeningByPathReportsWhatCannotBeOpened)
{
    const std::string base = dir.path().string() + "/Сеть 1";
    window->HandleOpenSchemePathMessage(base + ".wgrf");
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Схема " + base + ".wgrf не существует");
    EXPECT_EQ(ui.shown()[0].kind, MessageKind::Error);
    EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::Ok);
    ui.clear();

    // A scheme file exists, but the scheme file reader is not part of the program yet: its
    // report for a file it does not take, and no window.
    dir.write("Сеть 1.wgrf", "WGRF");
    // OpenSchemePath is given the base name without an extension; the file written just above is
    // "Сеть 1.wgrf".
    window->OpenSchemePath(base);
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Данный формат не поддеживается программой");
    // No editor window is added when the file is refused.
    EXPECT_TRUE(window->EditorWindows().empty());
}

// Injected services record which reader was called and return nullptr. Order traced: with only
// net.grf it opens net.grf; once net001.grf exists the numbered file wins; once net.wgrf exists
// the scheme file wins over both.
TEST_F(MainWindowTest, OpeningByPathPrefersTheSchemeFileThenTheNumberedDosFile)
{
    std::vector<std::string> opened;
    SchemeFileServices services;
    services.createFromFile = [&](const std::string& path) -> TfrmEdMain* {
        opened.push_back("wgrf " + path);
        return nullptr;
    };
    services.createFromDosFile = [&](const std::string& path) -> TfrmEdMain* {
        opened.push_back("grf " + path);
        return nullptr;
    };
    window->SetSchemeFileServices(services);
    const std::string base = dir.path().string() + "/net";
    dir.write("net.grf", "");
    window->OpenSchemePath(base);
    dir.write("net001.grf", "");
    window->OpenSchemePath(base);
    dir.write("net.wgrf", "");
    window->OpenSchemePath(base);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], "grf " + base + ".grf");
    EXPECT_EQ(opened[1], "grf " + base + "001.grf");
    EXPECT_EQ(opened[2], "wgrf " + base + ".wgrf");
    // A null window from a service produces no message.
    EXPECT_TRUE(ui.shown().empty());
}

// The proposed name is "Cхема" plus the first number whose .wgrf is neither a file in the test
// directory nor an open window's FileName: 1, then 2 after Cхема1.wgrf exists, then 3 after a
// window takes Cхема2.
TEST_F(MainWindowTest, NewSchemeNameSkipsNamesTaken)
{
    EXPECT_EQ(window->ProposedSchemeName(), "Cхема1");
    dir.write("Cхема1.wgrf", "");
    EXPECT_EQ(window->ProposedSchemeName(), "Cхема2");
    // An open window's name is taken as well.
    TfrmEdMain* created = TfrmEdMain::CreateEmpty(*window, kNewSchemeExtents, testing::testScreen()).release();
    created->FormCreate();
    created->FileName = window->ProposedSchemeName();
    window->AddEditorWindow(created);
    EXPECT_EQ(window->ProposedSchemeName(), "Cхема3");
    EXPECT_EQ(window->EditorWindows().size(), 1u);
}

// Panel 0 receives the status bar width minus 275. Worked: 1000 gives 725, and 700 gives 425.
TEST_F(MainWindowTest, StatusBarGivesTheHintPanelWhatTheOthersLeave)
{
    window->show();
    for (int width : {1000, 700}) {
        // The status bar lays out its panels again whenever it is resized.
        window->StatusBar()->resize(width, 20);
        EXPECT_EQ(window->statusPanelWidth(0), width - 275) << width;
    }
    // Only the part after '|', the long hint, reaches panel 0.
    window->ShowHintInStatusBar(QStringLiteral("Сдвиг|Сдвиг изображения"));
    EXPECT_EQ(window->statusPanel(0)->text().toStdString(), "Сдвиг изображения");
}

// The menu item flips the global black-and-white flag. UpdatePrintItems sets the item's check mark
// from it. A second trigger restores the value read at the start.
TEST_F(MainWindowTest, BlackAndWhitePrintingTogglesForTheRunOnly)
{
    addSchemeWindow();
    const bool before = GetPrintBlackWhite();
    window->menuItem("mnBlackWhite")->trigger();
    EXPECT_EQ(GetPrintBlackWhite(), !before);
    window->UpdatePrintItems();
    EXPECT_EQ(window->menuItem("mnBlackWhite")->isChecked(), !before);
    window->menuItem("mnBlackWhite")->trigger();
    EXPECT_EQ(GetPrintBlackWhite(), before);
}

// Close marks the window as closing. processEvents lets the scheme windows actually close. The
// written file then decodes to eight bar placements plus a settings record.
TEST_F(MainWindowTest, ClosingWritesTheLayoutAndClosesEveryWindow)
{
    addSchemeWindow();
    addSchemeWindow(false);
    window->close();
    EXPECT_TRUE(window->Closing());
    QApplication::processEvents();
    EXPECT_TRUE(window->EditorWindows().empty());
    const auto bytes = ReadToolbarLayoutBytes(dir.path() / "Tevraed.stg");
    ASSERT_TRUE(bytes.has_value());
    const ToolbarLayout layout = DecodeToolbarLayout(*bytes);
    EXPECT_EQ(layout.placed.size(), 8u);
    EXPECT_TRUE(layout.settings.has_value());
}

} // namespace
} // namespace tevra::app
