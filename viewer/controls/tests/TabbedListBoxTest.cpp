// The tabbed list box: the horizontal extent follows the longest line, the
// scroll bar shows when the box is narrower, and at most 1000 tab stops
// reach the box.
#include "TabbedListBox.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>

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

// The width of the dark pixels of the box's first line.
int InkWidth(TKwgTabbedListBox& box) {
    const QImage image = box.grab().toImage();
    const QRect line = box.visualItemRect(box.item(0)).translated(box.viewport()->pos());
    int left = image.width(), right = -1;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return right - left + 1;
}

TEST(TabbedListBox, LinesAreDrawnInTheBoxsOwnFontNotBold) {
    App();
    TKwgTabbedListBox box;
    box.resize(1200, 120);
    const QString text = "Котельная ; ТК-1 ; ТК-3 ; ТК-4 ; Дом-1 ; Котельная ; ТК-2 ; ТК-3 ;";
    box.AddLine(text);
    box.AddLine("second");
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    const int regular = QFontMetrics(box.font()).horizontalAdvance(text);
    const int wide = QFontMetrics(bold).horizontalAdvance(text);
    ASSERT_GT(wide - regular, 10) << "the font has a distinctly wider bold face";
    const int ink = InkWidth(box);
    EXPECT_LT(std::abs(ink - regular), std::abs(ink - wide)) << "ink " << ink << ", regular " << regular << ", bold " << wide;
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
