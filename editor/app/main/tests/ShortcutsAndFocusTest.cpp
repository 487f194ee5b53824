// The main window's shortcuts and the scheme window's keys, with the keys sent to the window that
// has the focus as the platform sends them: "Закрыть" (F8) closes a scheme however it was opened,
// also after the scheme menu was opened before any scheme was; once a dialog has closed (the
// search box, a card), the numeric + and the arrow keys reach the scheme window again.
#include "DemoWindowFixture.h"

#include "editor/app/dialogs/NewSchemeDialog.h"
#include "gui/ui/QtUiServices.h"

#include <QInputDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QComboBox>
#include <QSlider>
#include <QTest>

namespace tevra::app {
namespace {

namespace fs = std::filesystem;
using model::DEntity;
using testing::DemoWindowFixture;

class ShortcutsAndFocusTest : public DemoWindowFixture {
protected:
    void SetUp() override
    {
        DemoWindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A key as the platform delivers it: to the focus widget of the active window, else to the
    // active window itself.
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr)
            target = QApplication::activeWindow();
        ASSERT_NE(target, nullptr) << "no window of the program takes keys";
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }

    // The scheme menu opened with a click on its title and closed with Escape, as a user looks
    // into it before choosing a command.
    void lookIntoSchemeMenu()
    {
        QMenuBar* bar = window->menuBar();
        QMenu* scheme = window->menu("mnScheme");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(scheme->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return scheme->isVisible(); }, 5000));
        QTest::keyClick(scheme, Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scheme->isVisible(); }, 5000));
    }

    // A press of the left button on the paint box of the active scheme window. The click makes
    // the main window the active window, as the X11 platform does for a click (the offscreen one
    // leaves that to the program).
    void clickCanvas()
    {
        TfrmEdMain* active = window->ActiveEditorWindow();
        ASSERT_NE(active, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QWidget* canvas = active->frmPaint()->PaintBox();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, canvas->height() / 2));
        QApplication::processEvents();
    }
};

TEST_F(ShortcutsAndFocusTest, TheCloseKeyClosesASchemeHoweverItWasOpened)
{
    const std::string demo = (demoDir() / "DEMO.wgrf").string();
    window->openFileDialog = [&](const QString&, const QString&) -> std::optional<std::string> { return demo; };
    fs::create_directory(dir.path() / "nets");
    window->runDialog = [&](QDialog& d) {
        auto* dialog = qobject_cast<TfrmNewSchemeDlg*>(&d);
        if (dialog == nullptr)
            return false;
        dialog->SetDirectory((dir.path() / "nets").string());
        dialog->cmbCmlName()->setCurrentText(QStringLiteral("HEAT.CML"));
        dialog->OkBtn()->click();
        return d.result() == QDialog::Accepted;
    };
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"from the command line", [&] { window->OpenSchemePath((demoDir() / "DEMO").string()); }},
        {"\"Открыть\"", [&] { window->menuItem("mnOpenScheme")->trigger(); }},
        {"\"Создать\"", [&] { window->menuItem("mnNewScheme")->trigger(); }},
    };
    // The fixture's scheme, opened from the command line, closes first.
    clickCanvas();
    pressKey(Qt::Key_F8);
    ASSERT_TRUE(window->EditorWindows().empty());
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        lookIntoSchemeMenu();
        way.open();
        ASSERT_EQ(window->EditorWindows().size(), 1u) << firstMessage();
        clickCanvas();
        ui.clear();
        ui.answerNext(MessageAnswer::No); // a new scheme may ask about saving
        pressKey(Qt::Key_F8);
        EXPECT_TRUE(window->EditorWindows().empty())
            << "F8 left the scheme open; the keys went to "
            << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                       : "nothing")
            << ", \"Закрыть\" enabled: " << window->menuItem("mnCloseScheme")->isEnabled();
        for (TfrmEdMain* left : window->EditorWindows())
            left->parentWidget()->close();
        QApplication::processEvents();
        ui.clear();
    }
}

TEST_F(ShortcutsAndFocusTest, KeysReachTheSchemeWindowAfterADialogCloses)
{
    QtUiServices boxes(window.get());
    ScopedUiServices real(boxes);
    QSlider* horizontal = editor->frmPaint()->scbrHorz();
    DEntity* boiler = object("Котельная");
    ASSERT_NE(boiler, nullptr);
    struct Step {
        const char* name;
        std::function<void()> openAndClose; // a modal dialog shows and is closed
    };
    const Step steps[] = {
        {"the search box",
         [&] {
             QTimer::singleShot(0, [] {
                 if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                     box->setTextValue(QStringLiteral("Котельная"));
                     box->accept();
                 }
             });
             editor->menuItem("mnSearchNaim")->trigger();
         }},
        {"a card closed with Escape",
         [&] {
             window->action("acCard")->trigger();
             const QPoint at = pointOn(*boiler);
             QTimer::singleShot(0, [] {
                 if (QWidget* card = QApplication::activeModalWidget())
                     QTest::keyClick(card, Qt::Key_Escape);
             });
             click(at);
             window->action("acSelect")->trigger();
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.openAndClose();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
        const double zoom = editor->Shape().view().scale().Zoom;
        pressKey(Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_GT(editor->Shape().view().scale().Zoom, zoom) << "numeric + did not zoom in";
        pressKey(Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_DOUBLE_EQ(editor->Shape().view().scale().Zoom, zoom) << "numeric - did not zoom out";
        const int position = horizontal->value();
        pressKey(Qt::Key_Right);
        EXPECT_NE(horizontal->value(), position) << "the right arrow did not scroll";
    }
}

} // namespace
} // namespace tevra::app
