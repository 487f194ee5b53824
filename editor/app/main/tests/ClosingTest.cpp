// Closing editor windows: the save question with its two captions and button sets, a refused
// close, a failed save that keeps the window open and changed, the program asking once per
// changed window, and the menu bar and actions following the window a failed save keeps open
// when the program was to end.
#include "AppTestSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <vector>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

// Fixture whose helpers make a scheme window look unsaved and close it through its MDI frame, so
// each close runs the window's own save question.
class ClosingTest : public MainWindowFixture {
protected:
    // The file name lies in the test folder, so a Yes answer saves to `name` plus ".wgrf` there;
    // Changed = 1 is what makes closing ask.
    TfrmEdMain* changedWindow(const std::string& name)
    {
        TfrmEdMain* editor = addSchemeWindow();
        editor->FileName = (dir.path() / name).string();
        editor->SetCaption(name);
        editor->Changed = 1;
        return editor;
    }
    // Returns whether the frame accepted the close; the queued events run before the caller looks
    // at EditorWindows().
    bool closeWindow(TfrmEdMain* editor)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        const bool closed = sub->close();
        QApplication::processEvents();
        return closed;
    }
};

// An unchanged window closes without a question, so nothing is shown and no window is left.
TEST_F(ClosingTest, UnchangedWindowClosesWithoutAQuestion)
{
    TfrmEdMain* editor = addSchemeWindow();
    EXPECT_FALSE(editor->IsModified());
    EXPECT_TRUE(closeWindow(editor));
    EXPECT_TRUE(ui.shown().empty());
    EXPECT_TRUE(window->EditorWindows().empty());
}

// One window answered Cancel, then Yes on a second close; a second window answered No is closed
// and never written.
TEST_F(ClosingTest, TheAnswersOfTheSaveQuestion)
{
    TfrmEdMain* editor = changedWindow("plan");
    ui.answerNext(MessageAnswer::Cancel);
    EXPECT_FALSE(closeWindow(editor));
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].caption, "Закрытие схемы");
    EXPECT_EQ(ui.shown()[0].text, "Сохранить изменения в схеме plan?");
    EXPECT_EQ(ui.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(window->EditorWindows().size(), 1u) << "cancel keeps it open";

    // The same window asks again; Yes writes plan.wgrf and lets the window go.
    ui.answerNext(MessageAnswer::Yes);
    EXPECT_TRUE(closeWindow(editor));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "plan.wgrf"));
    EXPECT_TRUE(window->EditorWindows().empty());

    TfrmEdMain* other = changedWindow("draft");
    ui.answerNext(MessageAnswer::No);
    EXPECT_TRUE(closeWindow(other));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "draft.wgrf"));
}

TEST_F(ClosingTest, FailedSaveKeepsTheWindowOpenAndChanged)
{
    TfrmEdMain* editor = changedWindow("plan");
    // A folder that does not exist makes the save fail, so two messages show: the question first,
    // then the save error.
    editor->FileName = (dir.path() / "no such folder" / "plan").string();
    ui.answerNext(MessageAnswer::Yes);
    EXPECT_FALSE(closeWindow(editor));
    ASSERT_EQ(ui.shown().size(), 2u);
    EXPECT_EQ(ui.shown()[1].text, "Ошибка сохранения схемы. Схема не сохранена.");
    ASSERT_EQ(window->EditorWindows().size(), 1u);
    EXPECT_EQ(editor->Changed, 1);
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(ClosingTest, ClosingTheProgramAsksYesOrNoForEachChangedWindow)
{
    // The unchanged window in the middle asks nothing, so the two queued answers go in order: No
    // to "one", Yes to "two".
    changedWindow("one");
    addSchemeWindow();
    changedWindow("two");
    ui.answerNext(MessageAnswer::No);
    ui.answerNext(MessageAnswer::Yes);
    // The program-wide close uses its own caption and only Yes and No, with no Cancel.
    EXPECT_TRUE(window->close());
    ASSERT_EQ(ui.shown().size(), 2u);
    for (const ShownMessage& shown : ui.shown()) {
        EXPECT_EQ(shown.caption, "Завершение приложения");
        EXPECT_EQ(shown.buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(ui.shown()[0].text, "Сохранить изменения в схеме one?");
    EXPECT_EQ(ui.shown()[1].text, "Сохранить изменения в схеме two?");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "one.wgrf"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "two.wgrf"));
}

TEST_F(ClosingTest, ProgramStaysWhenASaveFailsOnTheWayOut)
{
    TfrmEdMain* editor = changedWindow("plan");
    // The failing save on the way out makes the program refuse to close, and Closing() reports it
    // is not ending.
    editor->FileName = (dir.path() / "no such folder" / "plan").string();
    ui.answerNext(MessageAnswer::Yes);
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->Closing());
    EXPECT_EQ(window->EditorWindows().size(), 1u);
}

TEST_F(ClosingTest, AfterAFailedSaveOnTheWayOutTheMenuBarAndActionsFollowTheWindowThatStays)
{
    const auto barMenus = [&] { return testing::menuBarMenus(*window); };
    const auto menusOf = [&](TfrmEdMain* editor) { return testing::schemeWindowMenuBar(*window, *editor); };
    TfrmEdMain* stays = changedWindow("plan");
    stays->FileName = (dir.path() / "no such folder" / "plan").string();
    // The window that closes first is the active one, with a selection: "acCut" is enabled.
    TfrmEdMain* closes = addSchemeWindow();
    closes->menuItem("mnSelectAll")->trigger();
    // The window is made active and the actions updated, so the starting menu bar and acCut belong
    // to `closes`.
    window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(closes->parentWidget()));
    QApplication::processEvents();
    window->UpdateActions();
    ASSERT_EQ(barMenus(), menusOf(closes));
    ASSERT_TRUE(window->action("acCut")->isEnabled());

    ui.answerNext(MessageAnswer::Yes);
    // `closes` is unchanged and goes without a question; the failed save keeps `stays` open, and
    // the menu bar and actions must switch to it.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(window->EditorWindows(), std::vector<TfrmEdMain*>{stays});
    EXPECT_EQ(barMenus(), menusOf(stays));
    EXPECT_FALSE(window->action("acCut")->isEnabled()) << "the window that stays has no selection";
    EXPECT_TRUE(window->action("acStdSave")->isEnabled());
}

} // namespace
} // namespace tevra::app
