// The shared-icon style the program runs with: the real main window made under it shows the same
// pictures as under the plain style (the tool bars' extension buttons, the actions), while the
// base style makes each option-free icon once however many tool bars ask for it; an icon asked
// for with a style option is still the base style's answer to that option.
#include "AppTestSupport.h"

#include "editor/app/main/menus/ActionBadges.h"
#include "editor/app/main/program/SharedIconStyle.h"

#include <QAction>
#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <vector>

namespace tevra::app {
namespace {

QImage pixels(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The plain style, counting the icons it is asked to make: all, and those of the shared kinds.
class CountingStyle : public QProxyStyle {
public:
    explicit CountingStyle(const QString& name) : QProxyStyle(QStyleFactory::create(name)) {}
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const override
    {
        ++made;
        if (SharedIconStyle::IsShared(standardIcon)) {
            ++madeShared;
        }
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
    mutable int made = 0;
    mutable int madeShared = 0;
};

// The application's style for one test, the plain one back after it.
class ApplicationStyleScope {
public:
    explicit ApplicationStyleScope(QStyle* style) : name_(QApplication::style()->name())
    {
        QApplication::setStyle(style);
    }
    ~ApplicationStyleScope() { QApplication::setStyle(QStyleFactory::create(name_)); }

private:
    QString name_;
};

// Each tool bar's extension button (Qt's "qt_toolbar_ext_button"), in the bars' order.
std::vector<QToolButton*> extensionButtons(const TfrmMain& window)
{
    std::vector<QToolButton*> buttons;
    for (QToolBar* bar : window.ToolBars()) {
        buttons.push_back(bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")));
    }
    return buttons;
}

class SharedIconStyleTest : public testing::MainWindowFixture {};

TEST_F(SharedIconStyleTest, TheWindowShowsThePlainStylesPicturesAndEachIconIsMadeOnce)
{
    const QString plainName = QApplication::style()->name();
    auto* base = new CountingStyle(plainName);
    ApplicationStyleScope scope(new SharedIconStyle(base));
    TfrmMain sharedWindow(dir.path() / "shared.stg");
    sharedWindow.resize(1000, 700);

    // The fixture's window was made under the plain style.
    const std::vector<QToolButton*> plain = extensionButtons(*window);
    const std::vector<QToolButton*> under = extensionButtons(sharedWindow);
    ASSERT_EQ(plain.size(), under.size());
    ASSERT_GE(under.size(), 2u);
    for (size_t i = 0; i < under.size(); ++i) {
        ASSERT_NE(plain[i], nullptr) << i;
        ASSERT_NE(under[i], nullptr) << i;
        ASSERT_FALSE(under[i]->icon().isNull()) << i;
        for (int size : {16, 22, 32}) {
            EXPECT_EQ(pixels(under[i]->icon(), size), pixels(plain[i]->icon(), size)) << "bar " << i << " at " << size;
        }
    }
    for (const char* name : {"acTevraOpen", "acStdSave", "acPreview", "acUndo", "acZoom"}) {
        QAction* plainAction = window->action(name);
        QAction* sharedAction = sharedWindow.action(name);
        ASSERT_NE(plainAction, nullptr) << name;
        ASSERT_NE(sharedAction, nullptr) << name;
        EXPECT_EQ(pixels(sharedAction->icon(), 16), pixels(plainAction->icon(), 16)) << name;
    }

    // Every bar asked for its extension arrow, yet the base style made fewer icons than there are bars.
    const int made = base->madeShared;
    EXPECT_GE(made, 1);
    EXPECT_LT(made, static_cast<int>(under.size()));
    // A second window asks again for the same icons: none is made anew.
    TfrmMain again(dir.path() / "again.stg");
    EXPECT_EQ(base->madeShared, made);
}

TEST_F(SharedIconStyleTest, ASharedIconFollowsTheLayoutDirectionAndOtherIconsAreTheBaseStyles)
{
    const QString plainName = QApplication::style()->name();
    auto* base = new CountingStyle(plainName);
    SharedIconStyle shared(base);
    std::unique_ptr<QStyle> plain(QStyleFactory::create(plainName));
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    const QStyle::StandardPixmap arrow = QStyle::SP_ToolBarHorizontalExtensionButton;
    ASSERT_TRUE(SharedIconStyle::IsShared(arrow));
    const QImage left = pixels(plain->standardIcon(arrow, &leftToRight), 16);
    const QImage right = pixels(plain->standardIcon(arrow, &rightToLeft), 16);
    // The case only shows something when the two directions draw differently.
    ASSERT_NE(left, right);
    EXPECT_EQ(pixels(shared.standardIcon(arrow, &leftToRight), 16), left);
    EXPECT_EQ(pixels(shared.standardIcon(arrow, &rightToLeft), 16), right);
    EXPECT_EQ(pixels(shared.standardIcon(arrow, &leftToRight), 16), left);
    EXPECT_EQ(base->made, 2);
    // Without an option the icon follows the application's direction.
    EXPECT_EQ(pixels(shared.standardIcon(arrow), 16), left);
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage shownRightToLeft = pixels(shared.standardIcon(arrow), 16);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(shownRightToLeft, right);
    EXPECT_EQ(base->made, 2);

    // An icon outside the shared ones is the base style's, and is not kept.
    const QStyle::StandardPixmap folder = QStyle::SP_DirOpenIcon;
    ASSERT_FALSE(SharedIconStyle::IsShared(folder));
    EXPECT_EQ(pixels(shared.standardIcon(folder), 16), pixels(plain->standardIcon(folder), 16));
    EXPECT_EQ(pixels(shared.standardIcon(folder), 16), pixels(plain->standardIcon(folder), 16));
    EXPECT_EQ(base->made, 4);
}

QImage pixels(const QIcon& icon, const QSize& size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST_F(SharedIconStyleTest, TheIconsMadeFromTheBuiltPixmapsAreThePlainStylesPixelForPixel)
{
    const QString plainName = QApplication::style()->name();
    std::unique_ptr<QStyle> plain(QStyleFactory::create(plainName));
    const std::span<const StandardIconPixels> built = BuiltIconsFor(*plain);
    // The build took the pictures under the style the tests run with.
    ASSERT_FALSE(built.empty());
    auto* base = new CountingStyle(plainName);
    SharedIconStyle shared(base, built);
    for (QStyle::StandardPixmap pixmap : SharedStandardPixmaps()) {
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon expected = plain->standardIcon(pixmap, &option);
            const QIcon made = shared.standardIcon(pixmap, &option);
            ASSERT_EQ(made.availableSizes(), expected.availableSizes()) << pixmap << " " << direction;
            // At the sizes the icon holds, and scaled to those the windows show it at.
            QList<QSize> sizes = expected.availableSizes();
            sizes << QSize(10, 10) << QSize(16, 16) << QSize(22, 22) << QSize(24, 24);
            for (const QSize& size : sizes) {
                for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                    EXPECT_EQ(pixels(made, size, mode), pixels(expected, size, mode))
                        << pixmap << " " << direction << " " << size.width() << "x" << size.height() << " mode "
                        << mode;
                }
            }
        }
    }
    // No shared icon was asked of the base style: each came from the build's pixmaps.
    EXPECT_EQ(base->madeShared, 0);
}

TEST_F(SharedIconStyleTest, UnderAnotherStyleTheBuiltPixmapsAreNotUsed)
{
    const QString plainName = QApplication::style()->name();
    QString other;
    for (const QString& key : QStyleFactory::keys()) {
        if (key.compare(plainName, Qt::CaseInsensitive) != 0) {
            other = key;
        }
    }
    if (other.isEmpty()) {
        GTEST_SKIP() << "no second style on this machine";
    }
    std::unique_ptr<QStyle> otherStyle(QStyleFactory::create(other));
    ASSERT_NE(otherStyle, nullptr);
    EXPECT_TRUE(BuiltIconsFor(*otherStyle).empty()) << other.toStdString();
    // The program's own style takes them.
    std::unique_ptr<QStyle> plain(QStyleFactory::create(plainName));
    EXPECT_FALSE(BuiltIconsFor(*plain).empty());
}

} // namespace
} // namespace tevra::app
