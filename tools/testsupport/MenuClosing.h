// The ways a user opens a menu of a window's menu bar and leaves it again without choosing
// anything, done on a real X server through xdotool (X11Input.h): a click on its title and Esc, a
// click and Esc twice, a second click on the title, Alt with the arrows to its title and Down,
// then Esc. Tests of a window's keys press them after each.
#pragma once

#include "tools/testsupport/X11Input.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>

namespace tevra::testing {

enum class MenuClosing { ClickAndEscape, ClickAndTwoEscapes, SecondClickOnTitle, AltArrowsAndEscape };

inline constexpr MenuClosing kEveryMenuClosing[] = {MenuClosing::ClickAndEscape, MenuClosing::ClickAndTwoEscapes,
                                                    MenuClosing::SecondClickOnTitle, MenuClosing::AltArrowsAndEscape};

inline const char* describe(MenuClosing way)
{
    switch (way) {
    case MenuClosing::ClickAndEscape:
        return "a click on the title and Esc";
    case MenuClosing::ClickAndTwoEscapes:
        return "a click on the title and Esc twice";
    case MenuClosing::SecondClickOnTitle:
        return "a click on the title and a second one";
    case MenuClosing::AltArrowsAndEscape:
        return "Alt, the arrows, Down and Esc";
    }
    return "";
}

// Where the title stands among the bar's titles shown, counted from 0 (as the arrows count).
inline int shownTitleIndex(const QMenuBar& bar, const QAction* title)
{
    int index = 0;
    for (const QAction* held : bar.actions()) {
        if (held == title)
            return index;
        if (held->isVisible() && !held->isSeparator())
            ++index;
    }
    return -1;
}

// Opens the bar's menu the way given and leaves it; false, with the failure reported, when the
// menu did not show or did not go again.
inline bool openAndCloseMenu(QMenuBar& bar, QMenu& menu, MenuClosing way)
{
    const QPoint title = bar.mapToGlobal(bar.actionGeometry(menu.menuAction()).center());
    const auto shows = [&] {
        const bool shown = QTest::qWaitFor([&] { return menu.isVisible(); }, 60000);
        EXPECT_TRUE(shown) << "the menu " << menu.title().toStdString() << " did not open after " << describe(way);
        return shown;
    };
    const auto goes = [&] {
        const bool gone = QTest::qWaitFor([&] { return !menu.isVisible(); }, 60000);
        EXPECT_TRUE(gone) << "the menu " << menu.title().toStdString() << " stayed open after " << describe(way);
        return gone;
    };
    switch (way) {
    case MenuClosing::ClickAndEscape:
        return clickAt(title) && shows() && pressKeys("Escape") && goes();
    case MenuClosing::ClickAndTwoEscapes:
        // The second Esc goes wherever the keyboard is once the menu has gone.
        return clickAt(title) && shows() && pressKeys("Escape") && goes() && pressKeys("Escape");
    case MenuClosing::SecondClickOnTitle:
        return clickAt(title) && shows() && clickAt(title) && goes();
    case MenuClosing::AltArrowsAndEscape: {
        const int index = shownTitleIndex(bar, menu.menuAction());
        EXPECT_GE(index, 0) << "the menu " << menu.title().toStdString() << " is not on the bar";
        std::string keys = "alt";
        for (int i = 0; i < index; ++i)
            keys += " Right";
        return index >= 0 && pressKeys(keys + " Down") && shows() && pressKeys("Escape") && goes();
    }
    }
    return false;
}

} // namespace tevra::testing
