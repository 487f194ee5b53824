// The object choice window on a loaded table set: grid layout, choosing the
// start and end, the way search with its way list windows, deleting ways,
// the object search, and stopping a long search.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "MainWindow.h"
#include "viewer/network/NumberText.h"
#include "AnsiText.h"
#include "viewer/controls/TabbedListBox.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "WayListWindow.h"
#include "viewer/printing/ViewerServices.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <clocale>

namespace viewer {
namespace {

using tevra::ScriptedUiServices;

// A network of named nodes held in memory (no tables needed for the grid).
std::unique_ptr<TStructure> NamedNodes(int count)
{
    auto net = std::make_unique<TStructure>();
    for (int i = 0; i < count; ++i) {
        NodeRecord r;
        // Names run N10, N11, … so each test line can rebuild its text as "N%1" of 10 + i.
        r.name = "N" + std::to_string(10 + i);
        net->AddNode(r);
    }
    net->Update();
    return net;
}

TEST(ChoiceGrid, NamesFillColumnsOfAnAlmostSquareGrid)
{
    test::EnsureApplication();
    struct Case {
        int nodes, columns, rows;
    };
    // Columns are the rounded-up square root of the count and rows the count divided by the
    // columns, rounded up; e.g. 10 nodes: √10 ≈ 3.2 gives 4 columns and 3 rows, and 21 nodes give
    // 5 columns and 5 rows.
    const Case cases[] = {{10, 4, 3}, {9, 3, 3}, {12, 4, 3}, {2, 2, 1}, {1, 1, 1}, {20, 5, 4}, {21, 5, 5}};
    const ViewerHooks hooks;
    for (const Case& c : cases) {
        TChoiceObjects window(nullptr, "label", "/p/X", NamedNodes(c.nodes), hooks);
        EXPECT_EQ(window.Grid()->columnCount(), c.columns) << c.nodes;
        EXPECT_EQ(window.Grid()->rowCount(), c.rows) << c.nodes;
        // Column by column, top to bottom.
        for (int i = 0; i < c.nodes; ++i) {
            // Index i sits in row i % rows and column i / rows; e.g. with 3 rows the fifth name (i
            // = 4) is at row 1, column 1.
            const QTableWidgetItem* item = window.Grid()->item(i % c.rows, i / c.rows);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), QString("N%1").arg(10 + i));
        }
    }
}

// Member order matters: `ready` makes the application before any widget, the scripted message
// boxes are installed before the main form, and the main form is destroyed before the hooks and
// services it was given.
class ChoiceWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureApplication();
        // Each test writes the parallel ring network as table set NET01 in its own temporary
        // directory and loads it as a scheme.
        prefix = QString::fromStdString((dir.path() / "NET01").string());
        test::WriteTableSet(test::kParallelRing, prefix.toStdString());
        choice = main.LoadScheme(false, "метка", prefix, "Схема");
        ASSERT_NE(choice, nullptr);
    }
    // Picks the grid cell holding `name` as start or end.
    void Pick(const QString& name, bool start)
    {
        const auto items = choice->Grid()->findItems(name, Qt::MatchExactly);
        // A name must sit in exactly one cell, or the pick would be ambiguous.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        choice->SelectCell(items[0]->row(), items[0]->column());
        if (start)
            choice->ChooseStart();
        else
            choice->ChooseEnd();
    }

    test::ApplicationReady ready;
    tevra::testing::TempDir dir;
    QString prefix;
    ScriptedUiServices ui;
    tevra::ScopedUiServices scope{ui};
    ViewerHooks hooks;
    ViewerServices services;
    TMainForm main{hooks, services};
    TChoiceObjects* choice = nullptr;
};

TEST_F(ChoiceWindowTest, NetworkIsSortedAndCaptionCarriesTheTitle)
{
    EXPECT_EQ(choice->windowTitle(), "Схема - Выбор объектов");
    // 9 calculated objects, sorted by their ANSI bytes: Д < К < Т.
    EXPECT_EQ(choice->Grid()->item(0, 0)->text(), "Дом-1");
    EXPECT_EQ(choice->Grid()->item(0, 1)->text(), "Котельная");
    EXPECT_EQ(choice->Grid()->item(2, 2)->text(), "ТК-5");
    EXPECT_FALSE(choice->WayListShown());
}

TEST_F(ChoiceWindowTest, WaysWithoutAStartObjectAreRefused)
{
    choice->FindWays();
    ASSERT_EQ(ui.shown().size(), 1u);
    // With no start object, one message is shown and no way window is opened.
    EXPECT_EQ(ui.shown()[0].text, "Не был выбран начальный объект");
    EXPECT_TRUE(choice->WayWindows().empty());
}

TEST_F(ChoiceWindowTest, StartAndEndListTheWaysAndTheSameChoiceReusesTheWindow)
{
    Pick("Котельная", true);
    Pick("Дом-1", false);
    EXPECT_EQ(choice->StartName(), "Котельная");
    EXPECT_EQ(choice->EndName(), "Дом-1");
    choice->WaysButton()->click();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    const TSelectWays* ways = choice->WayWindows()[0];
    EXPECT_EQ(ways->windowTitle(), "Выбор пути - метка");
    // Each way line is its object names, each followed by " ; "; the two ways differ only in
    // passing ТК-1 or ТК-2.
    EXPECT_EQ(ways->Lines(), (QStringList{test::Names({"Котельная", "ТК-1", "ТК-3", "ТК-4", "Дом-1"}),
                                          test::Names({"Котельная", "ТК-2", "ТК-3", "ТК-4", "Дом-1"})}));
    EXPECT_EQ(ways->EndLabel(), "Дом-1");
    EXPECT_EQ(choice->WayList()->count(), 1);
    EXPECT_EQ(choice->WayList()->item(0)->text(), "Котельная ... Дом-1");
    EXPECT_TRUE(choice->WayListShown()) << "the first way window shows the way list";

    choice->WaysButton()->click();
    // A second search with the same start and end reuses the window, adds no line to the way list
    // and shows no message.
    EXPECT_EQ(choice->WayWindows().size(), 1u) << "same start and end: the window is shown again";
    EXPECT_EQ(choice->WayList()->count(), 1);
    EXPECT_TRUE(ui.shown().empty());

    // Without an end object: every dead end, sorted by the last name.
    choice->ClearEnd();
    choice->FindWays();
    ASSERT_EQ(choice->WayWindows().size(), 2u);
    EXPECT_EQ(choice->EndIndex(), -1);
    const QStringList all = choice->WayWindows()[1]->Lines();
    // With no end, all six ways to dead ends are listed; sorted by last name, the first two end at
    // Дом-1 and the last at Дом-3, and the way list line ends with "... " and no end name.
    ASSERT_EQ(all.size(), 6);
    EXPECT_TRUE(all[0].endsWith("Дом-1 ; ") && all[1].endsWith("Дом-1 ; "));
    EXPECT_TRUE(all[5].endsWith("Дом-3 ; "));
    EXPECT_EQ(choice->WayList()->item(1)->text(), "Котельная ... ");
}

TEST_F(ChoiceWindowTest, NoWayIsReported)
{
    // Дом-1 has no way leading on from it, so the search ends with the "Пути нет" message and no
    // window.
    Pick("Дом-1", true);
    choice->FindWays();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Пути нет");
    EXPECT_TRUE(choice->WayWindows().empty());
    EXPECT_FALSE(choice->WayListShown());
}

TEST_F(ChoiceWindowTest, DeletingWaysMovesTheSelectionAndHidesTheEmptyList)
{
    Pick("Котельная", true);
    // Three searches from the same start with different ends give three way windows and three
    // lines.
    for (const char* end : {"Дом-1", "Дом-2", "ТК-3"}) {
        Pick(end, false);
        choice->FindWays();
    }
    ASSERT_EQ(choice->WayList()->count(), 3);
    choice->WayList()->setCurrentRow(2);
    choice->DeleteWay();
    EXPECT_EQ(choice->WayList()->count(), 2);
    // Deleting the last line moves the selection to the line that is now last.
    EXPECT_EQ(choice->WayList()->currentRow(), 1) << "the new last line";
    EXPECT_EQ(choice->WayWindows().size(), 2u);
    choice->DeleteAllWays();
    EXPECT_EQ(choice->WayList()->count(), 0);
    EXPECT_FALSE(choice->WayListShown());

    Pick("Дом-1", false);
    choice->FindWays();
    ASSERT_EQ(choice->WayList()->count(), 1);
    choice->DeleteWay();
    EXPECT_FALSE(choice->WayListShown()) << "deleting the only line hides the list";

    // A way window closed by its own "Отмена" leaves the list too.
    choice->FindWays();
    ASSERT_EQ(choice->WayWindows().size(), 1u);
    // Отмена closes the way window, and its closed handler takes its line out of the choice
    // window's list.
    choice->WayWindows()[0]->CancelButton()->click();
    EXPECT_TRUE(choice->WayWindows().empty());
    EXPECT_EQ(choice->WayList()->count(), 0);
}

// The grid and the way list share the width with a gap of 10 pixels, keep
// their ratio when the window changes size, and the border drags only while
// both stay wider than 50 pixels.
TEST_F(ChoiceWindowTest, GridAndWayListShareTheWidthAroundTheGap)
{
    main.resize(900, 600);
    main.show();
    Pick("Котельная", true);
    choice->FindWays();
    ASSERT_TRUE(choice->WayListShown());
    QApplication::processEvents();
    const int width = choice->Grid()->parentWidget()->width();
    ASSERT_GT(width, 500);
    EXPECT_EQ(choice->GridWidth() + TChoiceObjects::kGap + choice->WayListWidth(), width);
    // The grid and the list start in the ratio 350 : 140 = 2.5.
    EXPECT_NEAR(static_cast<double>(choice->GridWidth()) / choice->WayListWidth(), 350.0 / 140.0, 0.05);
    EXPECT_EQ(choice->WayList()->geometry().left(), width - choice->WayListWidth());

    const int list = choice->WayListWidth();
    choice->DragBorder(20);
    // A positive drag of 20 narrows the list by 20 and widens the grid by 20, keeping the gap.
    EXPECT_EQ(choice->WayListWidth(), list - 20);
    EXPECT_EQ(choice->GridWidth() + TChoiceObjects::kGap + choice->WayListWidth(), width);
    // A drag that would leave the list exactly 50 pixels wide is refused, so each side must stay
    // wider than 50.
    choice->DragBorder(choice->WayListWidth() - 50); // would leave 50: refused
    EXPECT_EQ(choice->WayListWidth(), list - 20);
    choice->DragBorder(-(choice->GridWidth() - 50)); // the grid would keep 50: refused
    EXPECT_EQ(choice->WayListWidth(), list - 20);
    choice->DragBorder(-30);
    // A negative drag widens the list: 20 narrower plus 30 wider leaves it 10 wider than at first.
    EXPECT_EQ(choice->WayListWidth(), list + 10);
}

TEST_F(ChoiceWindowTest, ObjectSearchWalksTheMatchesRowByRow)
{
    choice->FindObject("ТК-");
    // Rows: Дом-1 Котельная ТК-3 / Дом-2 ТК-1 ТК-4 / Дом-3 ТК-2 ТК-5.
    const char* expected[] = {"ТК-3", "ТК-1", "ТК-4", "ТК-2", "ТК-5"};
    // Matches are found row by row, left to right: ТК-3 in the first row, ТК-1 and ТК-4 in the
    // second, ТК-2 and ТК-5 in the third.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        if (i > 0)
            choice->FindNext();
        const QTableWidgetItem* current = choice->Grid()->currentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->text(), expected[i]) << i;
    }
    EXPECT_TRUE(ui.shown().empty());
    // After the last match, one "Объект не найден" message, and further FindNext calls stay silent
    // until a new search.
    choice->FindNext();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Объект не найден");
    choice->FindNext();
    EXPECT_EQ(ui.shown().size(), 1u) << "nothing more until the next search";
    choice->FindObject("тк");
    EXPECT_EQ(ui.shown().size(), 2u) << "the comparison is case-sensitive";

    // Asked through the input query, with the last text filled in.
    ui.typeNext(std::string("Кот"));
    choice->AskAndFindObject();
    ASSERT_EQ(ui.asked().size(), 1u);
    EXPECT_EQ(ui.asked()[0].caption, "Поиск");
    EXPECT_EQ(ui.asked()[0].prompt, "Объект: ");
    // The query proposes the last search text, here the lower-case one that found nothing.
    EXPECT_EQ(ui.asked()[0].proposed, "тк");
    EXPECT_EQ(choice->Grid()->currentItem()->text(), "Котельная");
    ui.typeNext(std::nullopt);
    choice->AskAndFindObject();
    // A cancelled query (no text) leaves the selection on Котельная.
    EXPECT_EQ(choice->Grid()->currentItem()->text(), "Котельная") << "cancel searches nothing";
}

TEST_F(ChoiceWindowTest, AnEmptySearchTextFindsNoObject)
{
    choice->SelectCell(2, 2);
    ui.typeNext(std::string());
    // The action asks through the scripted query, which answers with an empty text.
    choice->FindObjectAction()->trigger();
    ASSERT_EQ(ui.shown().size(), 1u);
    EXPECT_EQ(ui.shown()[0].text, "Объект не найден");
    EXPECT_EQ(choice->Grid()->currentItem()->text(), "ТК-5") << "the selection stays where it was";
    choice->FindNext();
    EXPECT_EQ(ui.shown().size(), 1u) << "\"Найти &следующий\" has nothing to resume";
}

// The way list window opens graphs and reports under the hourglass, and is
// as wide as the larger of its button row and its longest line + 4, plus 8.
class WayListWindowTest : public ChoiceWindowTest {
protected:
    // Returns the newest way window, or null when the search opened none.
    TSelectWays* OpenWays(const char* start, const char* end)
    {
        Pick(start, true);
        if (end != nullptr)
            Pick(end, false);
        else
            choice->ClearEnd();
        choice->WaysButton()->click();
        return choice->WayWindows().empty() ? nullptr : choice->WayWindows().back();
    }
};

TEST_F(WayListWindowTest, GraphsAndReportsOpenUnderTheHourglass)
{
    std::vector<Qt::CursorShape> seen;
    auto cursorNow = [&seen] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        seen.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    };
    // The hooks record the cursor shape while they run and return null, so no window is opened and
    // each later trigger would call them again.
    hooks.openGraph = [&](QWidget*, WayGraphKind, const TWay&, TStructure&, const std::string&) -> QWidget* {
        cursorNow();
        return nullptr;
    };
    hooks.buildReport = [&](QWidget*, ReportScope, int, TStructure&, const std::string&,
                            const std::vector<TNode*>&) -> QWidget* {
        cursorNow();
        return nullptr;
    };
    TSelectWays* ways = OpenWays("Котельная", "Дом-1");
    ASSERT_NE(ways, nullptr);
    ways->GraphAction(0)->trigger();
    // Report action 7 is the eighth report kind, "Участки" in the pop-up order checked below.
    ways->ReportAction(7)->trigger();
    EXPECT_EQ(seen, (std::vector<Qt::CursorShape>{Qt::WaitCursor, Qt::WaitCursor}));
    // Once the wait cursor goes out of scope, no override cursor is left.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor comes back";
}

// The report items of both windows in their order, with their keys and the
// separator before "Участки": the "Результаты" menu with Ctrl, the way list's
// pop-up menu with Shift.
TEST_F(WayListWindowTest, ReportItemsOfBothWindowsWithTheirKeys)
{
    using Items = std::vector<std::pair<QString, QKeySequence>>;
    // Takes at most `count` entries, showing separators as "-".
    auto itemsOf = [](const QMenu& menu, std::size_t count) {
        Items items;
        for (QAction* action : menu.actions())
            if (items.size() < count)
                items.emplace_back(action->isSeparator() ? QString("-") : action->text(), action->shortcut());
        return items;
    };
    auto expected = [](Qt::Modifier modifier, const char* first, const char* general) {
        const Items items = {{first, QKeySequence(modifier | Qt::Key_F1)},
                             {"Насосное оборудование", QKeySequence(modifier | Qt::Key_F2)},
                             {"Регуляторы давления", QKeySequence(modifier | Qt::Key_F3)},
                             {"Тепловые камеры", QKeySequence(modifier | Qt::Key_F4)},
                             {general, QKeySequence(modifier | Qt::Key_F5)},
                             {"Абоненты", QKeySequence(modifier | Qt::Key_F6)},
                             {"Подогреватели", QKeySequence(modifier | Qt::Key_F7)},
                             {"-", QKeySequence()},
                             {"Участки", QKeySequence(modifier | Qt::Key_F8)},
                             {"Диафрагмы", QKeySequence(modifier | Qt::Key_F9)}};
        return items;
    };
    // The limit 11 against 10 expected items also requires that nothing follows Диафрагмы in the
    // "Результаты" menu.
    EXPECT_EQ(itemsOf(*choice->ResultsMenu(), 11), expected(Qt::CTRL, "Источники теплоты", "Обобщенные потребители"));

    TSelectWays* ways = OpenWays("Котельная", "Дом-1");
    ASSERT_NE(ways, nullptr);
    const QMenu* popup = nullptr;
    // The pop-up is found as the child menu that holds report action 0.
    for (const QMenu* menu : ways->findChildren<QMenu*>())
        if (menu->actions().contains(ways->ReportAction(0)))
            popup = menu;
    ASSERT_NE(popup, nullptr);
    // The limit 10 leaves out the separator and the longest-way item that follow the reports in
    // the pop-up.
    EXPECT_EQ(itemsOf(*popup, 10), expected(Qt::SHIFT, "Источник теплоты", "Обобщенный потребитель"));
}

TEST_F(WayListWindowTest, OnlyTheTitleAndTheTwoNamesAreBold)
{
    TSelectWays* ways = OpenWays("Котельная", "Дом-1");
    ASSERT_NE(ways, nullptr);
    EXPECT_FALSE(ways->List()->font().bold());
    QStringList bold;
    for (const QLabel* label : ways->findChildren<QLabel*>()) {
        if (label->font().bold())
            bold.append(label->text());
    }
    // The sort is by character code, which puts Д before К before П.
    bold.sort();
    EXPECT_EQ(bold, (QStringList{"Дом-1", "Котельная", "ПУТИ"}));
}

TEST_F(WayListWindowTest, WidthIsTheButtonRowOrTheLongestLine)
{
    TSelectWays* ways = OpenWays("Котельная", "Дом-1");
    ASSERT_NE(ways, nullptr);
    const int lines = ways->List()->HorzExtent() + 4;
    // Two ways of five short names are narrower than the buttons, so the button row sets the
    // width.
    ASSERT_LT(lines, ways->BottomPanelWidth()) << "short ways: the buttons set the width";
    // The width is the button row plus 8, as the constructor's width formula gives when the lines
    // are narrower.
    EXPECT_EQ(ways->width(), ways->BottomPanelWidth() + 8);
    EXPECT_GT(ways->BottomPanelWidth(), 100);
}

// A chain of chambers with long names fed from its first one: one way whose
// line is wider than the window's button row.
std::unique_ptr<TStructure> LongNamedChain(int count)
{
    auto net = std::make_unique<TStructure>();
    // Names are zero-padded to two digits: Камера-Ш00, Камера-Ш01, …
    auto name = [](int i) { return QtToAnsi(QString("Камера-Ш%1").arg(i, 2, 10, QChar('0'))); };
    for (int i = 0; i < count; ++i) {
        NodeRecord r;
        r.name = name(i);
        net->AddNode(r);
    }
    net->Update();
    for (int i = 0; i + 1 < count; ++i)
        net->AddBranch(name(i + 1), name(i), SectionRecord{}, 1.0f, 1, 0);
    net->UpdateNodes();
    return net;
}

TEST(WayListWidth, TheLongestLineIsShownWholeWithoutScrolling)
{
    test::EnsureApplication();
    ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    const ViewerHooks hooks;
    TChoiceObjects window(nullptr, "label", "/p/C", LongNamedChain(6), hooks);
    const auto first = window.Grid()->findItems("Камера-Ш00", Qt::MatchExactly);
    ASSERT_EQ(first.size(), 1);
    window.SelectCell(first[0]->row(), first[0]->column());
    window.ChooseStart();
    window.FindWays();
    ASSERT_EQ(window.WayWindows().size(), 1u);
    TSelectWays* ways = window.WayWindows()[0];
    ways->show();
    QApplication::processEvents();
    const QStringList lines = ways->Lines();
    ASSERT_EQ(lines.size(), 1);
    // Measured here with the list's own font (no tabs in a way line).
    const int lineWidth = QFontMetrics(ways->List()->font()).horizontalAdvance(lines[0]);
    // The single way's line is wider than the button row, so the line sets the window width.
    ASSERT_GT(lineWidth, ways->BottomPanelWidth()) << "the line, not the buttons, sets the width";
    EXPECT_GE(ways->List()->width(), ways->List()->HorzExtent() + 4);
    EXPECT_GE(ways->List()->viewport()->width(), lineWidth + 2) << "the line is drawn 2 pixels in";
    // The whole line fits, so no horizontal scroll bar is needed.
    EXPECT_FALSE(ways->List()->HorzScrollBar());
}

TEST_F(ChoiceWindowTest, LaunchedWindowCannotBeClosedByTheUser)
{
    choice->SetCloseLocked(true);
    EXPECT_FALSE(choice->CancelButton()->isEnabled());
    // With the close lock set, closing the choice window's frame only minimises it and keeps the
    // window in the main form's list.
    choice->parentWidget()->close();
    EXPECT_EQ(main.ChoiceWindows().size(), 1u) << "closing only minimises it";
    EXPECT_TRUE(choice->parentWidget()->isMinimized());
    // Closing the scheme removes it once the queued events have run.
    main.CloseScheme();
    QApplication::processEvents();
    EXPECT_TRUE(main.ChoiceWindows().empty()) << "\"&Закрыть\" closes it all the same";
}

// A grid fed from its corner: with an end object that does not exist the
// search walks every one of its millions of paths and finds nothing.
std::unique_ptr<TStructure> CornerFedGrid(int side)
{
    auto net = std::make_unique<TStructure>();
    for (int i = 0; i < side * side; ++i) {
        NodeRecord r;
        r.name = "G" + std::to_string(i);
        net->AddNode(r);
    }
    net->Update();
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Each cell is joined to its right and lower neighbours; a 15 × 15 grid has C(28, 14)
            // = 40,116,600 right-and-down paths from corner to corner, which keeps the search
            // running long enough for the progress dialog to appear.
            const int id = r * side + c;
            SectionRecord s;
            if (c + 1 < side)
                net->AddBranch("G" + std::to_string(id + 1), "G" + std::to_string(id), s, 1.0f, 1, 0);
            if (r + 1 < side)
                net->AddBranch("G" + std::to_string(id + side), "G" + std::to_string(id), s, 1.0f, 1, 0);
        }
    }
    net->UpdateNodes();
    return net;
}

// Runs `whileSearching` on every visible progress dialog of the search.
template <typename Action>
bool SearchWithProgress(TChoiceObjects& window, Action whileSearching)
{
    bool seen = false;
    QTimer poll;
    // The timer fires only while the synchronous search hands out events through its progress
    // dialog, and the dialog is visible only after its 300 ms delay.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QProgressDialog* progress : window.findChildren<QProgressDialog*>()) {
            if (!progress->isVisible())
                continue;
            EXPECT_TRUE(progress->labelText().startsWith("Поиск путей"));
            seen = true;
            whileSearching(progress);
        }
    });
    poll.start(50);
    window.FindWays();
    // Returns whether a visible search dialog was seen at least once.
    poll.stop();
    return seen;
}

TEST(ChoiceSearch, ALongSearchShowsProgressAndStopsOnCancel)
{
    test::EnsureApplication();
    ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    const ViewerHooks hooks;
    TChoiceObjects window(nullptr, "label", "/p/G", CornerFedGrid(15), hooks);
    window.show();
    // Cell (0, 0) holds G0 because 0 is the first index in the fill.
    window.SelectCell(0, 0); // G0
    window.ChooseStart();
    ASSERT_EQ(window.StartName(), "G0");
    // Cancelling stops the search: no way window is opened and no message is shown.
    EXPECT_TRUE(SearchWithProgress(window, [](QProgressDialog* progress) { progress->cancel(); }))
        << "the progress dialog was shown while the search ran";
    EXPECT_TRUE(window.WayWindows().empty());
    EXPECT_TRUE(ui.shown().empty()) << "a stopped search reports nothing";
}

// A close request arriving while the search runs (a later start asking a
// launched viewer for another scheme does that) stops the search, and the
// window closes once the search has returned.
TEST(ChoiceSearch, CloseDuringASearchStopsItAndClosesAfter)
{
    test::EnsureApplication();
    ScriptedUiServices ui;
    tevra::ScopedUiServices scope(ui);
    const ViewerHooks hooks;
    TChoiceObjects window(nullptr, "label", "/p/G", CornerFedGrid(15), hooks);
    window.show();
    window.SelectCell(0, 0);
    window.ChooseStart();
    EXPECT_TRUE(SearchWithProgress(window, [&](QProgressDialog*) { window.close(); }));
    // Right after the search returns the window is still open; it closes only once the events
    // queued meanwhile have run.
    EXPECT_TRUE(window.isVisible()) << "not closed under the running search";
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.WayWindows().empty());
    EXPECT_TRUE(ui.shown().empty());
}

TEST(ProcessLocale, NumbersStayWithThePointAfterQtSetTheRussianLocale)
{
    test::EnsureApplication();
    // The locale was read just after the application was made, before the viewer reset the numeric
    // part.
    EXPECT_EQ(test::LocaleAfterQt(), "ru_RU.UTF-8") << "Qt takes the locale from the environment";
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // With the numeric locale back at "C", numbers keep the point: 3.14159 at width 6 with 2
    // decimals gives "  3.14".
    EXPECT_EQ(FloatToStrWidth(6, 2, 3.14159), "  3.14");
    EXPECT_EQ(FloatToStrTrimmed(1, 12.5), "12.5");
}

} // namespace
} // namespace viewer
