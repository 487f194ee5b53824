// The tool bars' pictures in the real main window: every badge action shows its badge exactly as
// it is drawn now and every standard-icon action the style's icon at the sizes it is shown at (the
// pixels built into the program are the drawing's and the style's, not a stale copy), and every
// tool-bar button has a picture.
#include "AppTestSupport.h"

#include "editor/app/main/menus/ActionBadges.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QToolButton>

namespace tevra::app {
namespace {

using testing::MainWindowFixture;

class ActionIconsTest : public MainWindowFixture {};

TEST_F(ActionIconsTest, EveryBadgeActionShowsItsBadgeAsDrawn)
{
    ASSERT_FALSE(ActionBadges().empty());
    for (const ActionBadge& badge : ActionBadges()) {
        QAction* action = window->action(badge.action);
        ASSERT_NE(action, nullptr) << badge.action;
        ASSERT_FALSE(action->icon().isNull()) << badge.action;
        const QImage shown = action->icon()
                                 .pixmap(QSize(kActionBadgeSize, kActionBadgeSize))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = DrawActionBadge(badge);
        EXPECT_EQ(shown, drawn) << badge.action;
        // The badge itself, not an empty picture: its colour fills the middle of the top edge.
        EXPECT_EQ(drawn.pixelColor(kActionBadgeSize / 2, 2).rgb(), badge.colour.rgb()) << badge.action;
    }
}

QImage premultiplied(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(ActionIconsTest, EveryStandardIconActionShowsTheStylesIcon)
{
    ASSERT_FALSE(StandardActionIcons().empty());
    for (const StandardActionIcon& standard : StandardActionIcons()) {
        QAction* action = window->action(standard.action);
        if (action == nullptr) {
            action = window->menuItem(standard.action);
        }
        ASSERT_NE(action, nullptr) << standard.action;
        const QIcon style = QApplication::style()->standardIcon(standard.pixmap);
        for (int size : kStandardIconSizes) {
            const QImage shown = premultiplied(action->icon(), size);
            EXPECT_FALSE(shown.isNull()) << standard.action << " at " << size;
            EXPECT_EQ(shown, premultiplied(style, size)) << standard.action << " at " << size;
        }
    }
}

TEST_F(ActionIconsTest, ToolBarButtonsShowPictures)
{
    window->show();
    int buttons = 0;
    for (QToolBar* bar : window->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || action->objectName() == "acSetColor") {
                continue;
            }
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
            if (button == nullptr) {
                continue;
            }
            ++buttons;
            EXPECT_FALSE(button->icon().isNull()) << action->objectName().toStdString();
        }
    }
    EXPECT_GT(buttons, 20);
}

} // namespace
} // namespace tevra::app
