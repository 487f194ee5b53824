// The main window as the program starts it: the scheme of the command line opened while the window
// is still hidden, then the window shown maximised over the screen's free area. What the user
// meets then must not depend on that order: the scheme window maximised with its title, the main
// window filling the free area, and the drawing laid out once, at the size it is shown at.
#include "AppTestSupport.h"
#include "editor/app/main/paintframe/PaintFrame.h"
#include "editor/app/dialogs/ToolBarsDialog.h"
#include "editor/app/main/program/Startup.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QListWidget>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

// Counts the resize events a widget receives.
class ResizeCounter : public QObject {
public:
    explicit ResizeCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

class ProgramStartTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        copyProductIntoProgramDir();
        schemePath = (dir.path() / "Project" / "DEMO" / "DEMO.wgrf").string();
        ASSERT_TRUE(std::filesystem::exists(schemePath)) << "the build writes the demo scheme";
        // As the command line is handed over: the window is made, not shown yet.
        window->HandleOpenSchemePathMessage(schemePath);
        editor = window->ActiveEditorWindow();
        ASSERT_NE(editor, nullptr) << (ui.shown().empty() ? "" : ui.shown()[0].text);
        ASSERT_FALSE(window->isVisible());
    }

    // Shows the window as the program does and lets the window system's answers arrive.
    void showAsTheProgramDoes()
    {
        ShowMainWindow(*window);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    QMdiSubWindow* subWindow() const { return qobject_cast<QMdiSubWindow*>(editor->parentWidget()); }

    std::string schemePath;
    TfrmEdMain* editor = nullptr;
};

TEST_F(ProgramStartTest, TheSchemeWindowShowsMaximisedWithItsPathAsTitle)
{
    showAsTheProgramDoes();
    QMdiSubWindow* sub = subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), sub->mdiArea()->viewport()->rect());
    EXPECT_EQ(editor->windowTitle().toStdString(), schemePath);
    EXPECT_EQ(sub->windowTitle(), editor->windowTitle());
    // The maximised scheme window's title joins the program's.
    EXPECT_EQ(window->windowTitle().toStdString(), "Lumisol 2.2 b1 - [" + schemePath + "]");

    // A window opened while the main window is shown gets the same: a copy of the demo in a folder
    // of its own (the demo, open already, would only be shown).
    const std::filesystem::path copy = dir.path() / "Project" / "COPY";
    std::filesystem::copy(dir.path() / "Project" / "DEMO", copy);
    const std::string secondPath = (copy / "DEMO.wgrf").string();
    window->HandleOpenSchemePathMessage(secondPath);
    TfrmEdMain* second = window->ActiveEditorWindow();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, editor);
    auto* secondSub = qobject_cast<QMdiSubWindow*>(second->parentWidget());
    ASSERT_NE(secondSub, nullptr);
    EXPECT_TRUE(secondSub->isMaximized());
    EXPECT_EQ(second->windowTitle().toStdString(), secondPath);
    EXPECT_EQ(secondSub->windowTitle(), second->windowTitle());
    EXPECT_EQ(window->windowTitle().toStdString(), "Lumisol 2.2 b1 - [" + secondPath + "]");

    // Restored from maximised, the sub-window's title bar shows the title.
    secondSub->showNormal();
    QApplication::processEvents();
    EXPECT_FALSE(secondSub->isMaximized());
    EXPECT_EQ(secondSub->windowTitle(), second->windowTitle());
}

TEST_F(ProgramStartTest, TheWindowFillsTheFreeAreaAndTheDrawingIsLaidOutOnce)
{
    ResizeCounter paintBox(*editor->frmPaint()->PaintBox());
    ResizeCounter main(*window);
    showAsTheProgramDoes();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(main.count, 1) << "the main window is resized once, when it shows";
    EXPECT_EQ(paintBox.count, 1) << "the drawing is laid out once, at the size it is shown at";
    EXPECT_EQ(editor->frmPaint()->PaintBox()->size(), editor->frmPaint()->PaintBox()->parentWidget()->size());
}

TEST_F(ProgramStartTest, TheBarsOfTheLayoutFileStandAsTheyWereLeft)
{
    // The first start writes the layout file on closing; the next start places the bars from it.
    showAsTheProgramDoes();
    std::vector<bool> shown;
    std::vector<QRect> places;
    for (QToolBar* bar : window->ToolBars()) {
        shown.push_back(bar->isVisible());
        places.push_back(bar->geometry());
    }
    ASSERT_FALSE(shown[1]) << "the controller's scheme bar is hidden in standalone mode";
    window->close();
    window.reset();

    window = std::make_unique<TfrmMain>(dir.path() / "Tevraed.stg");
    window->SetStandaloneMode();
    ShowMainWindow(*window);
    QApplication::processEvents();
    for (size_t i = 0; i < window->ToolBars().size(); ++i) {
        QToolBar* bar = window->ToolBars()[i];
        EXPECT_EQ(bar->isVisible(), shown[i]) << bar->objectName().toStdString();
        if (shown[i]) {
            EXPECT_EQ(bar->geometry(), places[i]) << bar->objectName().toStdString();
            EXPECT_FALSE(bar->actions().isEmpty()) << bar->objectName().toStdString();
        }
    }
}

// A bar hidden while the window is made gets its buttons when the user shows it, whichever way.
class HiddenBarTest : public MainWindowFixture {
protected:
    // The bar's items as a window that shows the bar from the start shows them: each action's
    // name ("|" a separator), its button's name and whether the button drops a menu down at once.
    static std::vector<std::string> itemsOf(const QToolBar& bar)
    {
        std::vector<std::string> items;
        for (QAction* action : bar.actions()) {
            if (action->isSeparator()) {
                items.emplace_back("|");
                continue;
            }
            auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
            std::string item = action->objectName().toStdString();
            if (button == nullptr) {
                items.push_back(item + " without a button");
                continue;
            }
            item += " " + button->objectName().toStdString();
            if (button->popupMode() == QToolButton::InstantPopup)
                item += " drops down";
            if (button->defaultAction() != action)
                item += " runs another action";
            if (button->isEnabled() != action->isEnabled())
                item += " enabled unlike its action";
            if (button->icon().isNull())
                item += " without a picture";
            items.push_back(item);
        }
        return items;
    }
};

TEST_F(HiddenBarTest, AHiddenBarShowsItsButtonsWhenShown)
{
    // The data bar hidden by the layout file the last run left.
    const auto dataBarHiddenLastTime = [](const std::filesystem::path& layoutFile) {
        TfrmMain last(layoutFile);
        last.SetStandaloneMode();
        last.show();
        last.ToolBars()[2]->hide();
        last.close();
    };
    const struct {
        const char* how;
        size_t bar; // the bar the user shows
        std::function<void(const std::filesystem::path&)> lastRun;
        std::function<void(TfrmMain&)> show;
    } cases[] = {
        {"controlled mode", 1, nullptr, [](TfrmMain& w) { w.SetControlledMode(); }},
        {"the bar's own item of the bars' context menu", 1, nullptr,
         [](TfrmMain& w) { w.ToolBars()[1]->toggleViewAction()->trigger(); }},
        {"the tool bars dialog", 2, dataBarHiddenLastTime,
         [](TfrmMain& w) {
             // The dialog lists the scheme bar, then the bars from the data bar on.
             w.runDialog = [](QDialog& dialog) {
                 static_cast<TfrmSetToolBars&>(dialog).clbToolBars()->item(1)->setCheckState(Qt::Checked);
                 return true;
             };
             w.menuItem("mnSetToolBars")->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // What the bar shows in a window that shows it from the start.
        TfrmMain reference(dir.path() / (std::string(c.how) + " reference.stg"));
        if (c.bar == 1)
            reference.SetControlledMode();
        else
            reference.SetStandaloneMode();
        reference.show();
        const std::vector<std::string> expected = itemsOf(*reference.ToolBars()[c.bar]);
        ASSERT_GT(expected.size(), 3u);

        const std::filesystem::path layoutFile = dir.path() / (std::string(c.how) + ".stg");
        if (c.lastRun)
            c.lastRun(layoutFile);
        TfrmMain shown(layoutFile);
        shown.SetStandaloneMode();
        shown.show();
        QToolBar* bar = shown.ToolBars()[c.bar];
        ASSERT_TRUE(bar->isHidden());
        c.show(shown);
        QApplication::processEvents();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(itemsOf(*bar), expected);
        EXPECT_EQ(bar->sizeHint(), reference.ToolBars()[c.bar]->sizeHint());
        // For a person to look at: the window with the bar just shown.
        shown.grab().save(testing::testOutputPath(QStringLiteral("hidden_bar_shown_%1.png").arg(&c - cases)));
    }
}

} // namespace
} // namespace tevra::app
