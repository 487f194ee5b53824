// What a real X server (Xvfb, no window manager) shows of the viewer: the
// open "Схема" menu and a message box are painted on the screen as they
// paint themselves, and the report window, the print preview and a restored
// scheme window open at a usable size, and the title bar shows the titles
// the windows set. Run by run_under_xvfb.sh.
#include "AppTestSupport.h"
#include "ChoiceWindow.h"
#include "ViewerMessages.h"
#include "ViewerStart.h"
#include "gui/ui/QtUiServices.h"
#include "viewer/interfaces/ViewerHooks.h"
#include "viewer/reportwindow/ReportHooks.h"
#include "viewer/printing/ViewerServices.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace viewer {
namespace {

// The share of pixels where the screen, as the X server holds it (the root
// window's image), differs from the window's own rendering.
double UnpaintedShare(QWidget& window)
{
    const QRect where = window.geometry();
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, where.x(), where.y(), where.width(), where.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QImage own = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (screen.size() != own.size() || own.isNull())
        return 1.0;
    long different = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QRgb a = screen.pixel(x, y);
            const QRgb b = own.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 48) {
                ++different;
            }
        }
    }
    return static_cast<double>(different) / (own.width() * own.height());
}

// The share of pixels the screen does not show as the window paints them, once the screen
// shows the window (below kPainted) or a minute has gone by.
constexpr double kPainted = 0.02;
double UnpaintedShareOnceShown(QWidget& window)
{
    double share = 1.0;
    static_cast<void>(QTest::qWaitFor(
        [&] {
            share = UnpaintedShare(window);
            return share < kPainted;
        },
        60000));
    return share;
}

void Settle(QWidget& window)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
}

class XDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through run_under_xvfb.sh";
        PrepareViewerApplication(*qApp); // as the program, before its first window
        InstallReportHooks(hooks, services);
        test::WriteTableSet(test::kParallelRing, prefix);
        // The shipped settings beside the program: no first-start box.
        for (const char* name : {"reports.ini", "QvPv.stg"}) {
            std::filesystem::copy_file(std::filesystem::path(TEVRA_BINARY_DIR) / "bin" / name, dir.path() / name);
        }
        viewer_ = std::make_unique<RunningViewer>(QString::fromStdString((dir.path() / "QvPv").string()), nullptr, ui,
                                                  hooks, services);
        ASSERT_TRUE(viewer_->OpenCommandLine({prefix, "Схема"}));
        Settle(viewer_->MainWindow());
    }
    void TearDown() override { viewer_.reset(); }

    test::ApplicationReady ready;
    tevra::testing::TempDir dir;
    std::string prefix = (dir.path() / "NET01").string();
    tevra::QtUiServices ui;
    tevra::ScopedUiServices scope{ui};
    ViewerServices services;
    ViewerHooks hooks;
    std::unique_ptr<RunningViewer> viewer_;
};

TEST_F(XDisplayTest, OpenSchemeMenuIsPaintedOnTheScreen)
{
    TMainForm& main = viewer_->MainWindow();
    QMenu* menu = main.SchemeMenu();
    main.menuBar()->setActiveAction(menu->menuAction()); // as F2 or a click opens it
    Settle(*menu);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_LT(UnpaintedShareOnceShown(*menu), kPainted);
    menu->close();
}

TEST_F(XDisplayTest, MessageBoxIsPaintedOnTheScreen)
{
    double unpainted = 1.0;
    QTimer::singleShot(0, [&unpainted] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        Settle(*box);
        unpainted = UnpaintedShareOnceShown(*box);
        box->button(QMessageBox::Ok)->click();
    });
    ui.showError(kApplicationTitle, "Ошибка доступа к конфигурационному файлу");
    EXPECT_LT(unpainted, kPainted);
}

// The title the X server holds for a window (_NET_WM_NAME, what a window manager shows), read by
// xprop; empty when it cannot be read.
QString TitleOnTheServer(const QWidget& window)
{
    QProcess xprop;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8"); // the title as UTF-8, not octal escapes
    xprop.setProcessEnvironment(environment);
    xprop.start("xprop", {"-id", QString::number(window.winId()), "-notype", "_NET_WM_NAME"});
    if (!xprop.waitForFinished(60000))
        return {};
    const QString printed = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype first = printed.indexOf('"');
    const qsizetype last = printed.lastIndexOf('"');
    return first >= 0 && last > first ? printed.mid(first + 1, last - first - 1) : QString();
}

// The main window shows on the server the title it sets: the program's title once, with the open
// scheme's window after it, and nothing added.
TEST_F(XDisplayTest, TheTitleBarShowsTheProgramsTitleOnceAndTheSchemeWindow)
{
    TMainForm& main = viewer_->MainWindow();
    TChoiceObjects* choice = main.ActiveChoice();
    ASSERT_NE(choice, nullptr);
    const std::string expected = kApplicationTitle + (" - [" + choice->windowTitle().toStdString() + "]");
    EXPECT_EQ(main.windowTitle().toStdString(), expected);
    EXPECT_EQ(TitleOnTheServer(main).toStdString(), expected);
}

TEST_F(XDisplayTest, ReportPreviewAndSchemeWindowsOpenUsable)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TChoiceObjects* choice = viewer_->MainWindow().ActiveChoice();
    ASSERT_NE(choice, nullptr);

    // The report window opens maximised: the whole free area of the screen.
    choice->ResultsAction(7)->trigger();
    QWidget* report = choice->ReportWindow(7);
    ASSERT_NE(report, nullptr);
    Settle(*report);
    EXPECT_EQ(report->geometry(), available);

    // So does the print preview it opens.
    QSize preview;
    QTimer::singleShot(0, [&preview] {
        QWidget* form = QApplication::activeModalWidget();
        if (form == nullptr)
            return;
        Settle(*form);
        preview = form->size();
        form->close();
    });
    for (QAction* action : report->actions()) {
        if (action->text() == "Предварительный просмотр")
            action->trigger();
    }
    EXPECT_EQ(preview, available.size());

    // A scheme window restored from maximised stays workable.
    auto* frame = static_cast<QMdiSubWindow*>(choice->parentWidget());
    frame->showNormal();
    QCoreApplication::processEvents();
    EXPECT_GE(frame->width(), 600);
    EXPECT_GE(frame->height(), 400);
}

} // namespace
} // namespace viewer
