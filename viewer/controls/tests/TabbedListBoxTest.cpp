// The tabbed list box: the horizontal extent follows the longest line, the
// scroll bar shows when the box is narrower, and at most 1000 tab stops
// reach the box.
#include "TabbedListBox.h"
#include "tools/testsupport/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(TabbedListBox, ExtentFollowsTheLongestLine)
{
    tevra::testing::ensureApplication<QApplication>();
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

TEST(TabbedListBox, ScrollBarShowsOnlyWhenNarrowerThanTheLongestLine)
{
    tevra::testing::ensureApplication<QApplication>();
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

// Dark pixels in a rectangle of an image.
int DarkPixels(const QImage& image, QRect area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 110)
                ++dark;
        }
    }
    return dark;
}

TEST(TabbedListBox, EachLineIsDrawnOnceInTheBoxsFont)
{
    tevra::testing::ensureApplication<QApplication>();
    TKwgTabbedListBox box;
    box.resize(1200, 120);
    const QString text = "Котельная ; ТК-1 ; ТК-3 ; ТК-4 ; Дом-1 ; Котельная ; ТК-2 ; ТК-3 ;";
    box.AddLine(text);
    box.AddLine("second");
    box.show();
    const QImage shown = box.grab().toImage();
    const QRect line = box.visualItemRect(box.item(0)).translated(box.viewport()->pos());

    // The same text drawn once, in the box's font, on white.
    QImage once(line.size(), QImage::Format_RGB32);
    once.fill(Qt::white);
    {
        QPainter painter(&once);
        painter.setFont(box.font());
        painter.drawText(QRect(QPoint(2, 0), line.size()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    const int reference = DarkPixels(once, once.rect());
    const int drawn = DarkPixels(shown, line);
    ASSERT_GT(reference, 100);
    EXPECT_NEAR(drawn, reference, reference / 10) << "a line drawn twice, a pixel apart, reads as bold";
}

TEST(TabbedListBox, TabStopsApplyAtMostAThousandTimesFour)
{
    tevra::testing::ensureApplication<QApplication>();
    TKwgTabbedListBox box;
    for (int i = 1; i <= 1200; ++i)
        box.TabStops().Add(i * 2);
    ASSERT_EQ(box.AppliedTabStops().size(), 1000u);
    EXPECT_EQ(box.AppliedTabStops().front(), 8);
    EXPECT_EQ(box.AppliedTabStops().back(), 8000);
    box.TabStops().Insert(0, 1);
    EXPECT_EQ(box.AppliedTabStops().front(), 4);
    EXPECT_EQ(box.AppliedTabStops().back(), 7992);
    // A tab stop lies within 0..2147483647; one outside is refused and the stops stay as they were.
    try {
        box.TabStops().Add(-1);
        ADD_FAILURE() << "a negative tab stop was taken";
    } catch (const EOutOfRange& e) {
        EXPECT_STREQ(e.what(), "Value must be within 0..2147483647");
    }
    EXPECT_EQ(box.TabStops().Count(), 1201u);
}

TEST(TabbedListBox, TabsWidenTheLine)
{
    tevra::testing::ensureApplication<QApplication>();
    TKwgTabbedListBox box;
    box.TabStops().Add(20); // 20 average characters
    const int tabbed = box.LineWidth("a\tb");
    const int plain = box.LineWidth("ab");
    EXPECT_GE(tabbed, 19 * box.fontMetrics().averageCharWidth());
    EXPECT_LT(plain, tabbed);
}

} // namespace
} // namespace viewer
