// The menus of the main window and of the scheme window as the user meets them: every item of the
// menu bar, its sub-menus and the tool bar's drop-down menus, with caption, shortcut, hint, order,
// separators, check state, enabling and visibility, listed before and after each menu was opened
// (its opening rules enable and check items). The expectation is the listing the windows showed
// when their menus were first written item by item; building them from tables must show exactly
// the same menus.
#include "DemoWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <fstream>
#include <sstream>

namespace tevra::app {
namespace {

using testing::DemoWindowFixture;
using testing::MainWindowFixture;

std::string yesNo(bool value, const char* name)
{
    return value ? std::string(" ") + name : std::string();
}

// One line per item: its depth, object name, caption, shortcut, hint and states.
void listMenu(std::ostringstream& out, const QMenu& menu, int depth)
{
    for (QAction* item : menu.actions()) {
        out << std::string(static_cast<std::size_t>(depth) * 2, ' ');
        if (item->isSeparator()) {
            out << "---- " << item->objectName().toStdString() << yesNo(!item->isVisible(), "hidden") << '\n';
            continue;
        }
        // An item that shows a key it does not own (its action's) has it after a tab in its text.
        const QStringList text = item->text().split(QLatin1Char('\t'));
        out << item->objectName().toStdString() << " \"" << text.front().toStdString() << "\"";
        if (!item->shortcut().isEmpty())
            out << " key=" << item->shortcut().toString(QKeySequence::PortableText).toStdString();
        if (text.size() > 1)
            out << " shows=" << text.back().toStdString();
        if (item->shortcutContext() != Qt::WindowShortcut)
            out << " keycontext=" << static_cast<int>(item->shortcutContext());
        if (!item->statusTip().isEmpty())
            out << " hint=\"" << item->statusTip().toStdString() << "\"";
        if (item->data().isValid())
            out << " data=" << item->data().toString().toStdString();
        out << yesNo(!item->isEnabled(), "disabled") << yesNo(!item->isVisible(), "hidden")
            << yesNo(item->isCheckable(), "checkable") << yesNo(item->isChecked(), "checked")
            << yesNo(!item->icon().isNull(), "icon") << '\n';
        if (item->menu() != nullptr)
            listMenu(out, *item->menu(), depth + 1);
    }
}

// The menu bar and the drop-down menus of the tool bar's buttons.
std::string listMenus(TfrmMain& window, const std::string& state)
{
    std::ostringstream out;
    out << "== " << state << '\n';
    for (QAction* title : window.menuBar()->actions()) {
        out << "[" << title->objectName().toStdString() << " \"" << title->text().toStdString() << "\""
            << yesNo(!title->isEnabled(), "disabled") << yesNo(!title->isVisible(), "hidden") << "]\n";
        if (title->menu() != nullptr)
            listMenu(out, *title->menu(), 1);
    }
    for (const char* dropDown : {"popImport", "popExport", "popTevraInsertFragment"}) {
        out << "[" << dropDown << "]\n";
        listMenu(out, *window.menu(dropDown), 1);
    }
    return out.str();
}

// Opens every menu of the bar, its sub-menus first, as a user looks into each; their opening
// rules run.
void openEveryMenu(const QMenu& menu)
{
    for (QAction* item : menu.actions()) {
        if (item->menu() != nullptr && item->isVisible())
            openEveryMenu(*item->menu());
    }
    emit const_cast<QMenu&>(menu).aboutToShow();
}

std::string listBeforeAndAfterOpening(TfrmMain& window, const std::string& state)
{
    window.UpdateActions();
    std::string listing = listMenus(window, state);
    for (QAction* title : window.menuBar()->actions()) {
        if (title->menu() != nullptr)
            openEveryMenu(*title->menu());
    }
    window.UpdateActions();
    return listing + listMenus(window, state + ", every menu opened");
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares line by line, so that a failure names the first item that differs; the listing seen
// is written beside the test output for a person to compare.
void expectListing(const std::string& seen, const std::string& expectationFile)
{
    const std::string path = std::string(TEVRA_SOURCE_DIR) + "/editor/app/main/tests/" + expectationFile;
    std::ofstream(testing::testOutputPath(QString::fromStdString(expectationFile)).toStdString(), std::ios::binary)
        << seen;
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << path;
    std::istringstream seenLines(seen), expectedLines(expected);
    std::string a, b;
    int line = 0;
    while (true) {
        const bool moreSeen = static_cast<bool>(std::getline(seenLines, a));
        const bool moreExpected = static_cast<bool>(std::getline(expectedLines, b));
        ++line;
        if (!moreSeen && !moreExpected)
            break;
        ASSERT_EQ(a, b) << expectationFile << ", line " << line;
    }
}

class MenuListingTest : public MainWindowFixture {};

TEST_F(MenuListingTest, WithoutASchemeBothModesShowTheMenusAsListed)
{
    window->show();
    std::string seen = listBeforeAndAfterOpening(*window, "standalone, no scheme");
    window->SetControlledMode();
    seen += listBeforeAndAfterOpening(*window, "controlled, no scheme");
    expectListing(seen, "menu_listing_no_scheme.txt");
}

class SchemeMenuListingTest : public DemoWindowFixture {};

TEST_F(SchemeMenuListingTest, WithTheDemoOpenTheSchemeWindowsMenusStandInTheBar)
{
    std::string seen = listBeforeAndAfterOpening(*window, "standalone, the demo open");
    // A selection enables the items the edit menu's opening rule ties to it.
    editor->Shape().SelectAllVisible();
    seen += listBeforeAndAfterOpening(*window, "standalone, the demo open, everything selected");
    window->SetControlledMode();
    seen += listBeforeAndAfterOpening(*window, "controlled, the demo open, everything selected");
    expectListing(seen, "menu_listing_demo.txt");
}

} // namespace
} // namespace tevra::app
