// The tabbed list box: the horizontal extent follows the longest line, the
// scroll bar shows when the box is narrower, and at most 1000 tab stops
// reach the box.
#include "TabbedListBox.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace viewer {
namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "viewer_controls_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(TabbedListBox, ExtentFollowsTheLongestLine) {
    App();
    TKwgTabbedListBox box;
    box.resize(400, 200);
    box.AddLine("medium line");
    const int first = box.HorzExtent();
    EXPECT_EQ(first, box.LineWidth("medium line") + 5);
    box.AddLine("short");
    EXPECT_EQ(box.HorzExtent(), first);
    EXPECT_EQ(box.LongestLine(), 0);
    box.AddLine("a much longer line than the first one");
    EXPECT_GT(box.HorzExtent(), first);
    EXPECT_EQ(box.LongestLine(), 2);
    box.ClearLines();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.LongestLine(), 0);
    box.AddLine("x");
    EXPECT_EQ(box.HorzExtent(), box.LineWidth("x") + 5) << "the first line after clearing sets the extent";
}

TEST(TabbedListBox, ScrollBarShowsOnlyWhenNarrowerThanTheLongestLine) {
    App();
    TKwgTabbedListBox box;
    box.resize(2000, 200);
    box.show(); // a hidden widget gets its resize events only when shown
    box.AddLine("S1 ; A1 ; B2 ; C3 ; D4 ; E5 ; F6 ; G7 ; H8 ; I9 ; J10 ; K11 ;");
    EXPECT_FALSE(box.HorzScrollBar());
    box.resize(60, 200);
    EXPECT_TRUE(box.HorzScrollBar());
    EXPECT_EQ(box.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    box.resize(2000, 200);
    EXPECT_FALSE(box.HorzScrollBar());
}

TEST(TabbedListBox, TabStopsApplyAtMostAThousandTimesFour) {
    App();
    TKwgTabbedListBox box;
    for (int i = 1; i <= 1200; ++i) box.TabStops().Add(i * 2);
    ASSERT_EQ(box.AppliedTabStops().size(), 1000u);
    EXPECT_EQ(box.AppliedTabStops().front(), 8);
    EXPECT_EQ(box.AppliedTabStops().back(), 8000);
    box.TabStops().Delete(0);
    EXPECT_EQ(box.AppliedTabStops().front(), 16);
    EXPECT_THROW(box.TabStops().Add(-1), EOutOfRange);
}

TEST(TabbedListBox, TabsWidenTheLine) {
    App();
    TKwgTabbedListBox box;
    box.TabStops().Add(20); // 20 average characters
    const int tabbed = box.LineWidth("a\tb");
    const int plain = box.LineWidth("ab");
    EXPECT_GE(tabbed, 19 * box.fontMetrics().averageCharWidth());
    EXPECT_LT(plain, tabbed);
}

} // namespace
} // namespace viewer
