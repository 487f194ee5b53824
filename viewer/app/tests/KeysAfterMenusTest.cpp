// Every key of the viewer's menus and of its object choice window, pressed on a real X server
// (Xvfb, run by tools/testsupport/run_under_xvfb.sh without a window manager and under openbox),
// first before any menu was opened and then after each menu of the menu bar ("&Схема",
// "Результаты", "&Помощь") was opened and left in each way a user leaves one
// (tools/testsupport/MenuClosing.h): after each, the object choice window's "Найти &объект" (F6)
// asks and finds and "Найти &следующий" (F7) finds the next, and the menu's own keys act:
// "&Обзор" (F5) searches the ways, "&Открыть" (F3) shows the open dialog, F2 opens "&Схема",
// Ctrl+F1..F9 ask for the nine reports; at the end "&Закрыть" (F8) closes the scheme and "&Выход"
// (F10) ends the program. The reports are asked of a hook that notes the
// kind (the report windows themselves have tests of their own). A key that two actions answer
// makes Qt warn of an ambiguous shortcut, which ends the test program. The first key that does
// nothing ends the test, naming the menu, the way it was left and the key. Pictures:
// build/test-output/viewer/keys_after_menus_*.png.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "OpenProject.h"
#include "ViewerStart.h"
#include "tools/testsupport/KeySteps.h"
#include "tools/testsupport/MenuClosing.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/printing/ViewerServices.h"
#include "viewer/reportdata/ReportTables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace viewer {
namespace {

using tevra::testing::describe;
using tevra::testing::kEveryMenuClosing;
using tevra::testing::KeyStep;
using tevra::testing::kKeyEffectMs;
using tevra::testing::MenuClosing;
using tevra::testing::openAndCloseMenu;
using tevra::testing::pressKeys;

void ScreenShot(const std::string& name)
{
    const QString folder = QString::fromUtf8(TEVRA_BINARY_DIR) + QStringLiteral("/test-output/viewer");
    QDir().mkpath(folder);
    tevra::testing::saveScreen(folder, name);
}

class KeysAfterMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a real X server (tools/testsupport/run_under_xvfb.sh)";
        PrepareViewerApplication(*qApp); // as the program, before its first window
        hooks.buildReport = [this](QWidget*, ReportScope, int kind, TStructure&, const std::string&,
                                   const std::vector<TNode*>&) -> QWidget* {
            reportsAsked.push_back(kind);
            return nullptr;
        };
        test::WriteTableSet(test::kParallelRing, prefix);
        // The shipped settings beside the program: no first-start box.
        for (const char* name : {"reports.ini", "QvPv.stg"})
            std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "bin" / name, dir.path() / name);
        viewer_ = std::make_unique<RunningViewer>(QString::fromStdString((dir.path() / "QvPv").string()), nullptr, ui,
                                                  hooks, services);
        ASSERT_TRUE(viewer_->OpenCommandLine({})); // started by hand: the open and close items are there
        main().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main(), 60000));
        // As a window manager or the user's click gives it the keyboard.
        main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main(), 60000)) << "the main window did not take the keyboard";
        open();
    }
    void TearDown() override { viewer_.reset(); }

    TMainForm& main() { return viewer_->MainWindow(); }

    // The scheme opened with "&Открыть"'s own routine, as its dialog opens it.
    void open()
    {
        choice = main().LoadScheme(true, QString::fromStdString(prefix), QString::fromStdString(prefix), "Схема");
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(choice, 60000));
    }

    QString currentName() const
    {
        const QTableWidgetItem* item = choice->Grid()->currentItem();
        return item != nullptr ? item->text() : QString();
    }
    bool shownLast(const char* text) const { return !ui.shown().empty() && ui.shown().back().text == text; }

    // The object choice window's own keys, "Найти &объект" (F6) and "Найти &следующий" (F7).
    std::vector<KeyStep> choiceKeys()
    {
        return {
            {"F6", "asks for an object and finds it",
             [this] {
                 ui.clear();
                 ui.typeNext(std::string("ТК-"));
             },
             [this] { return ui.asked().size() == 1 && currentName().startsWith("ТК-"); }},
            {"F7", "finds the next object", [this] { nameBefore = currentName(); },
             [this] { return currentName().startsWith("ТК-") && currentName() != nameBefore; }},
        };
    }

    // The keys of "&Схема" but "&Закрыть" and "&Выход": "&Обзор" (F5), "&Открыть" (F3), and F2,
    // which opens the menu itself (Esc closes it again).
    std::vector<KeyStep> schemeKeys()
    {
        const auto nothing = [] {};
        return {
            {"F5", "searches the ways", [this] { ui.clear(); },
             [this] { return shownLast("Не был выбран начальный объект"); }},
            {"F3", "shows the open dialog", [this] { closeTheOpenDialogWhenShown(); },
             [this] {
                 return openDialogShown && QApplication::activeModalWidget() == nullptr && main().isActiveWindow();
             }},
            {"F2", "opens the menu \"Схема\"", nothing, [this] { return main().SchemeMenu()->isVisible(); }},
            {"Escape", "closes the menu F2 opened", nothing, [this] { return !main().SchemeMenu()->isVisible(); }},
        };
    }

    // The keys of "Результаты", Ctrl+F1..F9, each asking for its report.
    std::vector<KeyStep> resultKeys()
    {
        std::vector<KeyStep> steps;
        for (int kind = 0; kind < kReportKindCount; ++kind) {
            const ReportKind& report = ReportKindRow(kind);
            const int request = SchemeWideRequest(kind);
            steps.push_back({"ctrl+F" + std::to_string(report.functionKey),
                             std::string("asks for the report \"") + report.choiceMenuText + "\"",
                             [this] { reportsAsked.clear(); },
                             [this, request] { return reportsAsked == std::vector<int>{request}; }});
        }
        return steps;
    }

    // After the menu `menu` was left: the object choice window's keys, then the menu's own. Before
    // any menu (`menu` none): every key.
    std::vector<KeyStep> keysAfter(const QMenu* menu)
    {
        std::vector<KeyStep> keys = choiceKeys();
        const auto add = [&keys](std::vector<KeyStep> more) { keys.insert(keys.end(), more.begin(), more.end()); };
        if (menu == nullptr || menu == choice->ResultsMenu())
            add(resultKeys());
        if (menu == nullptr || menu == main().SchemeMenu())
            add(schemeKeys());
        return keys;
    }

    // The open dialog, once it shows, is cancelled as the user cancels it.
    void closeTheOpenDialogWhenShown()
    {
        openDialogShown = false;
        auto* poll = new QTimer(&main());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            if (auto* dialog = dynamic_cast<TOpenProject*>(QApplication::activeModalWidget())) {
                poll->deleteLater();
                poll->stop();
                openDialogShown = true;
                dialog->reject();
                // Without a window manager nobody gives the main window the keyboard back when
                // its dialog goes; the user would click it.
                main().activateWindow();
            }
        });
        poll->start(50);
    }

    // The keys pressed in turn; false at the first that did nothing, with a picture of the screen.
    static bool pressEach(const std::vector<KeyStep>& steps, const std::string& after)
    {
        return tevra::testing::pressEachKey(steps, after, [] { ScreenShot("keys_after_menus_lost"); });
    }

    // Every menu of the bar opened and left in every way, and after each its keys pressed.
    bool keysAfterEachMenu()
    {
        QMenuBar* bar = main().menuBar();
        for (QAction* title : bar->actions()) {
            QMenu* menu = title->menu();
            if (menu == nullptr || !title->isVisible())
                continue;
            for (MenuClosing way : kEveryMenuClosing) {
                const std::string after =
                    "after the menu " + menu->title().toStdString() + " was left by " + describe(way);
                if (!openAndCloseMenu(*bar, *menu, way) || !pressEach(keysAfter(menu), after))
                    return false;
            }
        }
        return true;
    }

    test::ApplicationReady ready;
    tevra::testing::TempDir dir;
    std::string prefix = (dir.path() / "NET01").string();
    tevra::ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    ViewerServices services;
    ViewerHooks hooks;
    std::unique_ptr<RunningViewer> viewer_;
    TChoiceObjects* choice = nullptr;
    std::vector<int> reportsAsked;
    QString nameBefore;
    bool openDialogShown = false;
};

TEST_F(KeysAfterMenusTest, EveryKeyActsAfterEveryMenu)
{
    ASSERT_TRUE(pressEach(keysAfter(nullptr), "before any menu"));
    ASSERT_TRUE(keysAfterEachMenu());
    ScreenShot("keys_after_menus");

    // "&Закрыть" (F8) after the scheme menu was left in each way closes the scheme, which is then
    // opened again; "&Выход" (F10) after it ends the program.
    QMenuBar* bar = main().menuBar();
    for (MenuClosing way : kEveryMenuClosing) {
        ASSERT_TRUE(openAndCloseMenu(*bar, *main().SchemeMenu(), way));
        ASSERT_TRUE(pressKeys("F8"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return main().ChoiceWindows().empty(); }, kKeyEffectMs))
            << "F8 after the scheme menu was left by " << describe(way) << " did not close the scheme";
        open();
    }
    ASSERT_TRUE(openAndCloseMenu(*bar, *main().SchemeMenu(), MenuClosing::ClickAndEscape));
    ASSERT_TRUE(pressKeys("F10"));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !main().isVisible(); }, kKeyEffectMs))
        << "F10 after the scheme menu was left did not end the program";
}

} // namespace
} // namespace viewer
