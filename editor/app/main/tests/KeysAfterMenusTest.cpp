// The keys of the editor's menus and of its scheme window, pressed on a real X server (Xvfb, run
// by tools/testsupport/run_under_xvfb.sh without a window manager and under openbox), first before
// any menu was opened and then after each menu of the menu bar was opened and left in each way a
// user leaves one (tools/testsupport/MenuClosing.h): after each, the scheme window's own keys (Esc,
// Delete, numeric + and −), the menu's keys and Ctrl+S each do to the demo scheme what they are
// for (a selection cleared, a deletion undone and redone, a zoom, a fragment on the clipboard and
// pasted, the search going on, a repaint, the file written); Ctrl+S saves while Alt leaves the
// keyboard with the menu bar; at the end F8 closes the scheme and F10 ends the program;
// standalone, and in controlled mode after the scheme menu. The keys of
// "Редактирование" follow the selection and the clipboard of the moment, not those of the menu's
// last opening. A key that two actions answer makes Qt warn of an ambiguous shortcut, which ends
// the test program (tools/testsupport/TestApplication.h). The first key that does nothing ends the
// test, naming the menu, the way it was left and the key. Pictures:
// build/test-output/app/keys_after_menus_*.png.
#include "X11WindowFixture.h"

#include "editor/model/document/MouseInput.h"
#include "editor/model/fragments/InsertedFragment.h"
#include "tools/testsupport/KeySteps.h"
#include "tools/testsupport/MenuClosing.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using model::DCopiedFragment;
using testing::screenShot;
using tevra::testing::describe;
using tevra::testing::kEveryMenuClosing;
using tevra::testing::KeyStep;
using tevra::testing::kKeyEffectMs;
using tevra::testing::MenuClosing;
using tevra::testing::openAndCloseMenu;
using tevra::testing::pressKeys;

class KeysAfterMenusTest : public testing::X11WindowFixture {
protected:
    void SetUp() override
    {
        X11WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        scheme = demoDir() / "DEMO.wgrf";
        // What the demo shows and holds, for the keys' effects to be measured against.
        editor->Shape().SelectAllVisible();
        shown = editor->Shape().SelectedCount();
        editor->Shape().ClearSelection();
        entities = liveEntities();
        ASSERT_GT(shown, 10) << "the demo shows its entities";
    }

    int liveEntities() const
    {
        int live = 0;
        for (int layer = 0; layer < model::kLayerCount; ++layer)
            live += editor->Shape().layer(layer).LiveCount();
        return live;
    }
    double zoom() const { return editor->Shape().view().scale().Zoom; }
    bool clipboardHolds() const { return window->Clipboard().HasFragment(); }

    // The scheme window's own keys (Esc, Delete, numeric + and −), each with its effect, the
    // selection they act on made before each; the scheme is as it was after the last one.
    std::vector<KeyStep> windowKeys()
    {
        const auto nothing = [] {};
        const auto selectAll = [this] { editor->menuItem("mnSelectAll")->trigger(); };
        return {
            {"Escape", "clears the selection", selectAll, [this] { return editor->Shape().SelectedCount() == 0; }},
            {"Delete", "deletes the selection", selectAll,
             [this] { return liveEntities() < entities && editor->Shape().SelectedCount() == 0; }},
            {"ctrl+z", "undoes the deletion", nothing, [this] { return liveEntities() == entities; }},
            {"KP_Add", "zooms in", [this] { zoomBefore = zoom(); }, [this] { return zoom() > zoomBefore * 1.1; }},
            {"KP_Subtract", "zooms out", nothing, [this] { return std::abs(zoom() - zoomBefore) < zoomBefore * 1e-9; }},
        };
    }

    // The keys of "Редактирование": what they act on is what the keys before them made, not what
    // there was when the menu opened.
    std::vector<KeyStep> editKeys()
    {
        const auto nothing = [] {};
        const auto emptyClipboard = [this] { window->Clipboard() = FragmentClipboard(); };
        return {
            {"ctrl+a", "selects every entity shown", nothing,
             [this] { return editor->Shape().SelectedCount() == shown; }},
            {"ctrl+c", "copies the selection", emptyClipboard, [this] { return clipboardHolds(); }},
            {"ctrl+v", "pastes the copy to follow the mouse", nothing,
             [this] { return dynamic_cast<DCopiedFragment*>(editor->Shape().creation().entity()) != nullptr; }},
            {"ctrl+x", "cuts the selection",
             [this, emptyClipboard] {
                 dropThePastedCopy();
                 editor->menuItem("mnSelectAll")->trigger();
                 emptyClipboard();
             },
             [this] { return clipboardHolds() && liveEntities() < entities; }},
            {"ctrl+z", "undoes the cut", nothing, [this] { return liveEntities() == entities; }},
            {"ctrl+y", "redoes the cut", nothing, [this] { return liveEntities() < entities; }},
            {"ctrl+z", "undoes it again", nothing, [this] { return liveEntities() == entities; }},
        };
    }

    // "Найти далее" of "Данные", after "Все объекты" found the boiler.
    std::vector<KeyStep> dataKeys()
    {
        return {{"F3", "goes on with the search", [this] { searchedOnce(); },
                 [this] { return !ui.shown().empty() && ui.shown().back().text == "Поиск завершен"; }}};
    }

    // "Обновить" of "Изображение".
    std::vector<KeyStep> imageKeys()
    {
        return {{"F4", "paints the scheme again", [this] { paintsBefore = editor->frmPaint()->DocumentPaints(); },
                 [this] { return editor->frmPaint()->DocumentPaints() > paintsBefore; }}};
    }

    // Ctrl+S of "Cхема" and its tool bar, pressed last: the scheme is saved as the keys left it.
    std::vector<KeyStep> saveKey()
    {
        return {{"ctrl+s", "saves the scheme", [this] { writtenBefore = fs::last_write_time(scheme); },
                 [this] { return fs::last_write_time(scheme) != writtenBefore; }}};
    }

    // After the menu `menu` was left: the window's keys, the menu's own, and Ctrl+S, which was lost
    // after every menu when a menu item answered it too. Before any menu (`menu` none): every key.
    std::vector<KeyStep> keysAfter(const QMenu* menu)
    {
        std::vector<KeyStep> keys = windowKeys();
        const auto add = [&keys](std::vector<KeyStep> more) { keys.insert(keys.end(), more.begin(), more.end()); };
        if (menu == nullptr || menu == editor->menu("mnEdit"))
            add(editKeys());
        if (menu == nullptr || menu == editor->menu("mnData"))
            add(dataKeys());
        if (menu == nullptr || menu == editor->menu("mnImage"))
            add(imageKeys());
        add(saveKey());
        return keys;
    }

    // The pasted copy dropped as a right click drops it, the select tool chosen again.
    void dropThePastedCopy()
    {
        model::DShape& shape = editor->Shape();
        if (model::DEntity* pasted = shape.creation().entity())
            pasted->createMouseDown(shape, model::kButtonRight, 0, 0, 0);
        window->action("acSelect")->trigger();
    }

    // "Все объекты" found the boiler: "Найти далее" goes on from there.
    void searchedOnce()
    {
        ui.typeNext(std::string("Котельная"));
        editor->menuItem("mnSearchNaim")->trigger();
        ui.clear();
    }

    // The keys pressed in turn; false at the first that did nothing, with a picture of the screen.
    static bool pressEach(const std::vector<KeyStep>& steps, const std::string& after)
    {
        return tevra::testing::pressEachKey(steps, after, [] { screenShot("keys_after_menus_lost"); });
    }

    // The menus of the bar (the scheme window's among them, or only the scheme menu) each opened
    // and left in every way, and after each its keys pressed.
    bool keysAfterEachMenu(bool schemeMenuOnly)
    {
        QMenuBar* bar = window->menuBar();
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (menu == nullptr || !title->isVisible() || (schemeMenuOnly && menu != window->menu("mnScheme")))
                continue;
            for (MenuClosing way : kEveryMenuClosing) {
                // The menu opens with nothing selected and nothing copied.
                editor->Shape().ClearSelection();
                window->Clipboard() = FragmentClipboard();
                const std::string after =
                    "after the menu " + menu->title().toStdString() + " was left by " + describe(way);
                if (!openAndCloseMenu(*bar, *menu, way) || !pressEach(keysAfter(menu), after))
                    return false;
            }
        }
        return true;
    }

    // Alt alone leaves the keyboard with the menu bar (for the arrows); Ctrl+S saves all the same,
    // and Esc gives the keyboard back to the scheme window.
    void saveKeyWhileTheBarHasTheKeyboard()
    {
        QMenuBar* bar = window->menuBar();
        ASSERT_TRUE(pressKeys("alt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->hasFocus(); }, kKeyEffectMs))
            << "Alt left the keyboard where it was";
        screenShot("keys_after_menus_alt");
        ASSERT_TRUE(pressEach(saveKey(), "while Alt left the keyboard with the menu bar"));
        ASSERT_TRUE(pressKeys("Escape"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->frmPaint()->PaintBox()->hasFocus(); }, kKeyEffectMs))
            << "Esc did not give the keyboard back from the menu bar";
    }

    // "Закрыть" (F8) after the scheme menu was left in each way closes the scheme (the demo, then
    // an empty one each time); "Выход" (F10) after it ends the program.
    void closeAndExitKeys()
    {
        QMenuBar* bar = window->menuBar();
        for (MenuClosing way : kEveryMenuClosing) {
            ASSERT_TRUE(openAndCloseMenu(*bar, *window->menu("mnScheme"), way));
            ASSERT_TRUE(pressKeys("F8"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->EditorWindows().empty(); }, kKeyEffectMs))
                << "F8 after the scheme menu was left by " << describe(way) << " did not close the scheme";
            // The next F8 closes an empty scheme (the demo takes long to open again).
            editor = addSchemeWindow(false);
        }
        ASSERT_TRUE(openAndCloseMenu(*bar, *window->menu("mnScheme"), MenuClosing::ClickAndEscape));
        ASSERT_TRUE(pressKeys("F10"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kKeyEffectMs))
            << "F10 after the scheme menu was left did not end the program";
    }

    fs::path scheme;
    int shown = 0;
    int entities = 0;
    double zoomBefore = 0;
    int paintsBefore = 0;
    fs::file_time_type writtenBefore;
};

TEST_F(KeysAfterMenusTest, EveryKeyActsAfterEveryMenuStandalone)
{
    // With nothing copied "Вставить" is disabled from the start, not only once its menu opened.
    EXPECT_FALSE(editor->menuItem("mnPaste")->isEnabled());
    ASSERT_TRUE(pressEach(keysAfter(nullptr), "before any menu"));
    ASSERT_TRUE(keysAfterEachMenu(false));
    screenShot("keys_after_menus_standalone");
    saveKeyWhileTheBarHasTheKeyboard();
    // The scheme menu shows Ctrl+S beside "Сохранить", the key of its action.
    QMenu* schemeMenu = window->menu("mnScheme");
    ASSERT_TRUE(tevra::testing::clickAt(
        window->menuBar()->mapToGlobal(window->menuBar()->actionGeometry(schemeMenu->menuAction()).center())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return schemeMenu->isVisible(); }, kKeyEffectMs));
    screenShot("keys_after_menus_scheme_menu");
    ASSERT_TRUE(pressKeys("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !schemeMenu->isVisible(); }, kKeyEffectMs));
    closeAndExitKeys();
}

// The controller's mode changes the scheme menu and the tool bars (Ctrl+S is the catalogue tool
// bar's then); the scheme window's menus stay as they are.
TEST_F(KeysAfterMenusTest, EveryKeyActsAfterTheSchemeMenuInControlledMode)
{
    window->SetControlledMode();
    ASSERT_TRUE(pressEach(keysAfter(nullptr), "before any menu"));
    ASSERT_TRUE(keysAfterEachMenu(true));
    screenShot("keys_after_menus_controlled");
    saveKeyWhileTheBarHasTheKeyboard();
    closeAndExitKeys();
}

} // namespace
} // namespace tevra::app
